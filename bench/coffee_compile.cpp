// Compiling COFFEE source with the stand-in's engine (Coffee::CompileCode: the front end's
// split into definitions, then Duktape compiling each), on texts of 64 KB to 1 MB of tiny
// definitions, all on one line or one on each line. Per kind:
//   the fitted complexity over the sizes (goal: linear, "N");
//   s_per_MB  seconds per megabyte (goal: under 1 for a megabyte on one line or on many).
#include <benchmark/benchmark.h>

#include <string>

#include "c4d.h"
#include "host/world.h"

namespace {

std::string Text(bool oneLine, size_t size) {
	const std::string piece = oneLine ? "a(){}" : "a(){}\n";
	std::string text;
	text.reserve(size + piece.size());
	while (text.size() + piece.size() <= size)
		text += piece;
	return text;
}

void Compile(benchmark::State& state, bool oneLine) {
	host::ResetWorld();
	host::SetConsoleEcho(false);
	const std::string text = Text(oneLine, static_cast<size_t>(state.range(0)));
	const String source(text.c_str());
	for (auto _ : state) {
		Coffee* engine = Coffee::Alloc();
		if (!engine || !engine->CompileCode(source)) {
			state.SkipWithError("the source did not compile");
			Coffee::Free(engine);
			break;
		}
		state.PauseTiming();
		Coffee::Free(engine);
		state.ResumeTiming();
	}
	state.SetComplexityN(static_cast<int64_t>(text.size()));
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
	state.counters["s_per_MB"] = benchmark::Counter(static_cast<double>(text.size()) / (1 << 20),
		benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
	for (const bool oneLine : {true, false})
		benchmark::RegisterBenchmark(oneLine ? "CompileCode/one_line" : "CompileCode/line_each", Compile, oneLine)
			->RangeMultiplier(4)
			->Range(1 << 16, 1 << 20)
			->Unit(benchmark::kMillisecond)
			->UseRealTime()
			->Complexity(benchmark::oN);
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
