// Test driver for the settings dialogs under Wine: works their real controls the way the
// user's clicks do, answers the modal boxes and common dialogs they open, and reads the
// settings file through Windows' own private-profile functions.
//
//   dialog_driver wait    <dialog title> [timeout S]          until the dialog is visible
//   dialog_driver gone    <dialog title> [timeout S]          until no such dialog is visible
//   dialog_driver click   <dialog title> <control caption>    BM_CLICK (posted: a click may open
//                                                             a modal dialog and not return)
//   dialog_driver state   <dialog title> <control caption>    prints "checked=C enabled=E"
//   dialog_driver radio   <dialog title>                      prints the checked item's caption
//   dialog_driver track   <dialog title> [position]           moves the track bar; prints its position
//   dialog_driver list    <dialog title>                      the list box's entries, one per line
//   dialog_driver select  <dialog title> <index>              selects a list box entry as the user does
//   dialog_driver close   <dialog title>                      the close box (WM_CLOSE)
//   dialog_driver focus   <dialog title> <control caption>    gives the control the keyboard focus
//                                                             (and its dialog the foreground)
//   dialog_driver btnface                                     prints the system's button face
//                                                             colour as #RRGGBB
//   dialog_driver box     <text part> <ok|yes|no> [timeout S] waits for a message box whose text
//                                                             holds the part, prints its text
//                                                             ("\r" shown as "|"), presses the button
//   dialog_driver open    <chooser title> <path> [timeout S]  types the path into a file-open
//                                                             dialog and presses OK
//   dialog_driver ok      <dialog title> [timeout S]          presses OK in a common dialog
//   dialog_driver ini     <file> <section> <key>              GetPrivateProfileStringA; prints the
//                                                             value, exit 1 when the key is missing
//   dialog_driver layout  <dialog title> <height> [caption=height ...]
//                                                             prints "client=WxH children=N
//                                                             painted=P outside=O clipped=C", then a
//                                                             line for each child window or painted
//                                                             text box that leaves the client area
//                                                             or touches its edge, each button, check
//                                                             box or radio button whose caption,
//                                                             measured in bold "ＭＳ Ｐゴシック" of that
//                                                             pixel height, does not fit its window
//                                                             with a margin, and each painted text
//                                                             (labels, a group's caption; asked of
//                                                             the window, with their fonts) that
//                                                             does not fit its box
//
// Exit codes: 0 done, 1 not found / time-out / missing key, 2 usage.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "driver_common.h"
#include "platform/win32/painted_text_report.h"

namespace {

using e2e::PrintLine;

double Seconds(const std::vector<std::wstring>& args, size_t index, double fallback) {
  return index < args.size() ? _wtof(args[index].c_str()) : fallback;
}

HWND FindDialog(const std::wstring& title) {
  e2e::WindowFilter filter;
  filter.title = title;
  filter.visibleOnly = true;
  std::vector<e2e::WindowInfo> found = e2e::FindTopLevel(filter);
  return found.empty() ? nullptr : found.front().window;
}

HWND WaitDialog(const std::wstring& title, double timeout) {
  for (DWORD start = GetTickCount();;) {
    if (HWND window = FindDialog(title)) return window;
    if (GetTickCount() - start > timeout * 1000) return nullptr;
    Sleep(100);
  }
}

std::wstring Text(HWND window) {
  wchar_t buffer[2048];
  int n = GetWindowTextW(window, buffer, 2048);
  return std::wstring(buffer, n > 0 ? n : 0);
}

std::wstring ClassOf(HWND window) {
  wchar_t buffer[256];
  int n = GetClassNameW(window, buffer, 256);
  return std::wstring(buffer, n > 0 ? n : 0);
}

HWND ChildByCaption(HWND dialog, const std::wstring& caption) {
  for (HWND child : e2e::ChildWindows(dialog))
    if (Text(child) == caption) return child;
  return nullptr;
}

HWND ChildByClass(HWND dialog, const std::wstring& cls) {
  for (HWND child : e2e::ChildWindows(dialog))
    if (_wcsicmp(ClassOf(child).c_str(), cls.c_str()) == 0) return child;
  return nullptr;
}

int ScreenDpi() {
  HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(nullptr, dc);
  return dpi;
}

// Whether a button's caption fits its window with a margin: the text measured in bold
// "ＭＳ Ｐゴシック" of the given pixel height (the face the dialogs use for them; a font handle
// of another process cannot be selected here, so the test names the height), clear of a push
// button's focus rectangle (4 pixels in at 96 DPI) on both sides; after the check mark and
// its gap (13 + 4 pixels at 96 DPI, as the dialogs draw them) and with 2 pixels to spare for
// check boxes and radio buttons. Pixels at 96 DPI are scaled by the screen's DPI.
bool CaptionFits(HWND control, const RECT& box, int height, SIZE& text) {
  const std::wstring caption = Text(control);
  text = SIZE{0, 0};
  if (caption.empty()) return true;
  HFONT font = CreateFontW(-height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ Ｐゴシック");
  HDC dc = CreateCompatibleDC(nullptr);
  const int dpi = ScreenDpi();
  HGDIOBJ old = SelectObject(dc, font);
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  const bool marked = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON ||
                      type == BS_RADIOBUTTON;
  const int room = marked ? MulDiv(13 + 4 + 2, dpi, 96) : 2 * MulDiv(4, dpi, 96);
  return text.cx + room <= box.right - box.left && text.cy <= box.bottom - box.top;
}

// The painted texts of a window, asked of it (see painted_text_report.h): it answers with
// WM_COPYDATA to a message-only window of ours while we wait in SendMessage.
std::vector<platform::PaintedText>* g_painted = nullptr;

LRESULT CALLBACK PaintedTextReceiver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA && g_painted) {
    *g_painted = platform::ReadPaintedTexts(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<platform::PaintedText> PaintedTexts(HWND dialog) {
  std::vector<platform::PaintedText> texts;
  WNDCLASSW wc = {};
  wc.lpfnWndProc = PaintedTextReceiver;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"DialogDriverPaintedTexts";
  RegisterClassW(&wc);
  HWND receiver =
      CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  if (!receiver) return texts;
  g_painted = &texts;
  DWORD_PTR answered = 0;
  SendMessageTimeoutW(dialog, platform::PaintedTextQueryMessage(), reinterpret_cast<WPARAM>(receiver), 0,
                      SMTO_ABORTIFHUNG, 5000, &answered);
  g_painted = nullptr;
  DestroyWindow(receiver);
  return texts;
}

// The extent of a painted text in its own font: each line as it is, or wrapped at the
// box's width for a wrapping text, as DrawText lays it out.
SIZE PaintedExtent(const platform::PaintedText& painted) {
  HFONT font = CreateFontIndirectW(&painted.font);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  std::wstring text;  // lone "\r" breaks a line too, as the windows draw it
  for (size_t i = 0; i < painted.text.size(); ++i) {
    text += painted.text[i];
    if (painted.text[i] == L'\r' && (i + 1 == painted.text.size() || painted.text[i + 1] != L'\n')) text += L'\n';
  }
  RECT r = {0, 0, painted.wordWrap ? painted.box.right - painted.box.left : 0, 0};
  const UINT flags = DT_CALCRECT | DT_NOPREFIX | (painted.wordWrap ? DT_WORDBREAK | DT_EDITCONTROL : 0);
  if (!text.empty()) DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The dialog's child windows against its client area, and their captions against their size.
// `heights`: "caption=pixels" for captions in another height than `height`.
int Layout(HWND dialog, int height, const std::vector<std::wstring>& heights) {
  RECT client;
  GetClientRect(dialog, &client);
  int children = 0, outside = 0, clipped = 0;
  std::vector<std::wstring> problems;
  for (HWND child : e2e::ChildWindows(dialog)) {
    if (GetParent(child) != dialog || !IsWindowVisible(child)) continue;
    ++children;
    RECT box;
    GetWindowRect(child, &box);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    const std::wstring where = e2e::Num(box.left) + L"," + e2e::Num(box.top) + L"," + e2e::Num(box.right) + L"," +
                               e2e::Num(box.bottom);
    if (box.left < 0 || box.top < 0 || box.right > client.right || box.bottom > client.bottom) {
      ++outside;
      problems.push_back(L"outside \"" + Text(child) + L"\" " + where);
    }
    SIZE text;
    int captionHeight = height;
    for (const std::wstring& entry : heights)
      if (entry.size() > Text(child).size() && entry.compare(0, Text(child).size() + 1, Text(child) + L"=") == 0)
        captionHeight = _wtoi(entry.c_str() + Text(child).size() + 1);
    if (_wcsicmp(ClassOf(child).c_str(), L"Button") == 0 && !CaptionFits(child, box, captionHeight, text)) {
      ++clipped;
      problems.push_back(L"clipped \"" + Text(child) + L"\" text=" + e2e::Num(text.cx) + L"x" + e2e::Num(text.cy) +
                         L" box=" + where);
    }
  }
  // Painted text: its box inside the client area, not on its edge, and the text inside its box.
  const int edge = MulDiv(2, ScreenDpi(), 96);
  const std::vector<platform::PaintedText> painted = PaintedTexts(dialog);
  for (const platform::PaintedText& text : painted) {
    const RECT& box = text.box;
    const std::wstring where = e2e::Num(box.left) + L"," + e2e::Num(box.top) + L"," + e2e::Num(box.right) + L"," +
                               e2e::Num(box.bottom);
    std::wstring shown = text.text;
    for (auto& c : shown)
      if (c == L'\r' || c == L'\n') c = L'|';
    if (box.left < edge || box.top < 0 || box.right > client.right - edge || box.bottom > client.bottom - edge) {
      ++outside;
      problems.push_back(L"outside painted \"" + shown + L"\" " + where);
    }
    const SIZE extent = PaintedExtent(text);
    if (extent.cx > box.right - box.left || extent.cy > box.bottom - box.top) {
      ++clipped;
      problems.push_back(L"clipped painted \"" + shown + L"\" text=" + e2e::Num(extent.cx) + L"x" +
                         e2e::Num(extent.cy) + L" box=" + where);
    }
  }
  PrintLine(L"client=" + e2e::Num(client.right) + L"x" + e2e::Num(client.bottom) + L" children=" +
            e2e::Num(children) + L" painted=" + e2e::Num(static_cast<long long>(painted.size())) + L" outside=" +
            e2e::Num(outside) + L" clipped=" + e2e::Num(clipped));
  for (const std::wstring& line : problems) PrintLine(line);
  return 0;
}

// A top-level dialog box (class #32770) whose static text holds `part`.
HWND FindMessageBox(const std::wstring& part, std::wstring& text) {
  e2e::WindowFilter filter;
  filter.cls = L"#32770";
  filter.visibleOnly = true;
  for (const e2e::WindowInfo& info : e2e::FindTopLevel(filter)) {
    for (HWND child : e2e::ChildWindows(info.window)) {
      if (_wcsicmp(ClassOf(child).c_str(), L"Static") != 0) continue;
      std::wstring t = Text(child);
      if (t.find(part) != std::wstring::npos) {
        text = t;
        return info.window;
      }
    }
  }
  return nullptr;
}

void Press(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

int Fail(const std::wstring& what) {
  PrintLine(L"dialog_driver: " + what);
  return 1;
}

int Run(const std::vector<std::wstring>& args) {
  if (args.empty()) return 2;
  const std::wstring& command = args[0];
  if (args.size() < 2 && command != L"btnface") return 2;

  if (command == L"ini") {
    if (args.size() < 4) return 2;
    auto ansi = [](const std::wstring& s) {
      int n = WideCharToMultiByte(CP_ACP, 0, s.c_str(), -1, nullptr, 0, nullptr, nullptr);
      std::string out(n, '\0');
      WideCharToMultiByte(CP_ACP, 0, s.c_str(), -1, &out[0], n, nullptr, nullptr);
      out.resize(n > 0 ? n - 1 : 0);
      return out;
    };
    char value[2048];
    const char kMissing[] = "\x01missing\x01";
    GetPrivateProfileStringA(ansi(args[2]).c_str(), ansi(args[3]).c_str(), kMissing, value, sizeof(value),
                             ansi(args[1]).c_str());
    if (std::string(value) == kMissing) return Fail(L"no key " + args[2] + L"/" + args[3]);
    int n = MultiByteToWideChar(CP_ACP, 0, value, -1, nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, value, -1, &wide[0], n);
    wide.resize(n > 0 ? n - 1 : 0);
    PrintLine(wide);
    return 0;
  }

  if (command == L"box") {
    if (args.size() < 3) return 2;
    const double timeout = Seconds(args, 3, 20);
    std::wstring text;
    HWND box = nullptr;
    for (DWORD start = GetTickCount(); !(box = FindMessageBox(args[1], text));) {
      if (GetTickCount() - start > timeout * 1000) return Fail(L"no message box with " + args[1]);
      Sleep(100);
    }
    for (auto& c : text)
      if (c == L'\r') c = L'|';
    PrintLine(text);
    Press(box, args[2] == L"yes" ? IDYES : args[2] == L"no" ? IDNO : IDOK);
    for (DWORD start = GetTickCount(); IsWindow(box) && IsWindowVisible(box) && GetTickCount() - start < 10000;)
      Sleep(100);
    Sleep(300);
    return 0;
  }

  if (command == L"btnface") {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    wchar_t text[16];
    swprintf(text, 16, L"#%02X%02X%02X", GetRValue(face), GetGValue(face), GetBValue(face));
    PrintLine(text);
    return 0;
  }

  if (command == L"wait") return WaitDialog(args[1], Seconds(args, 2, 30)) ? 0 : Fail(L"no dialog " + args[1]);

  if (command == L"gone") {
    const double timeout = Seconds(args, 2, 30);
    for (DWORD start = GetTickCount(); FindDialog(args[1]);) {
      if (GetTickCount() - start > timeout * 1000) return Fail(L"still there: " + args[1]);
      Sleep(100);
    }
    return 0;
  }

  if (command == L"open" || command == L"ok") {
    HWND chooser = WaitDialog(args[1], command == L"open" ? Seconds(args, 3, 20) : Seconds(args, 2, 20));
    if (!chooser) return Fail(L"no dialog " + args[1]);
    Sleep(300);  // let the dialog finish its own set-up
    if (command == L"open") {
      if (args.size() < 3) return 2;
      // The file name box of the explorer-style dialog (cmb13), or of the old style (edt1).
      HWND name = GetDlgItem(chooser, 0x47c);
      if (!name) name = GetDlgItem(chooser, 0x480);
      if (!name) return Fail(L"no file name box");
      SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[2].c_str()));
    }
    Press(chooser, IDOK);
    // Done once the dialog has gone and the program has acted on the answer.
    for (DWORD start = GetTickCount(); IsWindow(chooser) && IsWindowVisible(chooser);) {
      if (GetTickCount() - start > 10000) return Fail(L"the dialog stays open: " + args[1]);
      Sleep(100);
    }
    Sleep(300);
    return 0;
  }

  HWND dialog = FindDialog(args[1]);
  if (!dialog) return Fail(L"no dialog " + args[1]);

  if (command == L"click" || command == L"state") {
    if (args.size() < 3) return 2;
    HWND control = ChildByCaption(dialog, args[2]);
    if (!control) return Fail(L"no control " + args[2]);
    if (command == L"click") {
      PostMessageW(control, BM_CLICK, 0, 0);
      Sleep(200);
      return 0;
    }
    const LRESULT checked = SendMessageW(control, BM_GETCHECK, 0, 0);
    PrintLine(L"checked=" + std::to_wstring(checked == BST_CHECKED ? 1 : 0) +
              L" enabled=" + std::to_wstring(IsWindowEnabled(control) ? 1 : 0));
    return 0;
  }

  if (command == L"radio") {
    for (HWND child : e2e::ChildWindows(dialog)) {
      const LONG style = GetWindowLongW(child, GWL_STYLE);
      if ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON && SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        PrintLine(Text(child));
        return 0;
      }
    }
    return Fail(L"no checked radio button");
  }

  if (command == L"track") {
    HWND bar = ChildByClass(dialog, TRACKBAR_CLASSW);
    if (!bar) return Fail(L"no track bar");
    if (args.size() >= 3) {
      // The user's drag: the thumb moves, then the parent hears of the end of the move.
      const int position = _wtoi(args[2].c_str());
      SendMessageW(bar, TBM_SETPOS, TRUE, position);
      SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(bar));
    }
    PrintLine(std::to_wstring(SendMessageW(bar, TBM_GETPOS, 0, 0)));
    return 0;
  }

  if (command == L"list" || command == L"select") {
    HWND list = ChildByClass(dialog, L"ListBox");
    if (!list) return Fail(L"no list box");
    if (command == L"select") {
      if (args.size() < 3) return 2;
      const int index = _wtoi(args[2].c_str());
      SendMessageW(list, LB_SETCURSEL, index, 0);
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      Sleep(200);
      return 0;
    }
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      std::wstring item(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&item[0]));
      item.resize(item.size() - 1);
      PrintLine(item);
    }
    return 0;
  }

  if (command == L"layout") {
    if (args.size() < 3) return 2;
    return Layout(dialog, _wtoi(args[2].c_str()), std::vector<std::wstring>(args.begin() + 3, args.end()));
  }

  if (command == L"close") {
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    return 0;
  }

  if (command == L"focus") {
    if (args.size() < 3) return 2;
    HWND control = ChildByCaption(dialog, args[2]);
    if (!control) return Fail(L"no control " + args[2]);
    // SetFocus works on the windows of the caller's input queue: share the dialog's first.
    const DWORD target = GetWindowThreadProcessId(dialog, nullptr);
    AttachThreadInput(GetCurrentThreadId(), target, TRUE);
    SetForegroundWindow(dialog);
    SetFocus(control);
    const bool focused = GetFocus() == control;
    AttachThreadInput(GetCurrentThreadId(), target, FALSE);
    return focused ? 0 : Fail(L"the focus did not move to " + args[2]);
  }

  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int rc = Run(e2e::Arguments(argc, argv));
  if (rc == 2) PrintLine(L"usage: dialog_driver wait|gone|click|state|radio|track|list|select|close|focus|btnface|box|open|ok|ini|layout ...");
  return rc;
}
