// Tests of folders and names as the system writes them.
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include "platform/utf16.h"
#endif

namespace fs = std::filesystem;

namespace {

// Sets the environment variable `name` to `value` (UTF-8; empty: unset) while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const std::string& name, const std::string& value) : name_(name) {
#ifdef _WIN32
    const wchar_t* before = _wgetenv(Utf16(name).c_str());
    had_ = before != nullptr;
    if (had_) before_ = Utf8(before);
#else
    const char* before = getenv(name.c_str());
    had_ = before != nullptr;
    if (had_) before_ = before;
#endif
    Set(value);
  }
  ~ScopedVariable() { Set(had_ ? before_ : ""); }

 private:
  void Set(const std::string& value) {
#ifdef _WIN32
    _wputenv_s(Utf16(name_).c_str(), Utf16(value).c_str());
#else
    if (value.empty()) {
      unsetenv(name_.c_str());
    } else {
      setenv(name_.c_str(), value.c_str(), 1);
    }
#endif
  }

  std::string name_;
  bool had_ = false;
  std::string before_;
};

// A folder in no code page (Łukasz, Трасса), as a user's may be named.
const std::string kFolderOfAnyName =
    "C-\xC5\x81ukasz-\xD0\xA2\xD1\x80\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0";

}  // namespace

TEST(Folders, TheFolderPartAndANameInAFolder) {
  struct {
    const char* name;
    const char* folder;
  } const kParts[] = {
      {"plan.xml", ""},
      {"data/plan.xml", "data/"},
      {"/home/ann/plan.xml", "/home/ann/"},
      {"data/", "data/"},
#ifdef _WIN32
      {"data\\plan.xml", "data\\"},
      {"C:plan.xml", "C:"},
      {"C:\\Users\\ann/events\\plan.xml", "C:\\Users\\ann/events\\"},
#else
      // A backslash is a character of a file's name here.
      {"data\\plan.xml", ""},
#endif
  };
  for (const auto& c : kParts) EXPECT_EQ(c.folder, FolderPart(c.name)) << c.name;
  struct {
    const char* folder;
    const char* name;
  } const kJoined[] = {
      {"", "plan.xml"},           {"data/", "data/plan.xml"},
#ifdef _WIN32
      {"data", "data\\plan.xml"}, {"C:\\Users\\ann\\", "C:\\Users\\ann\\plan.xml"},
      {"C:", "C:plan.xml"},
#else
    {"data", "data/plan.xml"},
    {"data\\", "data\\/plan.xml"},
#endif
  };
  for (const auto& c : kJoined) EXPECT_EQ(c.name, InFolder(c.folder, "plan.xml")) << c.folder;
}

TEST(Folders, HomeAndTemporaryFoldersOfAnyName) {
#ifdef _WIN32
  const char* const kHome = "USERPROFILE";
  const char* const kTemporary[] = {"TEMP", "TMP"};
  const std::string kNoTemporary = "C:\\Windows\\Temp";
#else
  const char* const kHome = "HOME";
  const char* const kTemporary[] = {"TMPDIR"};
  const std::string kNoTemporary = "/tmp";
#endif
  {
    ScopedVariable home(kHome, kFolderOfAnyName);
    EXPECT_EQ(kFolderOfAnyName, HomeFolder());
  }
  {
    ScopedVariable home(kHome, "");
    EXPECT_EQ("", HomeFolder());
  }
  // Each variable in its turn, and the system's own folder when none is set.
  for (size_t set = 0; set <= std::size(kTemporary); ++set) {
    ScopedVariable first(kTemporary[0], set == 0 ? kFolderOfAnyName : "");
    ScopedVariable last(kTemporary[std::size(kTemporary) - 1],
                        set == std::size(kTemporary) - 1 ? kFolderOfAnyName : "");
    EXPECT_EQ(set < std::size(kTemporary) ? kFolderOfAnyName : kNoTemporary, TemporaryFolder())
        << set;
  }
}

TEST(Folders, AbsoluteNameOfANameInAnyFolder) {
  const fs::path folder =
      fs::temp_directory_path() /
      fs::u8path(kFolderOfAnyName + "-" + std::to_string(std::random_device()()));
  ASSERT_TRUE(fs::create_directory(folder));
  const fs::path real = fs::canonical(folder);
  const std::string name = (folder / "plan.xml").u8string();
  EXPECT_EQ((real / "plan.xml").u8string(), AbsoluteName(name));
  // A relative name is the current folder's.
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  EXPECT_EQ((real / "plan.xml").u8string(), AbsoluteName("plan.xml"));
  fs::current_path(before);
#ifndef _WIN32
  // The folder's links are followed, so two names of one folder give one name;
  // a folder that is not there leaves the name as it was.
  fs::create_directory_symlink(folder, folder.string() + "-link");
  EXPECT_EQ((real / "plan.xml").string(), AbsoluteName(folder.string() + "-link/plan.xml"));
  fs::remove(folder.string() + "-link");
  EXPECT_EQ("no-such-folder/plan.xml", AbsoluteName("no-such-folder/plan.xml"));
#endif
  fs::remove_all(folder);
}
