// Check boxes and radio buttons in the colours a form gives them. With visual styles
// (Common Controls 6 and a theme) Windows draws their captions in the theme's text colour and
// ignores the colour a dialog sets, so the dialog draws them itself from their custom-draw
// notification: the box or circle from the theme (or the classic look without one), the
// caption in the control's own colour on its own background.
#pragma once
#include <windows.h>
#include <commctrl.h>

namespace platform {

struct CheckBoxLook {
  bool radio = false;     // a radio button's circle instead of a box
  COLORREF text = 0;      // the caption's colour while enabled
  HBRUSH background = nullptr;
  HFONT font = nullptr;
  int glyphSize = 13;     // the unthemed box or circle, in pixels at the dialog's DPI
};

// Answers NM_CUSTOMDRAW of a check box or radio button: draws it whole at its pre-paint
// stage and returns CDRF_SKIPDEFAULT; returns CDRF_DODEFAULT for the other stages.
LRESULT DrawCheckBoxInColour(const NMCUSTOMDRAW& draw, const CheckBoxLook& look);

}  // namespace platform
