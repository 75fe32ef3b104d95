// Fuzz target: arbitrary bytes as an event document and a script of answers, run
// through the whole wizard. Every run must end, save, and leave a file that loads.
//
// Input: the document's bytes, a NUL byte, then the answers (one line each).
// Their sizes choose where the run begins (--check, --insert, --delete).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/prompt.h"
#include "document/event_file.h"
#include "wizard/replan.h"
#include "wizard/wizard.h"

namespace {

std::string g_folder;

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  FILE* f = fopen(name.c_str(), "wb");
  if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Memory-backed where there is such a folder: every run saves and syncs.
  char shm_folder[] = "/dev/shm/rallyplan-fuzz-XXXXXX";
  char tmp_folder[] = "/tmp/rallyplan-fuzz-XXXXXX";
  const char* folder = mkdtemp(shm_folder);
  if (!folder) folder = mkdtemp(tmp_folder);
  if (!folder) abort();
  g_folder = folder;
  setenv("TZ", "UTC", 1);
  // The dialogue is of no interest here, only what it does to the file; the
  // fuzzer reports on standard error.
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t split = 0;
  while (split < size && data[split] != 0) ++split;
  const std::string name = g_folder + "/event.xml";
  const std::string kept = name + ".unreadable";
  unlink(kept.c_str());
  WriteFile(name, data, split);

  const size_t answers_size = split < size ? size - split - 1 : 0;
  FILE* answers = tmpfile();
  if (!answers) abort();
  if (answers_size) fwrite(data + split + 1, 1, answers_size, answers);
  rewind(answers);
  StandardConsole console(answers);
  UseConsole(&console);

  // A run begun at a later check, chosen by the input's sizes, where the
  // document allows it.
  Replan replan;
  replan.kind = static_cast<Replan::Kind>(answers_size % 4);
  replan.number = 1 + static_cast<int>(split % 7);
  TiXmlDocument document(name);
  EarlierLoad earlier;
  std::string refused;
  if (!CheckReplanOfFile(&document, replan, &earlier.byte_order_mark, &earlier.file_bytes,
                         &refused)) {
    replan = Replan();
    document.Clear();
    earlier = EarlierLoad();
  }
  // 2026-04-12 14:37:45 UTC.
  if (RunWizard(&document, 1776004665, false, replan, &earlier) != 0) abort();
  UseConsole(nullptr);
  fclose(answers);

  TiXmlDocument saved(name);
  bool byte_order_mark;
  LoadError error;
  if (!LoadEventDocument(&saved, &byte_order_mark, &error)) abort();
  return 0;
}
