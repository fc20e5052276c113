// Text a window paints itself (labels, a radio group's caption) has no window of its own, so
// a program that reads a window's layout from outside, as automation tools and our
// end-to-end driver do, cannot see where it is. Our windows answer the registered message
// named kPaintedTextQuery (wParam: the asking window) by sending that window WM_COPYDATA
// (dwData kPaintedTextData) with one record per painted text: the box the text must fit
// in, in client coordinates, the font it is drawn in, whether it wraps, and the text. Only
// what the window shows anyway is told, to the window that asked.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr wchar_t kPaintedTextQuery[] = L"PomuranScrPaintedTextQuery";
constexpr ULONG_PTR kPaintedTextData = 0x50545854;  // "PTXT"

struct PaintedText {
  RECT box{};
  LOGFONTW font{};
  bool wordWrap = false;
  std::wstring text;  // lines broken by "\r", "\r\n" or "\n"
};

UINT PaintedTextQueryMessage();

// Sends the records to `asker` (from the window `from`); a non-window asker is ignored.
void SendPaintedTexts(HWND from, HWND asker, const std::vector<PaintedText>& texts);

// The font of a text as a record carries it.
LOGFONTW LogFontOf(HFONT font);

// Reads the records of one WM_COPYDATA; empty for data of another kind or malformed data.
std::vector<PaintedText> ReadPaintedTexts(const COPYDATASTRUCT& data);

}  // namespace platform
