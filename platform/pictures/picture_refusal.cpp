// The words each reason for a refused picture is told with.
#include "platform/pictures/picture_refusal.h"

namespace platform {

std::u16string RefusalInWords(PictureRefusal why) {
  switch (why) {
    case PictureRefusal::kUnknownKind:
      return u"このプログラムが読める形式の画像ではない";
    case PictureRefusal::kTooLarge:
      return u"大きすぎて、このコンピューターのメモリーでは表示できない";
    case PictureRefusal::kCannotOpen:
      return u"開けないか、読み出せない";
    case PictureRefusal::kDamaged:
    case PictureRefusal::kNone:
      break;
  }
  return u"壊れていて、画像として読み込めない";
}

}  // namespace platform
