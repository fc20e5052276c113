// The stand-in faces for a face name (see face_fallbacks.h).
#include "platform/text/face_fallbacks.h"

#include <initializer_list>

namespace platform {

namespace {
// The search is case-sensitive, so each spelling that should match has to be listed.
bool Contains(const std::u16string& name, std::initializer_list<const char16_t*> parts) {
  for (const char16_t* part : parts)
    if (name.find(part) != std::u16string::npos) return true;
  return false;
}
}  // namespace

FaceKind KindOfFace(const std::u16string& faceName) {
  FaceKind kind;
  kind.mincho = Contains(faceName, {u"明朝", u"Mincho", u"mincho", u"Serif"});
  // The full-width Ｐ counts anywhere in the name, the ASCII one only after "MS " or "ms ": MS
  // PGothic is proportional, IPAPGothic is not.
  kind.proportional = Contains(faceName, {u"Ｐ", u"MS P", u"ms p"});
  return kind;
}

std::vector<std::u16string> FaceFallbacks(const std::u16string& faceName) {
  const FaceKind kind = KindOfFace(faceName);
  const std::u16string fixed = kind.mincho ? u"IPAMincho" : u"IPAGothic";
  const std::u16string spaced = kind.mincho ? u"IPAPMincho" : u"IPAPGothic";
  std::vector<std::u16string> faces;
  // Both variants are always offered and only their order changes: ＭＳ Ｐ明朝 gives IPAPMincho then
  // IPAMincho, while a name that matches nothing, such as Arial, gives IPAGothic then IPAPGothic.
  if (kind.proportional) faces = {spaced, fixed};
  else faces = {fixed, spaced};
  // Only mincho picks this list; proportional has no effect on its order.
  const std::vector<std::u16string> others =
      kind.mincho ? std::vector<std::u16string>{u"Hiragino Mincho ProN", u"Yu Mincho", u"YuMincho", u"Noto Serif CJK JP",
                                                u"Noto Serif JP", u"TakaoPMincho", u"TakaoMincho"}
                  : std::vector<std::u16string>{u"Hiragino Kaku Gothic ProN", u"Yu Gothic", u"YuGothic", u"Meiryo",
                                                u"Noto Sans CJK JP", u"Noto Sans JP", u"TakaoPGothic", u"TakaoGothic",
                                                u"VL PGothic", u"VL Gothic"};
  faces.insert(faces.end(), others.begin(), others.end());
  return faces;
}

}  // namespace platform
