// The hack's command line (see hack_launch_syntax.h).
#include "app/hack_launch_syntax.h"

namespace {

// The window and where fields keep their defaults here, so a caller must look at mode before it
// uses them.
HackRequest Failed(const std::string& error) {
  HackRequest request;
  request.mode = HackRequest::Mode::Error;
  request.error = error;
  return request;
}

}  // namespace

// Writes `window` only on success, so a refused text leaves the caller's value as it was. "0x1F"
// gives 1 * 16 + 15 = 31, the same as "31". A bare "0x" is too short to count as a prefix, is read
// as decimal and fails at the 'x'.
bool ParseWindowId(const std::string& text, uint64_t& window) {
  size_t at = 0;
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    at = 2;
    base = 16;
  }
  if (at >= text.size()) return false;
  uint64_t value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    // The limit is checked after each digit, so value is at most 0xFFFFFFFF before this step and
    // the 64-bit product cannot wrap, however long the text is.
    value = value * base + static_cast<uint64_t>(digit);
    // X resource ids are 29 bits; anything beyond 32 is no window.
    if (value > 0xFFFFFFFFull) return false;
  }
  if (value == 0) return false;
  window = value;
  return true;
}

// The loop only gathers what was asked for; the window is chosen after it, so the order of -root
// and -window-id does not matter. The first bad argument ends the parse with an Error request.
HackRequest ParseHackArguments(const std::vector<std::string>& args, const char* screenSaverWindow) {
  HackRequest request;
  bool root = false, windowGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // xscreensaver's hacks take one or two dashes alike.
    const std::string option = arg.rfind("--", 0) == 0 ? arg.substr(1) : arg;
    if (option == "-root") {
      root = true;
    } else if (option == "-window-id") {
      if (i + 1 >= args.size()) return Failed("-window-id needs a window id");
      if (!ParseWindowId(args[i + 1], request.window)) return Failed("not a window id: " + args[i + 1]);
      windowGiven = true;
      // Steps over the id, which would otherwise be read as an unknown argument on the next turn.
      ++i;
    } else if (option == "-settings") {
      // Reading goes on, so a bad argument after --settings is still an error, while
      // --print-settings and --help return at once and leave the rest unread.
      request.mode = HackRequest::Mode::Settings;
    } else if (option == "-print-settings") {
      request.mode = HackRequest::Mode::PrintSettings;
      return request;
    } else if (option == "-help" || option == "-h") {
      request.mode = HackRequest::Mode::Help;
      return request;
    } else {
      return Failed("unknown argument: " + arg);
    }
  }
  // Tested before the window rules: with --settings, giving both -root and -window-id is no
  // conflict.
  if (request.mode == HackRequest::Mode::Settings) return request;
  if (root && windowGiven) return Failed("-root and -window-id name two windows");
  if (windowGiven) {
    request.where = HackRequest::Where::Window;
    return request;
  }
  // The screen saver's own window comes first, as its virtual root: a hack started by it
  // with -root, or with nothing, draws there.
  uint64_t saver = 0;
  // An empty variable counts as unset. A malformed one is an error even with -root, but is never
  // looked at when -window-id was given, since that case has returned above.
  if (screenSaverWindow && *screenSaverWindow) {
    if (!ParseWindowId(screenSaverWindow, saver)) return Failed(std::string("not a window id in XSCREENSAVER_WINDOW: ") + screenSaverWindow);
    request.where = HackRequest::Where::Window;
    request.window = saver;
    return request;
  }
  request.where = root ? HackRequest::Where::Root : HackRequest::Where::OwnWindow;
  return request;
}

const char* HackUsage() {
  return "usage: pomuran-saver [-root | -window-id ID | --settings | --print-settings]\n"
         "  (no argument)   play in a window of its own; a key, a click or a mouse movement ends it\n"
         "  -root           play on the root window (or in $XSCREENSAVER_WINDOW when it is set)\n"
         "  -window-id ID   play in the window ID (hexadecimal with 0x, or decimal)\n"
         "  --settings      open the settings dialog\n"
         "  --print-settings  print the settings as the play reads them at its start\n"
         "The settings and added idioms live in $XDG_CONFIG_HOME/pomuran-saver/ (~/.config/pomuran-saver/).\n";
}
