// Tests of the names of the temporary and lock files beside the document.
#include "platform/companion_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Returns true when `text` ends on a whole UTF-8 character.
bool EndsOnWholeCharacter(const std::string& text) {
  size_t i = text.size();
  size_t continuation = 0;
  while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) --i, ++continuation;
  if (i == 0) return continuation == 0;
  const unsigned char lead = static_cast<unsigned char>(text[i - 1]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return continuation + 1 == length;
}

}  // namespace

TEST(CompanionNames, FitInAFileNameWhateverTheDocumentsName) {
  const std::string kCases[] = {
      "a",
      std::string(236, 'a'),
      std::string(237, 'a'),
      std::string(238, 'a'),
      std::string(255, 'a'),
      // 250 bytes of two-byte characters: the cut must not split one.
      "x" + Repeat("\xC3\xA9", 124) + "y",
      // Cyrillic and the euro sign, three bytes.
      Repeat("\xD0\xA0\xE2\x82\xAC", 50),
  };
  for (const std::string& base : kCases) {
    SCOPED_TRACE(base.size());
    const std::string prefix = TemporaryPrefix(base);
    EXPECT_LE(prefix.size() + kTemporaryRandomLength, 255u);
    EXPECT_LE(LockFileName(base).size(), 255u);
    EXPECT_EQ('.', prefix[0]);
    EXPECT_TRUE(EndsOnWholeCharacter(prefix.substr(0, prefix.find('~'))));
    // A name that fits is kept whole, so the files show whose they are.
    if (base.size() <= 237) {
      EXPECT_EQ("." + base + ".rallyplan-", prefix);
      EXPECT_EQ("." + base + ".rallyplan-lock", LockFileName(base));
    }
  }
}

TEST(CompanionNames, LongNamesThatDifferOnlyAtTheEndStayApart) {
  const std::string a = std::string(249, 'a') + "1.xml";
  const std::string b = std::string(249, 'a') + "2.xml";
  EXPECT_NE(TemporaryPrefix(a), TemporaryPrefix(b));
  EXPECT_NE(LockFileName(a), LockFileName(b));
  EXPECT_EQ(TemporaryPrefix(a), TemporaryPrefix(a));
  EXPECT_FALSE(IsTemporaryOf(b, TemporaryPrefix(a) + "Ab3dE9"));
  EXPECT_TRUE(IsTemporaryOf(a, TemporaryPrefix(a) + "Ab3dE9"));
}

TEST(CompanionNames, OnlyTheDocumentsOwnTemporariesAreTold) {
  struct {
    const char* entry;
    bool ours;
  } const kCases[] = {
      {".plan.xml.rallyplan-Ab3dE9", true},        {".plan.xml.rallyplan-000000", true},
      {".plan.xml.rallyplan-lock", false},         {".plan.xml.rallyplan-Ab3dE", false},
      {".plan.xml.rallyplan-Ab3dE90", false},      {".plan.xml.rallyplan-Ab3d.9", false},
      {".plan.xml.rallyplan-Ab3d\xC3\xA9", false}, {".plan.xml.Ab3dE9", false},
      {"plan.xml.rallyplan-Ab3dE9", false},        {".plan.xmlx.rallyplan-Ab3dE9", false},
      {".other.xml.rallyplan-Ab3dE9", false},      {"plan.xml", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.ours, IsTemporaryOf("plan.xml", c.entry)) << c.entry;
  }
}

TEST(CompanionNames, RecoveryFilesFitAndStayApart) {
  // document, tag, number: the name, or null where only its length matters
  struct {
    std::string base;
    const char* tag;
    int number;
    const char* name;
  } const kCases[] = {
      {"plan.xml", "", 1, "plan.xml.recovered"},
      {"plan.xml", "", 2, "plan.xml.recovered-2"},
      {"plan.xml", "55d325d7", 20, "plan.xml.55d325d7.recovered-20"},
      {std::string(245, 'a'), "", 1, nullptr},
      {std::string(245, 'a'), "55d325d7", 20, nullptr},
      {"x" + Repeat("\xC3\xA9", 124) + "y", "55d325d7", 20, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.base.size());
    const std::string name = RecoveryFileName(c.base, c.tag, c.number);
    EXPECT_LE(name.size(), 255u);
    if (c.name) {
      EXPECT_EQ(c.name, name);
    }
    EXPECT_TRUE(EndsOnWholeCharacter(name.substr(0, name.find('~'))));
    // Every number a name of its own, and the long names of two documents apart.
    EXPECT_NE(name, RecoveryFileName(c.base, c.tag, c.number + 1));
    EXPECT_NE(name, RecoveryFileName(c.base + "2", c.tag, c.number));
  }
  EXPECT_EQ(HashTag("/home/org/plan.xml"), HashTag("/home/org/plan.xml"));
  EXPECT_NE(HashTag("/home/org/plan.xml"), HashTag("/home/org/other/plan.xml"));
  EXPECT_EQ(8u, HashTag("/home/org/plan.xml").size());
}
