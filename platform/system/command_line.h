// Splitting a Windows command line into arguments, by the rules the system's own splitter
// (CommandLineToArgvW) follows. The screen saver splits its command line itself: the
// system's splitter lives in shell32, which with the libraries it brings costs every start
// of the screen a megabyte of memory for four characters of arguments.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments after the program's name. The name ends at the next quote when it starts
// with one, else at the first blank, with no escapes. In the arguments, blanks outside
// quotes separate; a quote after 2n backslashes gives n backslashes and opens or closes a
// quoted part; after 2n + 1 it gives n backslashes and a literal quote; other backslashes
// are kept; in a run of quotes, each third one counted from an opening quote is a literal
// quote.
std::vector<std::u16string> CommandLineArguments(std::u16string_view commandLine);

}  // namespace platform
