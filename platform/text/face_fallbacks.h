// The design names Windows faces (ＭＳ Ｐ明朝, ＭＳ Ｐゴシック, and the user may pick others);
// a front end without them draws an installed Japanese face of the same kind instead. This
// is the one table of those stand-ins, for every backend: a Mincho face stands in for a
// Mincho face and a Gothic one for any other, the proportional variant first for a
// proportional face (the P of ＭＳ Ｐ明朝 and MS PGothic).
#pragma once
#include <string>
#include <vector>

namespace platform {

struct FaceKind {
  bool mincho = false;        // a serif (明朝) face; otherwise Gothic
  bool proportional = false;  // a P face
};
FaceKind KindOfFace(const std::u16string& faceName);

// The installed faces that stand in for `faceName`, best first: the IPA faces (Debian's
// fonts-ipafont), then those of macOS, Windows and Android/Noto, then other Linux faces
// (Takao, VL Gothic). The face itself is not in the list.
std::vector<std::u16string> FaceFallbacks(const std::u16string& faceName);

}  // namespace platform
