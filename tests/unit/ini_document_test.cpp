// The INI text in memory: many writes made on one document and saved once must leave the
// bytes that the same writes give when each starts from the saved text (as single writes to
// the file do), and reads from the document must see them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "store/ini_document.h"

using platform::ToUtf8;
using store::IniDocument;

namespace {

struct Step {
  std::u16string section, key, value;
};

// Applies the steps both ways and compares the text and the reads after every step.
void ExpectBatchEqualsSingleWrites(const std::string& start, const std::vector<Step>& steps) {
  IniDocument batch(start);
  std::string single = start;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + ": [" + ToUtf8(s.section) + "] " + ToUtf8(s.key) + "=" +
                 ToUtf8(s.value));
    batch.Write(s.section, s.key, s.value);
    IniDocument fresh(single);
    fresh.Write(s.section, s.key, s.value);
    single = fresh.Bytes();
    ASSERT_EQ(batch.Bytes(), single);
    const IniDocument reread(single);
    for (const Step& probe : steps) {
      EXPECT_EQ(batch.Read(probe.section, probe.key), reread.Read(probe.section, probe.key)) << ToUtf8(probe.key);
      EXPECT_EQ(batch.ValueExists(probe.section, probe.key), reread.ValueExists(probe.section, probe.key));
    }
    EXPECT_EQ(batch.KeyNames(s.section), reread.KeyNames(s.section));
  }
}

TEST(IniDocument, WritesOnOneDocumentMatchWritesOneAtATime) {
  const std::string texts[] = {
      "",
      "no line end at all",
      "[Picture]\r\nCount=1\r\n2=a.jpg",  // the last line has no end
      "[picture]\nCOUNT = 4 \n\n\n[Settei]\rSound=1\r",
      "; comment\r\n[Picture]\r\n; 2=commented\r\n2\r\n\r\n[Picture]\r\n3=second section\r\n",
      "[ BGM ]\r\n\tName =  \"quoted\" \r\n\x1a",
      "[\x90\xdd\x92\xe8]\r\n\x83\x4c\x81\x5b=\x92\x6c\r\n",  // Shift-JIS names and value
  };
  const std::vector<Step> steps = {
      {u"Picture", u"Count", u"3"},    {u"Picture", u"2", u"C:\\a.jpg"}, {u"PICTURE", u"3", u"b"},
      {u"Picture", u"2", u""},          {u"Picture", u"4", u"  padded  "}, {u"Settei", u"Sound", u"0"},
      {u"BGM", u"name", u"x.mid"},      {u"New", u"Key", u"v"},           {u"new", u"KEY", u"w"},
      {u"設定", u"キー", u"値"},        {u" Picture ", u" 5 ", u"trimmed names"},
      {u"Picture", u"[a", u"]"},        // the key line reads as a section header
      {u"Picture", u";c", u"1"},        // a comment line, never found again
      {u"Picture", u"6", u"two\r\nlines"},  // a value that breaks its line
      {u"Picture", u"7", u"after"},     {u"a=]", u"k", u"odd section"},    {u"☃", u"k", u"no code page"},
      {u"☃", u"k", u"again"},
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    ExpectBatchEqualsSingleWrites(text, steps);
  }
}

TEST(IniDocument, ManyRandomWritesMatchWritesOneAtATime) {
  std::mt19937 random(2024);
  const std::u16string sections[] = {u"Picture", u"picture", u"Settei", u"BGM", u"X"};
  const std::u16string keys[] = {u"Count", u"2", u"3", u"10", u"name", u"NAME", u"a b"};
  std::vector<Step> steps;
  for (int i = 0; i < 120; ++i) {
    steps.push_back({sections[random() % 5], keys[random() % 7], std::u16string(random() % 4, u'v')});
  }
  ExpectBatchEqualsSingleWrites("[Settei]\r\nSound=1\r\n\r\n[Picture]\r\nAdd=1", steps);
}

TEST(IniDocument, ReadsFindTheFirstSectionAndTheFirstLineOfAKey) {
  const IniDocument doc(
      "[A]\r\nk=first\r\nk=second\r\nbare\r\nbare=later\r\n[a]\r\nother=1\r\n[B]\r\n'q'='quoted'\r\n");
  EXPECT_EQ(doc.Read(u"a", u"K"), u"first");
  EXPECT_EQ(doc.Read(u"A", u"other"), std::nullopt);  // in the second section of the name
  EXPECT_EQ(doc.Read(u"A", u"bare"), std::nullopt);   // its first line has no '='
  EXPECT_TRUE(doc.ValueExists(u"A", u"bare"));         // but a later line has one
  EXPECT_EQ(doc.Read(u"B", u"'q'"), u"quoted");
  EXPECT_EQ(doc.KeyNames(u"A"), (std::vector<std::u16string>{u"k", u"k", u"bare"}));
  EXPECT_EQ(IniDocument().Read(u"A", u"k"), std::nullopt);
}

}  // namespace
