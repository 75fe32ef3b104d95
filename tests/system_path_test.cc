// Tests of the usual form of a \\?\ path, which the viewer is handed.
#include "platform/system_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A path of the usual form `units` UTF-16 units long: C:\ and then `fill`,
// each a character of `unit` units, up to the length, then "x".
std::string DrivePath(size_t units, const std::string& fill = "a", size_t unit = 1) {
  std::string path = "C:\\";
  size_t length = path.size();
  while (length + unit < units) {
    path += fill;
    length += unit;
  }
  while (length < units) {
    path += "x";
    ++length;
  }
  return path;
}

TEST(UsualPath, DropsTheLongFormWhereTheUsualOneHolds) {
  const std::string longest = DrivePath(kMostUsualPath - 1);
  const std::string too_long = DrivePath(kMostUsualPath);
  // Characters beyond 16 bits, two units each, up to 259 units, and past 260.
  const std::string emoji = "\xF0\x9F\x8F\x8D";
  const std::string longest_emoji = DrivePath(kMostUsualPath - 1, emoji, 2);
  const std::string too_long_emoji = DrivePath(kMostUsualPath + 1, emoji, 2);
  const std::string share = "\\\\server\\share\\";
  const std::string unc_longest = share + std::string(kMostUsualPath - 1 - share.size(), 'a');
  const std::string unc_too_long = unc_longest + "a";
  ASSERT_EQ(kMostUsualPath - 1, longest.size());
  ASSERT_EQ(kMostUsualPath - 1, unc_longest.size());
  const struct {
    std::string path, usual;
  } kCases[] = {
      {"\\\\?\\C:\\events\\hill.html", "C:\\events\\hill.html"},
      {"\\\\?\\z:\\T\xC5\x99"
       "ebo\xC5\x88.html",
       "z:\\T\xC5\x99"
       "ebo\xC5\x88.html"},
      {"\\\\?\\UNC\\server\\share\\hill.html", "\\\\server\\share\\hill.html"},
      // At MAX_PATH with its ending zero, and one past it.
      {"\\\\?\\" + longest, longest},
      {"\\\\?\\" + too_long, "\\\\?\\" + too_long},
      {"\\\\?\\UNC\\" + unc_longest.substr(2), unc_longest},
      {"\\\\?\\UNC\\" + unc_too_long.substr(2), "\\\\?\\UNC\\" + unc_too_long.substr(2)},
      // Measured in UTF-16 units, not bytes or characters.
      {"\\\\?\\" + longest_emoji, longest_emoji},
      {"\\\\?\\" + too_long_emoji, "\\\\?\\" + too_long_emoji},
      {"\\\\?\\C:\\" + std::string(255, 'a') + "\xC3\xA9",
       "C:\\" + std::string(255, 'a') + "\xC3\xA9"},
      // No usual form: a volume by its name, a bare prefix; and paths already usual.
      {"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\hill.html",
       "\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\hill.html"},
      {"\\\\?\\", "\\\\?\\"},
      {"\\\\?\\C:", "\\\\?\\C:"},
      {"C:\\events\\hill.html", "C:\\events\\hill.html"},
      {"\\\\server\\share\\hill.html", "\\\\server\\share\\hill.html"},
      {"\\\\.\\NUL", "\\\\.\\NUL"},
      {"hill.html", "hill.html"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.usual, UsualPath(c.path)) << c.path;
}

}  // namespace
