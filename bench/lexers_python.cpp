// Lexing throughput of the program's Python lexer against the editing component's stock Python
// lexer on the same text (Python standard library modules), colouring and folding the whole
// document with the editor's Python set-up. The stock module is compiled into this program
// under another name; "vs_stock" is the program's time per pass over the stock lexer's time
// (goal: at most 1.0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

// The component's stock lexer, built here from the component's source under another name. Its
// functions are file-local; only the module record needs renaming.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define lmPython stockLmPython
#include "LexPython.cxx"
#undef lmPython
#pragma GCC diagnostic pop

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

double stockSecondsPerPass = 0;

// Colours and folds the whole corpus once per iteration; returns seconds per pass.
double LexCorpus(benchmark::State &state, const Scintilla::LexerModule &module) {
  const std::string &text = Corpus();
  if (text.empty()) {
    state.SkipWithError("no Python modules under /usr/lib/python3.11");
    return 0;
  }
  Scintilla::ILexer *lexer = module.Create();
  Configure(lexer);
  double seconds = 0;
  int64_t passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LexerTestDocument doc(text, 5);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    doc.Colourise(lexer, 0);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    passes++;
    benchmark::DoNotOptimize(doc.Styles().data());
  }
  lexer->Release();
  state.SetBytesProcessed(passes * static_cast<int64_t>(text.size()));
  return passes ? seconds / passes : 0;
}

void BM_StockPythonLexer(benchmark::State &state) {
  stockSecondsPerPass = LexCorpus(state, stockLmPython);
}

void BM_ProgramPythonLexer(benchmark::State &state) {
  const double seconds = LexCorpus(state, lmPython);
  if (stockSecondsPerPass > 0)
    state.counters["vs_stock"] = seconds / stockSecondsPerPass;
}

} // namespace

// The baseline runs first so that the program's run can report its ratio.
BENCHMARK(BM_StockPythonLexer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramPythonLexer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
