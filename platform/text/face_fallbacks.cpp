// The stand-ins of the Windows faces (see face_fallbacks.h).
#include "platform/text/face_fallbacks.h"

#include <initializer_list>

namespace platform {
namespace {

bool Contains(const std::u16string& name, std::initializer_list<const char16_t*> parts) {
  for (const char16_t* part : parts)
    if (name.find(part) != std::u16string::npos) return true;
  return false;
}

}  // namespace

bool IsMinchoFace(const std::u16string& face) { return Contains(face, {u"明朝", u"Mincho", u"mincho", u"MINCHO"}); }

bool IsProportionalFace(const std::u16string& face) {
  return Contains(face, {u"Ｐ", u"MS P", u"ms p", u"MS UI", u"IPAP", u"VL P", u"TakaoP"});
}

std::vector<std::u16string> FallbackFaces(const std::u16string& face) {
  const bool mincho = IsMinchoFace(face), proportional = IsProportionalFace(face);
  std::vector<std::u16string> faces;
  if (mincho) {
    const std::u16string ipaFixed = u"IPAMincho", ipaSpaced = u"IPAPMincho";
    const std::u16string takaoFixed = u"TakaoMincho", takaoSpaced = u"TakaoPMincho";
    faces = proportional ? std::vector<std::u16string>{ipaSpaced, ipaFixed, u"Noto Serif CJK JP", takaoSpaced,
                                                       takaoFixed}
                         : std::vector<std::u16string>{ipaFixed, ipaSpaced, u"Noto Serif CJK JP", takaoFixed,
                                                       takaoSpaced};
  } else {
    faces = proportional ? std::vector<std::u16string>{u"IPAPGothic", u"IPAGothic", u"Noto Sans CJK JP",
                                                       u"TakaoPGothic", u"TakaoGothic", u"VL PGothic", u"VL Gothic"}
                         : std::vector<std::u16string>{u"IPAGothic", u"IPAPGothic", u"Noto Sans CJK JP",
                                                       u"TakaoGothic", u"TakaoPGothic", u"VL Gothic", u"VL PGothic"};
  }
  // A Mincho face without its own Mincho stand-in still draws Japanese: the Gothic faces
  // follow.
  if (mincho)
    for (const char16_t* gothic : {u"IPAPGothic", u"Noto Sans CJK JP", u"VL PGothic"}) faces.push_back(gothic);
  std::vector<std::u16string> others;
  for (const std::u16string& name : faces)
    if (name != face) others.push_back(name);
  return others;
}

}  // namespace platform
