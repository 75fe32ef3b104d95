// Tests of where the answers of a run whose save failed are kept.
#include "document/recovery_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include "platform/utf16.h"
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr wchar_t kHome[] = L"USERPROFILE";
#else
constexpr char kHome[] = "HOME";
#endif

// Makes `folder` (UTF-8) the user's home folder while it lives.
class HomeFolder {
 public:
  explicit HomeFolder(const std::string& folder) {
#ifdef _WIN32
    const wchar_t* before = _wgetenv(kHome);
    had_ = before != nullptr;
    if (had_) before_ = before;
    _wputenv_s(kHome, Utf16(folder).c_str());
#else
    const char* before = getenv(kHome);
    had_ = before != nullptr;
    if (had_) before_ = before;
    setenv(kHome, folder.c_str(), 1);
#endif
  }
  ~HomeFolder() {
#ifdef _WIN32
    _wputenv_s(kHome, had_ ? before_.c_str() : L"");
#else
    if (had_) {
      setenv(kHome, before_.c_str(), 1);
    } else {
      unsetenv(kHome);
    }
#endif
  }

 private:
  bool had_ = false;
#ifdef _WIN32
  std::wstring before_;
#else
  std::string before_;
#endif
};

}  // namespace

TEST(RecoveryFile, KeptInAHomeFolderOfAnyName) {
  // A user's folder whose name no ANSI code page holds whole, as C:\Users\Łukasz
  // or a Cyrillic user name; the document's own folder is gone, so the answers
  // go to the home folder.
  const fs::path home =
      fs::temp_directory_path() /
      fs::u8path("rallyplan-\xC5\x81ukasz-\xD0\xA2\xD1\x80\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0-" +
                 std::to_string(std::random_device()()));
  ASSERT_TRUE(fs::create_directory(home));
  const std::string home_utf8 = home.u8string();
  {
    HomeFolder as_home(home_utf8);
    const std::string document = (home / "gone" / "plan.xml").u8string();
    std::string kept, err;
    ASSERT_TRUE(KeepRecoveryFile(document, "<event/>", &kept, &err)) << err;
    EXPECT_EQ(0u, kept.find(home_utf8)) << kept;
    EXPECT_TRUE(fs::exists(fs::u8path(kept))) << kept;
    EXPECT_EQ(std::vector<std::string>{kept}, FindRecoveryFiles(document));
  }
  fs::remove_all(home);
}
