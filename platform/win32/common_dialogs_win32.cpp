// The common dialogs on Win32: ChooseFontW, GetOpenFileNameW (one file, or several
// pictures) and SHBrowseForFolderW in its newer style, each modal over the active window.
#include <windows.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"

namespace platform {
namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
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
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ~ComScope() {
    if (SUCCEEDED(hr)) CoUninitialize();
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

}  // namespace

bool RunFontDialog(Font& font) {
  LOGFONTW lf = {};
  lf.lfHeight = -font.height;
  lf.lfWeight = (font.style & kBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (font.style & kItalic) != 0;
  lf.lfUnderline = (font.style & kUnderline) != 0;
  lf.lfStrikeOut = (font.style & kStrikeOut) != 0;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  lstrcpynW(lf.lfFaceName, W(font.name), LF_FACESIZE);
  CHOOSEFONTW cf = {};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = GetActiveWindow();
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  cf.rgbColors = RGB(RedOf(font.color), GreenOf(font.color), BlueOf(font.color));
  if (!ChooseFontW(&cf)) return false;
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
  ofn.lpstrTitle = W(title);
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING |
              OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&ofn)) return false;
  path = U(buffer.data());
  return true;
}

bool RunOpenPictureDialog(const std::u16string& title, std::vector<std::u16string>& paths) {
  std::wstring filters = FilterString(
      u"すべて (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG 画像ファイル (*.jpg)|*.jpg|"
      u"JPEG 画像ファイル (*.jpeg)|*.jpeg|ビットマップ (*.bmp)|*.bmp");
  std::vector<wchar_t> buffer(65536, L'\0');
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = filters.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrTitle = W(title);
  ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
              OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&ofn)) return false;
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
  bi.lpszTitle = W(prompt);
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
  bi.lpfn = CentreChooser;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&bi);
  if (!chosen) return false;
  wchar_t path[MAX_PATH] = {0};
  const bool ok = SHGetPathFromIDListW(chosen, path) != FALSE && path[0] != L'\0';
  CoTaskMemFree(chosen);
  if (!ok) return false;
  folder = U(path);
  return true;
}

}  // namespace platform
