// In-process figures for large events: load plus save alone, the load alone and
// the conformance check in it, and a whole wizard run with input ended at once,
// on the documents that bench/run writes.
//
// Usage: rallyplan_bench --documents=DIR --benchmark_out=FILE [other flags of
// Google Benchmark]; DIR holds event-N.xml for each size N. The figures go to
// FILE: standard output takes the wizard's dialogue, and is thrown away.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/prompt.h"
#include "document/event_file.h"
#include "document/xml_check.h"
#include "wizard/wizard.h"

namespace {

std::string g_documents = ".";

std::string Document(int checks) {
  return g_documents + "/event-" + std::to_string(checks) + ".xml";
}

void BM_LoadAndSave(benchmark::State& state) {
  const std::string name = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TiXmlDocument document(name);
    bool bom = false;
    LoadError error;
    std::string err;
    if (!LoadEventDocument(&document, &bom, &error)) err = LoadErrorText(error);
    if (!err.empty() || !SaveEventDocument(document, bom, &err)) {
      state.SkipWithError(err.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Load(benchmark::State& state) {
  const std::string name = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TiXmlDocument document(name);
    bool bom = false;
    LoadError error;
    if (!LoadEventDocument(&document, &bom, &error)) {
      state.SkipWithError(LoadErrorText(error).c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The libxml2 pass of the load on its own, over the bytes as the loader hands
// them to it: line ends already LF.
void BM_ConformanceCheck(benchmark::State& state) {
  std::ifstream in(Document(static_cast<int>(state.range(0))), std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  std::string bytes;
  for (char c : read.str()) {
    if (c != '\r') bytes += c;
  }
  for (auto _ : state) {
    XmlFault fault;
    if (!CheckWellFormed(bytes, &fault)) {
      state.SkipWithError(fault.message.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WizardInputEnded(benchmark::State& state) {
  const std::string name = Document(static_cast<int>(state.range(0)));
  FILE* no_input = fopen("/dev/null", "r");
  for (auto _ : state) {
    // A new console each time, its input not ended.
    StandardConsole console(no_input);
    UseConsole(&console);
    TiXmlDocument document(name);
    if (RunWizard(&document, 1776004665, false) != 0) {
      state.SkipWithError("the run failed");
      break;
    }
  }
  UseConsole(nullptr);
  fclose(no_input);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// bench/run takes the fastest of them.
constexpr int kRepetitions = 9;

void Sizes(benchmark::internal::Benchmark* b) {
  for (int checks : {10, 100, 1000, 10000}) b->Arg(checks);
  b->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
}

BENCHMARK(BM_LoadAndSave)->Apply(Sizes);
BENCHMARK(BM_Load)->Apply(Sizes);
BENCHMARK(BM_ConformanceCheck)->Apply(Sizes);
BENCHMARK(BM_WizardInputEnded)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (strncmp(argv[i], "--documents=", 12) == 0) g_documents = argv[i] + 12;
  }
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
