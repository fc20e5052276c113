// The common dialogs on Win32: ChooseFontW, GetOpenFileNameW (one file, or several
// pictures) and SHBrowseForFolderW in its newer style, each modal over the active window.
#include <windows.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend_dialogs.h"
#include "platform/system/files.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_decode_worker.h"
#include "platform/win32/com_late.h"
#include "platform/win32/dib_info.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/win32_helpers.h"

namespace platform {
namespace {

// GetOpenFileNameW, looked up on first use (see late_bound.h); false when it is missing.
bool OpenFileName(OPENFILENAMEW* ofn) {
  static const auto open = LateBound<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
  return open && open(ofn);
}

std::u16string U(const wchar_t* s) { return std::u16string(reinterpret_cast<const char16_t*>(s)); }

// "desc|pattern|desc|pattern" -> the double-null-terminated form the dialog wants.
std::wstring FilterString(const std::u16string& filter) {
  std::wstring out(filter.begin(), filter.end());
  for (wchar_t& c : out)
    if (c == L'|') c = L'\0';
  out.push_back(L'\0');
  out.push_back(L'\0');
  return out;
}

// COM for the lifetime of one dialog (the folder chooser's newer style needs it).
struct ComScope {
  HRESULT hr = com::Initialize(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ~ComScope() {
    if (SUCCEEDED(hr)) com::Uninitialize();
  }
};

int CALLBACK CentreChooser(HWND window, UINT message, LPARAM, LPARAM) {
  if (message == BFFM_INITIALIZED) {
    RECT r;
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  return 0;
}

// The preview pane of the picture file-open dialog: a child template with the standard
// controls' place (stc32) and, right of it, an owner-drawn box showing the file under the
// cursor, scaled to fit with its proportions kept. The file is decoded on a worker, so a
// large photo never holds the dialog; a timer looks for the finished picture meanwhile.
const WORD kStandardControls = 0x45f;  // stc32
const WORD kPreviewBox = 0x500;
const UINT_PTR kPreviewLookTimer = 1;
const UINT kPreviewLookMs = 15;

struct PreviewState {
  std::shared_ptr<const Bitmap> picture;  // the shown file's, once decoded
  std::u16string shownPath;
  PictureDecodeWorker decoder{PictureDecodeWorker::Mode::kOwnThread};
};

// DLGTEMPLATE with two static items, laid out in the DWORD-aligned form the system reads.
std::vector<WORD> PreviewTemplate() {
  std::vector<WORD> t;
  auto dword = [&t](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  auto align = [&t] {
    if (t.size() % 2) t.push_back(0);
  };
  dword(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL);
  dword(0);  // extended style
  t.push_back(2);  // items
  t.push_back(0); t.push_back(0); t.push_back(150); t.push_back(110);  // x, y, cx, cy
  t.push_back(0); t.push_back(0); t.push_back(0);  // no menu, default class, no title
  auto item = [&](DWORD style, short x, short y, short cx, short cy, WORD id) {
    align();
    dword(style);
    dword(0);
    t.push_back(WORD(x)); t.push_back(WORD(y)); t.push_back(WORD(cx)); t.push_back(WORD(cy));
    t.push_back(id);
    t.push_back(0xFFFF); t.push_back(0x0082);  // static
    t.push_back(0);  // no text
    t.push_back(0);  // no creation data
  };
  // The preview lies right of the standard controls' place and within its height, so the
  // dialog moves it right as the standard controls need room, never down.
  item(WS_CHILD | SS_LEFT, 0, 0, 2, 110, kStandardControls);
  item(WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | WS_BORDER, 6, 20, 140, 90, kPreviewBox);
  align();
  return t;
}

void DrawPreview(const DRAWITEMSTRUCT& item, const PreviewState& state) {
  RECT box = item.rcItem;
  FillRect(item.hDC, &box, GetSysColorBrush(COLOR_BTNFACE));
  if (!state.picture || state.picture->empty()) return;
  const Bitmap& p = *state.picture;
  const int boxW = box.right - box.left, boxH = box.bottom - box.top;
  int w = boxW, h = static_cast<int>(static_cast<int64_t>(p.height()) * boxW / p.width());
  if (h > boxH) {
    h = boxH;
    w = static_cast<int>(static_cast<int64_t>(p.width()) * boxH / p.height());
  }
  Bitmap shown = p.Scaled(w > 0 ? w : 1, h > 0 ? h : 1);
  BITMAPINFO info = TopDownDibInfo(shown.width(), shown.height());
  SetDIBitsToDevice(item.hDC, box.left + (boxW - shown.width()) / 2, box.top + (boxH - shown.height()) / 2,
                    shown.width(), shown.height(), 0, 0, 0, shown.height(), shown.data(), &info, DIB_RGB_COLORS);
}

UINT_PTR CALLBACK PreviewHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(child, GWLP_USERDATA, reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData);
      return TRUE;
    case WM_NOTIFY: {
      auto* state = reinterpret_cast<PreviewState*>(GetWindowLongPtrW(child, GWLP_USERDATA));
      const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
      if (notify->hdr.code == CDN_INITDONE) {
        // With the preview the dialog is wide: centre it so all of it is on the screen.
        CentreChooser(GetParent(child), BFFM_INITIALIZED, 0, 0);
        return 0;
      }
      if (!state || notify->hdr.code != CDN_SELCHANGE) return 0;
      wchar_t path[MAX_PATH * 4] = {0};
      SendMessageW(GetParent(child), CDM_GETFILEPATH, MAX_PATH * 4, reinterpret_cast<LPARAM>(path));
      const std::u16string selected = U(path);
      if (selected == state->shownPath) return 0;
      state->shownPath = selected;
      state->picture = nullptr;
      state->decoder.Cancel();
      // Decoded for the preview box: a photo many times its size is reduced as it is read.
      RECT box{};
      GetClientRect(GetDlgItem(child, kPreviewBox), &box);
      const Size fit{static_cast<int>(box.right - box.left), static_cast<int>(box.bottom - box.top)};
      if (FileExists(selected)) {
        state->decoder.Request(selected, PixelLayout::kFourBytes, fit);
        SetTimer(child, kPreviewLookTimer, kPreviewLookMs, nullptr);
      }
      InvalidateRect(GetDlgItem(child, kPreviewBox), nullptr, FALSE);
      return 0;
    }
    case WM_TIMER: {
      auto* state = reinterpret_cast<PreviewState*>(GetWindowLongPtrW(child, GWLP_USERDATA));
      if (!state || wParam != kPreviewLookTimer) return 0;
      auto decoded = state->decoder.TakeFinished();
      if (!state->decoder.Busy()) KillTimer(child, kPreviewLookTimer);
      if (decoded) {
        state->picture = decoded->picture;
        InvalidateRect(GetDlgItem(child, kPreviewBox), nullptr, FALSE);
      }
      return 0;
    }
    case WM_DESTROY:
      KillTimer(child, kPreviewLookTimer);
      return 0;
    case WM_DRAWITEM: {
      auto* state = reinterpret_cast<PreviewState*>(GetWindowLongPtrW(child, GWLP_USERDATA));
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (state && item->CtlID == kPreviewBox) {
        DrawPreview(*item, *state);
        return TRUE;
      }
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

bool RunFontDialog(Font& font) {
  LOGFONTW lf = {};
  lf.lfHeight = -font.height;
  lf.lfWeight = (font.style & kBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (font.style & kItalic) != 0;
  lf.lfUnderline = (font.style & kUnderline) != 0;
  lf.lfStrikeOut = (font.style & kStrikeOut) != 0;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  lstrcpynW(lf.lfFaceName, Wide(font.name), LF_FACESIZE);
  CHOOSEFONTW cf = {};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = GetActiveWindow();
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  cf.rgbColors = ColorRefOf(font.color);
  static const auto chooseFont = LateBound<decltype(&ChooseFontW)>(L"comdlg32.dll", "ChooseFontW");
  if (!chooseFont || !chooseFont(&cf)) return false;
  font.name = U(lf.lfFaceName);
  font.height = std::abs(lf.lfHeight);
  font.style = static_cast<uint8_t>((lf.lfWeight >= FW_BOLD ? kBold : 0) | (lf.lfItalic ? kItalic : 0) |
                                    (lf.lfUnderline ? kUnderline : 0) | (lf.lfStrikeOut ? kStrikeOut : 0));
  font.color = Rgb(GetRValue(cf.rgbColors), GetGValue(cf.rgbColors), GetBValue(cf.rgbColors));
  return true;
}

bool RunOpenFileDialog(const std::u16string& title, const std::u16string& filter, std::u16string& path) {
  std::wstring filters = FilterString(filter);
  std::vector<wchar_t> buffer(32768, L'\0');
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = filters.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrTitle = Wide(title);
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING |
              OFN_NOCHANGEDIR;
  if (!OpenFileName(&ofn)) return false;
  path = U(buffer.data());
  return true;
}

bool RunOpenPictureDialog(const std::u16string& title, std::vector<std::u16string>& paths) {
  std::wstring filters = FilterString(
      u"すべて (*.jpg;*.jpeg;*.png;*.bmp)|*.jpg;*.jpeg;*.png;*.bmp|JPEG 画像ファイル (*.jpg)|*.jpg|"
      u"JPEG 画像ファイル (*.jpeg)|*.jpeg|PNG 画像ファイル (*.png)|*.png|ビットマップ (*.bmp)|*.bmp");
  std::vector<wchar_t> buffer(65536, L'\0');
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = filters.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrTitle = Wide(title);
  ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
              OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE;
  std::vector<WORD> preview = PreviewTemplate();
  PreviewState state;
  ofn.hInstance = reinterpret_cast<HINSTANCE>(preview.data());
  ofn.lpfnHook = PreviewHook;
  ofn.lCustData = reinterpret_cast<LPARAM>(&state);
  if (!OpenFileName(&ofn)) return false;
  // One file: its full path. Several: the folder, then each name, each ended by a null.
  paths.clear();
  std::u16string first = U(buffer.data());
  const wchar_t* next = buffer.data() + first.size() + 1;
  if (*next == L'\0') {
    paths.push_back(first);
    return true;
  }
  if (!first.empty() && first.back() != u'\\') first += u'\\';
  while (*next) {
    std::u16string name = U(next);
    paths.push_back(first + name);
    next += name.size() + 1;
  }
  return true;
}

bool RunFolderChooser(const std::u16string& prompt, std::u16string& folder) {
  ComScope com;
  wchar_t display[MAX_PATH] = {0};
  BROWSEINFOW bi = {};
  bi.hwndOwner = GetActiveWindow();
  bi.pszDisplayName = display;
  bi.lpszTitle = Wide(prompt);
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
  bi.lpfn = CentreChooser;
  static const auto browse = LateBound<decltype(&SHBrowseForFolderW)>(L"shell32.dll", "SHBrowseForFolderW");
  static const auto pathOf = LateBound<decltype(&SHGetPathFromIDListW)>(L"shell32.dll", "SHGetPathFromIDListW");
  if (!browse || !pathOf) return false;
  PIDLIST_ABSOLUTE chosen = browse(&bi);
  if (!chosen) return false;
  wchar_t path[MAX_PATH] = {0};
  const bool ok = pathOf(chosen, path) != FALSE && path[0] != L'\0';
  com::TaskMemFree(chosen);
  if (!ok) return false;
  folder = U(path);
  return true;
}

}  // namespace platform
