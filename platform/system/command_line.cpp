// The system's rules for splitting a command line, as documented for CommandLineToArgvW.
#include "platform/system/command_line.h"

namespace platform {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::vector<std::u16string> CommandLineArguments(std::u16string_view line) {
  size_t at = 0;
  // The program's name.
  if (at < line.size() && line[at] == u'"') {
    ++at;
    while (at < line.size() && line[at++] != u'"') {
    }
  } else {
    while (at < line.size() && !IsBlank(line[at])) ++at;
  }
  while (at < line.size() && IsBlank(line[at])) ++at;

  std::vector<std::u16string> arguments;
  if (at >= line.size()) return arguments;
  std::u16string current;
  // Quotes seen in the current run: 1 while inside a quoted part. A third quote in a row
  // after an opening one is a literal quote and leaves the quoted part.
  int quotes = 0;
  size_t backslashes = 0;
  while (at < line.size()) {
    const char16_t c = line[at];
    if (IsBlank(c) && quotes == 0) {
      arguments.push_back(std::move(current));
      current.clear();
      while (at < line.size() && IsBlank(line[at])) ++at;
      backslashes = 0;
      if (at >= line.size()) return arguments;
      continue;
    }
    if (c == u'\\') {
      current += c;
      ++backslashes;
      ++at;
      continue;
    }
    if (c == u'"') {
      current.resize(current.size() - backslashes / 2);
      if (backslashes % 2 == 0) {
        ++quotes;  // the quote opens or closes a quoted part and is dropped
      } else {
        current.back() = u'"';  // the odd backslash becomes the literal quote
      }
      backslashes = 0;
      ++at;
      for (; at < line.size() && line[at] == u'"'; ++at) {
        if (++quotes == 3) {
          current += u'"';
          quotes = 0;
        }
      }
      if (quotes == 2) quotes = 0;
      continue;
    }
    current += c;
    backslashes = 0;
    ++at;
  }
  arguments.push_back(std::move(current));
  return arguments;
}

}  // namespace platform
