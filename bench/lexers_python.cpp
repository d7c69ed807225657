// Lexing throughput of the program's Python lexer against the editing component's stock Python
// lexer on the same text (Python standard library modules), colouring and folding the whole
// document with the editor's Python set-up. The stock module is compiled into this program
// under another name. BM_ProgramAgainstStock runs both in turn and reports "vs_stock", the
// program's CPU time per pass over the stock lexer's (goal: at most 1.0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

// The component's stock lexer, built here from the component's source under another name. Its
// functions are file-local; only the module record needs renaming. The program's lexer reaches
// the test document through virtual calls from another file; the stock one must not get its
// calls resolved and inlined just because the document class is visible here.
#pragma GCC push_options
#pragma GCC optimize("no-devirtualize", "no-devirtualize-speculatively")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define lmPython stockLmPython
#include "LexPython.cxx"
#undef lmPython
#pragma GCC diagnostic pop
#pragma GCC pop_options

#include "../tests/lexers/LexerDifferential.h"
#include "../tests/lexers/LexerTestDocument.h"

extern Scintilla::LexerModule lmPython;

namespace {

// About a megabyte of real Python: the standard library modules in name order.
const std::string &Corpus() {
  static const std::string text = [] {
    std::string all;
    for (const std::string &file : differential::FilesIn("/usr/lib/python3.11", [](const std::string &name) {
           return name.size() > 3 && name.compare(name.size() - 3, 3, ".py") == 0;
         })) {
      std::string content;
      if (differential::ReadFile(file, content))
        all += content;
      if (all.size() > (1u << 20))
        break;
    }
    return all;
  }();
  return text;
}

void Configure(Scintilla::ILexer *lexer) {
  lexer->PropertySet("fold", "1");
  lexer->PropertySet("fold.compact", "1");
  lexer->PropertySet("tab.timmy.whinge.level", "4");
  lexer->WordListSet(0, "and as assert break class continue def del elif else except finally for "
                        "from global if import in is lambda not or pass raise return try while "
                        "with yield False None True");
  lexer->WordListSet(1, "abs all any bool dict float int len list max min open print range str");
  lexer->WordListSet(2, "self");
  lexer->WordListSet(4, "object");
}

// CPU time of this thread: the ratio should not depend on what else the machine runs.
double ThreadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Colours and folds the whole corpus once with a configured lexer; returns the CPU seconds.
double LexOnce(benchmark::State &state, Scintilla::ILexer *lexer, const std::string &text) {
  state.PauseTiming();
  LexerTestDocument doc(text, 5);
  state.ResumeTiming();
  const double start = ThreadSeconds();
  doc.Colourise(lexer, 0);
  const double seconds = ThreadSeconds() - start;
  benchmark::DoNotOptimize(doc.Styles().data());
  return seconds;
}

struct ConfiguredLexer {
  explicit ConfiguredLexer(const Scintilla::LexerModule &module) : lexer(module.Create()) {
    Configure(lexer);
  }
  ~ConfiguredLexer() { lexer->Release(); }
  Scintilla::ILexer *lexer;
};

bool CorpusMissing(benchmark::State &state) {
  if (!Corpus().empty())
    return false;
  state.SkipWithError("no Python modules under /usr/lib/python3.11");
  return true;
}

void LexCorpus(benchmark::State &state, const Scintilla::LexerModule &module) {
  if (CorpusMissing(state))
    return;
  ConfiguredLexer configured(module);
  for (auto _ : state)
    LexOnce(state, configured.lexer, Corpus());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Corpus().size()));
}

void BM_StockPythonLexer(benchmark::State &state) { LexCorpus(state, stockLmPython); }

void BM_ProgramPythonLexer(benchmark::State &state) { LexCorpus(state, lmPython); }

// Both lexers in turn in every iteration, so that both see the same load on a shared machine.
void BM_ProgramAgainstStock(benchmark::State &state) {
  if (CorpusMissing(state))
    return;
  ConfiguredLexer stock(stockLmPython);
  ConfiguredLexer program(lmPython);
  double stockSeconds = 0;
  double programSeconds = 0;
  for (auto _ : state) {
    stockSeconds += LexOnce(state, stock.lexer, Corpus());
    programSeconds += LexOnce(state, program.lexer, Corpus());
  }
  const double passes = static_cast<double>(state.iterations());
  state.counters["stock_ms"] = stockSeconds * 1000 / passes;
  state.counters["program_ms"] = programSeconds * 1000 / passes;
  state.counters["vs_stock"] = programSeconds / stockSeconds;
}

} // namespace

BENCHMARK(BM_StockPythonLexer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramPythonLexer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramAgainstStock)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
