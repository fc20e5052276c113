// Drawing a check box or radio button with its own caption colour. The theme functions are
// found when first needed (uxtheme is not imported: the screen never uses it).
#include "platform/win32/coloured_check_box.h"

#include <uxtheme.h>
#include <vsstyle.h>

#include <string>

#include "platform/win32/late_bound.h"

namespace platform {
namespace {

// Paints a check box or radio button in answer to its custom-draw notification: background, glyph,
// caption, then the focus rectangle, with the caption placed from the glyph's right edge. The
// theme functions are looked up once and shared by later paints. When one is missing, no theme is
// active or the theme data does not open, the classic frame control draws the glyph instead.
struct ThemeApi {
  decltype(&IsThemeActive) isThemeActive = LateBound<decltype(&IsThemeActive)>(L"uxtheme.dll", "IsThemeActive");
  decltype(&OpenThemeData) open = LateBound<decltype(&OpenThemeData)>(L"uxtheme.dll", "OpenThemeData");
  decltype(&CloseThemeData) close = LateBound<decltype(&CloseThemeData)>(L"uxtheme.dll", "CloseThemeData");
  decltype(&DrawThemeBackground) draw =
      LateBound<decltype(&DrawThemeBackground)>(L"uxtheme.dll", "DrawThemeBackground");
  decltype(&GetThemePartSize) partSize = LateBound<decltype(&GetThemePartSize)>(L"uxtheme.dll", "GetThemePartSize");
  bool usable() const { return isThemeActive && open && close && draw && partSize && isThemeActive(); }
};

// Built on the first call, so the lookups run once; usable() still asks whether a theme is active
// at each paint.
const ThemeApi& Theme() {
  static const ThemeApi api;
  return api;
}

// The glyph's state in the theme's numbering: normal, hot, pressed, disabled; +4 checked.
int ThemeState(bool checked, UINT itemState, bool hot, bool pressed) {
  // Disabled wins over pressed, and pressed over hot: a checked, pressed button gives 3 + 4 = 7.
  int state = (itemState & CDIS_DISABLED) ? 4 : pressed ? 3 : hot ? 2 : 1;
  return checked ? state + 4 : state;
}

}  // namespace

LRESULT DrawCheckBoxInColour(const NMCUSTOMDRAW& draw, const CheckBoxLook& look) {
  if (draw.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
  HWND button = draw.hdr.hwndFrom;
  HDC dc = draw.hdc;
  RECT box = draw.rc;
  const LRESULT buttonState = SendMessageW(button, BM_GETSTATE, 0, 0);
  const bool checked = (buttonState & BST_CHECKED) != 0;
  const bool pressed = (buttonState & BST_PUSHED) != 0;
  const bool hot = (draw.uItemState & CDIS_HOT) != 0;
  const bool disabled = (draw.uItemState & CDIS_DISABLED) != 0;

  FillRect(dc, &box, look.background);

  // The glyph, vertically centred at the left.
  SIZE glyph = {look.glyphSize, look.glyphSize};
  HTHEME theme = Theme().usable() ? Theme().open(button, L"BUTTON") : nullptr;
  const int part = look.radio ? BP_RADIOBUTTON : BP_CHECKBOX;
  const int state = ThemeState(checked, draw.uItemState, hot, pressed);
  // The theme's own glyph size replaces the square one, so the centring below has to come after
  // this call.
  if (theme) Theme().partSize(theme, dc, part, state, nullptr, TS_DRAW, &glyph);
  RECT glyphBox = {box.left, box.top + (box.bottom - box.top - glyph.cy) / 2, box.left + glyph.cx, 0};
  glyphBox.bottom = glyphBox.top + glyph.cy;
  if (theme) {
    Theme().draw(theme, dc, part, state, &glyphBox, nullptr);
    Theme().close(theme);
  } else {
    UINT classic = DFCS_BUTTONCHECK;
    if (look.radio) classic = DFCS_BUTTONRADIO;
    if (checked) classic |= DFCS_CHECKED;
    if (pressed) classic |= DFCS_PUSHED;
    if (disabled) classic |= DFCS_INACTIVE;
    DrawFrameControl(dc, &glyphBox, DFC_BUTTON, classic);
  }

  // The caption in the control's colour (the system's grey text while disabled).
  const int length = GetWindowTextLengthW(button);
  // The extra character is room for the terminating null; GetWindowTextW's count leaves it out, so
  // the resize drops it.
  std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
  caption.resize(static_cast<size_t>(GetWindowTextW(button, &caption[0], length + 1)));
  HGDIOBJ oldFont = SelectObject(dc, look.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : look.text);
  RECT text = box;
  // Scales with the glyph size: 26 gives a gap of 8.
  text.left = glyphBox.right + MulDiv(look.glyphSize, 4, 13);  // 4 pixels beside the 13-pixel glyph
  const UINT flags = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, flags);
  if ((draw.uItemState & CDIS_FOCUS) && !(SendMessageW(button, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
    // DT_CALCRECT draws nothing and shrinks the rectangle to the text, so it works on a copy; the
    // full height in text is still needed for centring.
    RECT measured = text;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &measured, flags | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    // One pixel outside the measured text on each side, hence the 2 added to the height.
    RECT focus = {text.left - 1, text.top + (text.bottom - text.top - height) / 2 - 1, measured.right + 1, 0};
    focus.bottom = focus.top + height + 2;
    DrawFocusRect(dc, &focus);
  }
  // The device context came with the notification, so it gets its former font back.
  SelectObject(dc, oldFont);
  // Keeps the control from drawing its own caption over this one.
  return CDRF_SKIPDEFAULT;
}

}  // namespace platform
