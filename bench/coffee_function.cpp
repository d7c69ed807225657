// Finding the function that COFFEE Execute calls (FindCoffeeFunction), on texts of 64 KB to
// 1 MB of several kinds, among them the ones a backtracking search spends its time on: long
// words, nested or unbalanced braces, many calls without a body. Per kind:
//   the fitted complexity over the sizes (goal: linear, "N");
//   vs_count_pass  the find's time over one pass that counts the "{" of the same bytes
//                  (goal: a small constant, the same at every size);
//   s_per_MB       the find's seconds per megabyte (goal: well under 0.5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "CoffeeFunctionFinder.h"

namespace {

// Repeats `piece` up to `size` bytes, then appends `tail`.
std::string Repeated(const std::string& piece, size_t size, const std::string& tail = std::string()) {
	std::string text;
	text.reserve(size + piece.size() + tail.size());
	while (text.size() < size)
		text += piece;
	return text + tail;
}

// Words, brackets, opening braces, quotes and comment marks in an order with no pattern to it;
// no body closes, so the find reads it all.
std::string Junk(size_t size) {
	static const char* const PIECES[] = {"f(a) ", "g(x, y)", " {", "(", ")", "x", "=", ";", "\n", "if (a) ",
		" 1 ", "word ", "b,c ", "'s'", "\"}\"", "/* c */", "// l\n", "h(a,b,c,d) "};
	std::string text;
	unsigned state = 12345;
	while (text.size() < size) {
		state = state * 1103515245u + 12345u;
		text += PIECES[(state >> 16) % (sizeof PIECES / sizeof PIECES[0])];
	}
	return text;
}

std::string Text(int kind, size_t size) {
	const std::string definition = "\nmain(doc) { return 5; }\n";
	switch (kind) {
	case 0:
		return Junk(size);
	case 1:
		return "// " + Repeated("w", size, definition);
	case 2:
		return Repeated("{", size);
	case 3:
		return Repeated("f(a) {", size);
	case 4:
		return Repeated("f(a) ", size, definition);
	case 5:
		return Repeated("}\"{'", size, definition);
	default:
		return "f() {\n  var s = 0;\n" + Repeated("  for (var i = 0; i < 3; i++) { s += i; }\n", size, "  return s;\n}\n");
	}
}

const char* const KIND_NAMES[] = {"junk", "comment_word", "open_braces", "unclosed_bodies", "calls", "quotes_and_braces",
	"loops_in_a_body"};

void FindFunction(benchmark::State& state, int kind) {
	const std::string text = Text(kind, static_cast<size_t>(state.range(0)));
	CoffeeFunctionHeader header;
	const auto findStart = std::chrono::steady_clock::now();
	for (auto _ : state)
		benchmark::DoNotOptimize(FindCoffeeFunction(text, header));
	const std::chrono::duration<double> finds = std::chrono::steady_clock::now() - findStart;
	const double find = finds.count() / static_cast<double>(state.iterations());

	// The baseline, timed here on the same bytes so that the ratio holds on any machine; long
	// enough that the clock's steps do not count.
	const auto start = std::chrono::steady_clock::now();
	std::chrono::duration<double> baseline{};
	int baselineRuns = 0;
	for (; baseline.count() < 0.05; ++baselineRuns) {
		benchmark::DoNotOptimize(text.data());
		benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '{'));
		baseline = std::chrono::steady_clock::now() - start;
	}

	state.SetComplexityN(static_cast<int64_t>(text.size()));
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
	state.counters["vs_count_pass"] = find / (baseline.count() / baselineRuns);
	state.counters["s_per_MB"] = find / (static_cast<double>(text.size()) / (1 << 20));
}

}  // namespace

int main(int argc, char** argv) {
	// One family per kind, so that each kind's sizes get a complexity of their own.
	for (int kind = 0; kind < static_cast<int>(sizeof KIND_NAMES / sizeof KIND_NAMES[0]); ++kind)
		benchmark::RegisterBenchmark((std::string("FindFunction/") + KIND_NAMES[kind]).c_str(), FindFunction, kind)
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
