// The words each reason for a refused picture is told with.
#include "platform/picture_refusal.h"

namespace platform {

std::u16string RefusalInWords(PictureRefusal why) {
  switch (why) {
    case PictureRefusal::kUnknownKind:
      return u"このプログラムが読める形式の画像ではありません";
    case PictureRefusal::kTooLarge:
      return u"大きすぎて、このコンピューターのメモリーでは表示できません";
    case PictureRefusal::kCannotOpen:
      return u"開けないか、読み出せません";
    case PictureRefusal::kDamaged:
    case PictureRefusal::kNone:
      break;
  }
  return u"壊れているため、画像として読み込めません";
}

}  // namespace platform
