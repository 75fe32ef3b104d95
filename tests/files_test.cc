// Tests of the file operations that keep the event document safe.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "platform/companion_names.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

// Tries the copying, clean-up, link and lock functions on real files in a folder made for one
// test. A test lays out files with Path and Write, calls the function, then checks its result, its
// out-parameters and what is left in the folder. SetUp makes folder_ and TearDown removes it with
// everything in it, so entries need no clean-up of their own. Locks do: a DocumentLock that was
// taken is given back with UnlockDocument.
class FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("rallyplan-files-" + std::to_string(std::random_device()()));
    // create_directory returns false for a folder that already exists, so a name met twice fails
    // here and the test body does not run on foreign files.
    ASSERT_TRUE(fs::create_directory(folder_));
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& entry) { return (folder_ / entry).string(); }
  void Write(const std::string& entry, const std::string& bytes) {
    // Binary mode keeps CR LF as it is on Windows. The unnamed stream closes at the end of the
    // statement, so the bytes are in the file before the next call.
    std::ofstream(Path(entry), std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, just as an empty file does; use fs::exists where the
  // difference matters.
  std::string Read(const std::string& entry) {
    std::ifstream in(Path(entry), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  fs::path folder_;
};

// Bytes a text editor would never write: every byte value, and text stored in
// the document (accents, Š, Cyrillic, NBSP, €).
const std::string kBytes = [] {
  std::string bytes = "voil\xC3\xA0 \xC3\xA9 \xC5\xA0 \xD0\xA0\xC2\xA0\xE2\x82\xAC\r\n";
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}();

TEST_F(FilesTest, ReadWholeFileReadsNoMoreThanItsBound) {
  Write("ten", "0123456789");
  for (const uint64_t most : {9, 10, 11}) {
    std::string bytes;
    EXPECT_EQ(most >= 10, ReadWholeFile(Path("ten"), &bytes, most)) << most;
  }
#ifndef _WIN32
  // A file that says it is empty, as a growing one said before it grew: the
  // read stops one byte past the bound.
  std::string bytes;
  EXPECT_FALSE(ReadWholeFile("/proc/self/status", &bytes, 10));
  EXPECT_EQ(11u, bytes.size());
#endif
}

TEST_F(FilesTest, AppendToFileAddsTheBytesOrNothing) {
  Write("a.csv", "check,number,time\n");
  std::string err;
  ASSERT_TRUE(AppendToFile(Path("a.csv"), "1,7,10:31\n", &err)) << err;
  ASSERT_TRUE(AppendToFile(Path("a.csv"), "1,8,\n", &err)) << err;
  EXPECT_EQ("check,number,time\n1,7,10:31\n1,8,\n", Read("a.csv"));
  // A file that is not there is not made.
  EXPECT_FALSE(AppendToFile(Path("none.csv"), "1,7,10:31\n", &err));
  EXPECT_FALSE(fs::exists(Path("none.csv")));
#ifndef _WIN32
  // A disk that takes only part of the bytes (here a limit on the file's size):
  // the part written is taken back, never a line cut short.
  struct rlimit before;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &before));
  const struct rlimit limit = {Read("a.csv").size() + 4, before.rlim_max};
  signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
  err.clear();
  const bool appended = AppendToFile(Path("a.csv"), "1,9,10:40\n", &err);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(appended);
  EXPECT_FALSE(err.empty());
  EXPECT_EQ("check,number,time\n1,7,10:31\n1,8,\n", Read("a.csv"));
#endif
}

TEST_F(FilesTest, CopyToNewFileNeverWritesOverAnEarlierCopy) {
  Write("plan.xml", kBytes);
  // what is at the copy's name before, what the call returns, is the name taken
  struct {
    const char* earlier;  // null: nothing there
    bool copied;
  } const kCases[] = {{nullptr, true}, {"an earlier kept copy", false}, {"", false}};
  for (const auto& c : kCases) {
    // Clears the copy of the case before, so that the case with null really starts with nothing at
    // that name.
    fs::remove(Path("plan.xml.unreadable"));
    if (c.earlier) Write("plan.xml.unreadable", c.earlier);
    bool taken = !c.copied;
    std::string err;
    EXPECT_EQ(c.copied, CopyToNewFile(Path("plan.xml"), Path("plan.xml.unreadable"), &taken, &err))
        << err;
    EXPECT_EQ(!c.copied, taken);
    // An empty file counts as an earlier copy too: it must still be empty, not filled with the
    // document's bytes.
    EXPECT_EQ(c.earlier ? c.earlier : kBytes, Read("plan.xml.unreadable"));
  }
  EXPECT_EQ(kBytes, Read("plan.xml"));
}

TEST_F(FilesTest, CopyToNewFileOfAMissingFileMakesNothing) {
  // Starts as true, so that the false expected below must come from the call: a missing source is
  // an error, not a name already taken.
  bool taken = true;
  std::string err;
  EXPECT_FALSE(CopyToNewFile(Path("missing.xml"), Path("copy.xml"), &taken, &err));
  EXPECT_FALSE(taken);
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(fs::exists(Path("copy.xml")));
}

TEST_F(FilesTest, RemoveFileTakesANameInAnyLanguage) {
  // Made and looked at through the platform's own calls, which take UTF-8.
  for (const std::string entry :
       {"plan.xml.recovered", "M\xC3\xBCller.xml.recovered",
        "T\xC5\x99"
        "ebo\xC5\x88.xml.recovered",
        "\xD0\xA2\xD1\x80\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0.xml.recovered"}) {
    const std::string name = folder_.string() + "/" + entry;
    bool taken = false;
    std::string err;
    ASSERT_TRUE(WriteNewFile(name, kBytes, &taken, &err)) << err;
    EXPECT_TRUE(RemoveFile(name)) << entry;
    EXPECT_FALSE(FileExists(name)) << entry;
    EXPECT_FALSE(RemoveFile(name)) << "nothing left to remove: " << entry;
  }
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(FilesTest, LeftoversOfThisDocumentOnlyAreRemoved) {
  // A long name too, whose temporaries carry a shortened name.
  const std::string kDocuments[] = {
      "plan.xml",
#ifndef _WIN32  // the test's own file calls keep within MAX_PATH there
      std::string(250, 'p'),
#endif
  };
  for (const std::string& document : kDocuments) {
    SCOPED_TRACE(document.size());
    // The second document starts from an empty folder, otherwise the files kept on purpose in the
    // first pass would still be there.
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    Write(document, "<event/>");
    // What counts as ours is the document's prefix and six more characters. The others miss that
    // by a longer document name, by one character too few, or by being the lock file.
    const std::string ours = TemporaryPrefix(document) + "Ab3dE9";
    const std::string others[] = {TemporaryPrefix(document + "x") + "Ab3dE9",
                                  TemporaryPrefix(document) + "Ab3dE", LockFileName(document)};
    Write(ours, "half a save");
    for (const std::string& other : others) Write(other, "not ours");
    // This name has the prefix and six characters as well, but it is a folder; the count of 1
    // below shows that it is not taken for a temporary file.
    fs::create_directory(Path(TemporaryPrefix(document) + "folder"));
    EXPECT_EQ(1, RemoveLeftoverTemporaries(Path(document)));
    EXPECT_FALSE(fs::exists(Path(ours)));
    for (const std::string& other : others) EXPECT_TRUE(fs::exists(Path(other))) << other;
    EXPECT_EQ("<event/>", Read(document));
  }
}

TEST_F(FilesTest, OneRunAtATimeHoldsTheLock) {
  DocumentLock first, second;
  bool held = false;
  std::string err;
  ASSERT_TRUE(LockDocument(Path("plan.xml"), &first, &held, &err)) << err;
  EXPECT_FALSE(LockDocument(Path("plan.xml"), &second, &held, &err));
  EXPECT_TRUE(held);
  UnlockDocument(&first);
  EXPECT_TRUE(fs::is_empty(folder_)) << "the lock file is removed";
  ASSERT_TRUE(LockDocument(Path("plan.xml"), &second, &held, &err)) << err;
  EXPECT_FALSE(held);
  // Another document in the same folder has a lock of its own.
  DocumentLock other;
  EXPECT_TRUE(LockDocument(Path("other.xml"), &other, &held, &err)) << err;
  UnlockDocument(&other);
  UnlockDocument(&second);
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(FilesTest, SameFileKnowsTwoNamesOfOneFileFromTwoEqualFiles) {
  Write("plan.xml", "<event/>");
  Write("copy.xml", "<event/>");
  fs::create_directory(Path("data"));
  fs::create_hard_link(Path("plan.xml"), Path("second-name.xml"));
  struct {
    std::string a, b;
    bool same;
  } const kCases[] = {
      {Path("plan.xml"), Path("plan.xml"), true},
      {Path("plan.xml"), Path("data/../plan.xml"), true},
      {Path("plan.xml"), Path("second-name.xml"), true},
      {Path("data"), Path("data"), true},
      {Path("plan.xml"), Path("copy.xml"), false},
      {Path("plan.xml"), Path("data"), false},
      {Path("plan.xml"), Path("missing.xml"), false},
      {Path("missing.xml"), Path("missing.xml"), false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.same, SameFile(c.a, c.b)) << c.a << " and " << c.b;
    EXPECT_EQ(c.same, SameFile(c.b, c.a)) << c.b << " and " << c.a;
  }
}

TEST_F(FilesTest, InputAtOutputFindsTheInputAnOutputWouldWriteOver) {
  Write("plan.xml", "<event/>");
  Write("roster.csv", "number,name,grade\n");
  Write("copy.csv", "number,name,grade\n");
  fs::create_directory(Path("data"));
  fs::create_hard_link(Path("roster.csv"), Path("second-name.csv"));
  const std::vector<std::string> inputs = {Path("plan.xml"), "", Path("roster.csv")};
  struct {
    std::string output;
    int input;  // the index in `inputs`, or -1 for none
  } const kCases[] = {
      {Path("plan.xml"), 0},
      {Path("roster.csv"), 2},
      {Path("data/../roster.csv"), 2},
      {Path("second-name.csv"), 2},
      {Path("copy.csv"), -1},
      {Path("plan.html"), -1},
      {Path("data"), -1},
      {"", -1},
  };
  for (const auto& c : kCases) {
    const std::string* input = InputAtOutput(c.output, inputs);
    EXPECT_EQ(c.input < 0 ? nullptr : &inputs[c.input], input) << c.output;
  }
  // A name that is no file yet is the input only by that very name.
  EXPECT_EQ(nullptr, InputAtOutput(Path("new.csv"), {Path("roster.csv")}));
  const std::vector<std::string> missing = {Path("new.csv")};
  EXPECT_EQ(&missing[0], InputAtOutput(Path("new.csv"), missing));
}

TEST_F(FilesTest, FileExistsForWhateverANameLeadsTo) {
  Write("plan.xml", "<event/>");
  Write("empty.xml", "");
  fs::create_directory(Path("data"));
  EXPECT_TRUE(FileExists(Path("plan.xml")));
  EXPECT_TRUE(FileExists(Path("empty.xml")));
  EXPECT_TRUE(FileExists(Path("data")));
  EXPECT_FALSE(FileExists(Path("missing.xml")));
  EXPECT_FALSE(FileExists(Path("missing/plan.xml")));
  EXPECT_FALSE(FileExists(""));
#ifndef _WIN32
  // A link counts by what it leads to: one that leads nowhere names no file.
  fs::create_symlink("plan.xml", Path("link.xml"));
  fs::create_symlink("missing.xml", Path("dangling.xml"));
  EXPECT_TRUE(FileExists(Path("link.xml")));
  EXPECT_FALSE(FileExists(Path("dangling.xml")));
  EXPECT_TRUE(SameFile(Path("link.xml"), Path("plan.xml")));
  EXPECT_FALSE(SameFile(Path("dangling.xml"), Path("missing.xml")));
#endif
}

#ifndef _WIN32
TEST_F(FilesTest, LinksAreFollowedToTheFileTheyLeadTo) {
  fs::create_directory(Path("data"));
  fs::create_symlink("data/hop.xml", Path("plan.xml"));
  fs::create_symlink("../real.xml", Path("data/hop.xml"));
  fs::create_symlink("loop-b", Path("loop-a"));
  fs::create_symlink("loop-a", Path("loop-b"));
  struct {
    std::string name;
    std::string target;  // empty: refused
  } const kCases[] = {
      {Path("plan.xml"), Path("data/../real.xml")},
      {Path("data/hop.xml"), Path("data/../real.xml")},
      {Path("real.xml"), Path("real.xml")},
      {Path("loop-a"), ""},
  };
  for (const auto& c : kCases) {
    std::string target, err;
    EXPECT_EQ(!c.target.empty(), ResolveLinks(c.name, &target, &err)) << c.name;
    if (!c.target.empty()) {
      EXPECT_EQ(c.target, target);
    }
  }
  // The lock is the target's, whichever link names it.
  DocumentLock lock, through_link;
  bool held = false;
  std::string err;
  ASSERT_TRUE(LockDocument(Path("real.xml"), &lock, &held, &err)) << err;
  EXPECT_FALSE(LockDocument(Path("plan.xml"), &through_link, &held, &err));
  EXPECT_TRUE(held);
  UnlockDocument(&lock);
}
#endif

#ifdef _WIN32
TEST_F(FilesTest, EveryFormOfOneNameMeetsTheSameLock) {
  // Windows' other names for the file: what the system drops from the end of a
  // name, another case, the other separator, the \\?\ form, a short name.
  Write("event plan long.xml", "<event/>");
  const std::string full = Path("event plan long.xml");
  std::string forward = full;
  for (char& c : forward) {
    if (c == '\\') c = '/';
  }
  wchar_t short_name[1024];
  const std::wstring wide_full = fs::path(full).wstring();
  const DWORD n = GetShortPathNameW(wide_full.c_str(), short_name, 1024);
  const std::string kForms[] = {
      full + ".",
      full + " ",
      full + ". .",
      Path("EVENT PLAN LONG.XML"),
      forward,
      "\\\\?\\" + full,
      n > 0 && n < 1024 ? fs::path(short_name).string() : full,
  };
  DocumentLock lock;
  bool held = false;
  std::string err;
  ASSERT_TRUE(LockDocument(full, &lock, &held, &err)) << err;
  for (const std::string& form : kForms) {
    DocumentLock second;
    EXPECT_FALSE(LockDocument(form, &second, &held, &err)) << form;
    EXPECT_TRUE(held) << form;
    if (!held) UnlockDocument(&second);
  }
  UnlockDocument(&lock);
  for (const std::string& form : kForms) {
    DocumentLock again;
    EXPECT_TRUE(LockDocument(form, &again, &held, &err)) << form << ": " << err;
    UnlockDocument(&again);
  }
}
#endif
