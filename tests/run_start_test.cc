// Tests of the start of a run: a document loaded before the run's lock is the one
// edited only while the file still holds what that load read.
#include "wizard/run_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "test_support.h"
#include "wizard/replan.h"

namespace {

constexpr char kEvent[] =
    "<event><checks><check><open>8:00</open></check>"
    "<check><distance>20</distance><average>40</average></check></checks></event>";

class RunStartTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("rallyplan-test-" + std::to_string(std::random_device()()));
    ASSERT_TRUE(std::filesystem::create_directory(folder_));
    name_ = (folder_ / "event.xml").string();
    Write(kEvent);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Write(const std::string& bytes) { std::ofstream(name_, std::ios::binary) << bytes; }
  // Returns the text of the first check's distance after the start, as the document holds it.
  static TiXmlText* Distance(TiXmlDocument* document) {
    return TiXmlHandle(document)
        .FirstChild("event")
        .FirstChild("checks")
        .Child("check", 1)
        .FirstChild("distance")
        .FirstChild()
        .ToText();
  }

  std::filesystem::path folder_;
  std::string name_;
};

TEST_F(RunStartTest, DocumentLoadedBeforeTheLockIsKeptWhileTheFileIsUnchanged) {
  ScriptedConsole console;
  Replan replan;
  replan.kind = Replan::kCheck;
  replan.number = 1;
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "file saved by another run meanwhile" : "file unchanged");
    TiXmlDocument document(name_);
    bool byte_order_mark = false;
    std::string read, err;
    ASSERT_TRUE(CheckReplanOfFile(&document, replan, &byte_order_mark, &read, &err)) << err;
    EXPECT_FALSE(read.empty());
    // A mark in memory shows whether LoadOrBegin read the file again.
    Distance(&document)->SetValue("marked");
    const std::string saved =
        std::string(kEvent).replace(std::string(kEvent).find(">20<") + 1, 2, "35");
    if (changed) Write(saved);
    ASSERT_TRUE(LoadOrBegin(&document, &byte_order_mark, &read));
    EXPECT_EQ(changed ? "35" : "marked", Distance(&document)->ValueStr());
    Write(kEvent);
  }
}

TEST_F(RunStartTest, RunFromTheStartLoadsNothingBeforeTheLock) {
  TiXmlDocument document(name_);
  bool byte_order_mark = false;
  std::string read = "left over", err;
  EXPECT_TRUE(CheckReplanOfFile(&document, Replan(), &byte_order_mark, &read, &err));
  EXPECT_EQ("", read);
  EXPECT_EQ(nullptr, document.FirstChild());
}

}  // namespace
