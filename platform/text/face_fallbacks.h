// The design's face names are Windows fonts (ＭＳ Ｐ明朝, ＭＳ Ｐゴシック, ...), which other
// systems do not have. This table names, for a face, the installed Japanese faces of other
// systems that stand in for it, best first: Mincho faces for a Mincho face, Gothic faces
// for any other, proportional ones first for a proportional face. A backend asks its font
// system for the face itself and then for these, and draws with the first it has.
#pragma once
#include <string>
#include <vector>

namespace platform {

// Whether the face is of the Mincho (serif) kind: its name says 明朝 or Mincho.
bool IsMinchoFace(const std::u16string& face);
// Whether the face is proportional: the Windows P faces (ＭＳ Ｐ明朝, MS PGothic).
bool IsProportionalFace(const std::u16string& face);
// The stand-ins of `face`, best first (the IPA faces, Noto CJK, Takao, VL Gothic). The face
// itself is not among them.
std::vector<std::u16string> FallbackFaces(const std::u16string& face);

}  // namespace platform
