// One idiom of the word pools: the four characters that fall as balls, the reading shown
// left of the row and the meaning shown right of it. All three are UTF-16.
#pragma once
#include <string>

struct IdiomEntry {
  std::u16string Idiom;    // exactly four UTF-16 units, one per ball
  std::u16string Reading;  // hiragana
  std::u16string Meaning;  // short Japanese explanation
};
