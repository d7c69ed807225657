// The completion-symbol build (ScintillaC4D::BuildSymbols) on a 10,000-line Python text against
// Python itself parsing and walking the same text with ast, in the same process and interpreter.
// BM_BuildSymbolsAgainstAst runs the build and both baselines in turn and reports
//   vs_one_walk   the build's time over one ast.parse and one NodeVisitor walk collecting both
//                 the class and the function names (goal: at most 1.5; the build does more: a
//                 syntax check that compiles the text, nine module listings, fresh modules,
//                 conversions, keyword sets);
//   vs_two_runs   the build's time over running each list on its own, as two separate scripts
//                 would: per list, the syntax check (a full compile) of the text, then one parse
//                 and one NodeVisitor walk.
// BM_BuildSymbolsManyNames does the same on a module of 100,000 small functions, in an order
// that is not sorted, and reports
//   beyond_parse_s  the build's seconds beyond Python's own work on that text, one syntax check
//                   (compile) and one ast.parse and walk (goal: under 1 s: the names are sorted
//                   and merged once, not inserted one at a time).
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "SciLexer.h"

#include "ScintillaImpl.h"
#include "host/world.h"

namespace {

constexpr int kLines = 10000;

// Real-looking Python: classes with methods and docstrings, nested functions, comprehensions,
// decorators and module-level code, varied by a counter; exactly kLines lines.
const std::string& Source() {
	static const std::string text = [] {
		std::string all;
		int lines = 0;
		for (int n = 0; lines + 26 <= kLines; ++n) {
			const std::string i = std::to_string(n);
			all += "class Shape" + i + "(object):\n"
				"    \"\"\"A shape with an area and a name.\"\"\"\n"
				"    sides = " + std::to_string(n % 7 + 3) + "\n"
				"\n"
				"    def __init__(self, name, size=1.0):\n"
				"        self.name = name\n"
				"        self.size = float(size)\n"
				"\n"
				"    @property\n"
				"    def area_" + i + "(self):\n"
				"        return self.size * self.size * self.sides / 4.0\n"
				"\n"
				"    def describe(self, verbose=False):\n"
				"        parts = [p.upper() for p in self.name.split('_') if p]\n"
				"        if verbose:\n"
				"            return '%s (%d sides)' % (' '.join(parts), self.sides)\n"
				"        return ' '.join(parts)\n"
				"\n"
				"def make_shapes_" + i + "(count, scale=2):\n"
				"    def scaled(k):\n"
				"        return k * scale\n"
				"    shapes = {k: Shape" + i + "('shape_%d' % k, scaled(k)) for k in range(count)}\n"
				"    total = sum(s.area_" + i + " for s in shapes.values())\n"
				"    return shapes, total\n"
				"\n"
				"RESULT_" + i + " = make_shapes_" + i + "(3)[1] if __name__ == '__main__' else None\n";
			lines += 26;
		}
		for (; lines < kLines; ++lines)
			all += "# padding\n";
		return all;
	}();
	return text;
}

// The baselines, run in a module of their own with the text bound to `expr`.
const char* const BASELINE_SCRIPT =
	"import ast\n"
	"class Collect(ast.NodeVisitor):\n"
	"    def __init__(self):\n"
	"        self.classes = []; self.functions = []\n"
	"    def visit_ClassDef(self, node):\n"
	"        self.classes.append(node.name); self.generic_visit(node)\n"
	"    def visit_FunctionDef(self, node):\n"
	"        self.functions.append(node.name); self.generic_visit(node)\n"
	"def one_walk():\n"
	"    c = Collect(); c.visit(ast.parse(expr))\n"
	"    return ' '.join(c.classes) + ' ' + ' '.join(c.functions)\n"
	"def checked_walk():\n"
	"    compile(expr, '<string>', 'exec', 0, True)\n"
	"    return one_walk()\n"
	"def two_runs():\n"
	"    compile(expr, '<string>', 'exec', 0, True); a = Collect(); a.visit(ast.parse(expr))\n"
	"    compile(expr, '<string>', 'exec', 0, True); b = Collect(); b.visit(ast.parse(expr))\n"
	"    return ' '.join(a.classes) + ' ' + ' '.join(b.functions)\n";

// 100,000 one-line functions whose names do not come in sorted order.
const std::string& ManyNamesSource() {
	static const std::string text = [] {
		std::string all;
		for (int i = 0; i < 100000; ++i) {
			const int n = (i * 7919) % 100000;
			all += "def fn_" + std::to_string(n) + "_" + std::to_string(n % 97) + "(): return " + std::to_string(i) + "\n";
		}
		return all;
	}();
	return text;
}

class Fixture {
public:
	explicit Fixture(const std::string& source) {
		host::SetConsoleEcho(false);
		m_editor.SetCodePage(SC_CP_UTF8);
		m_editor.SetLexer(SCLEX_PYTHON);
		m_editor.editor.m_language = 2;
		m_editor.SetText(source.c_str());
		m_baseline.CreateModule(String());
		m_baseline.Execute(String(BASELINE_SCRIPT));
		m_baseline.SetStringVariable(String("expr"), String(source.c_str()));
	}

	void Build(benchmark::State& state) {
		if (m_editor.editor.BuildSymbols(2) != 1 || !m_editor.editor.m_functionWords.Content())
			state.SkipWithError("the symbol build failed");
	}

	void Baseline(benchmark::State& state, const char* function) {
		const PythonGilState lock = PythonGilEnsure();
		GeData names;
		if (m_baseline.CallFunction(String(function), &names) != 0 || !names.GetString().Content())
			state.SkipWithError("the baseline failed");
		PythonGilRelease(lock);
	}

private:
	CScintillaImpl m_editor;
	PythonScript m_baseline;
};

Fixture& Shared() {
	static Fixture fixture(Source());
	return fixture;
}

void BM_BuildSymbols(benchmark::State& state) {
	for (auto _ : state)
		Shared().Build(state);
}
BENCHMARK(BM_BuildSymbols)->Unit(benchmark::kMillisecond);

void BM_AstOneWalk(benchmark::State& state) {
	for (auto _ : state)
		Shared().Baseline(state, "one_walk");
}
BENCHMARK(BM_AstOneWalk)->Unit(benchmark::kMillisecond);

void BM_AstTwoRuns(benchmark::State& state) {
	for (auto _ : state)
		Shared().Baseline(state, "two_runs");
}
BENCHMARK(BM_AstTwoRuns)->Unit(benchmark::kMillisecond);

// CPU time of this thread: the machine's other work does not count.
double CpuSeconds() {
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_BuildSymbolsAgainstAst(benchmark::State& state) {
	Fixture& fixture = Shared();
	double build = 0.0, one = 0.0, two = 0.0;
	for (auto _ : state) {
		const double start = CpuSeconds();
		fixture.Build(state);
		const double built = CpuSeconds();
		fixture.Baseline(state, "one_walk");
		const double walked = CpuSeconds();
		fixture.Baseline(state, "two_runs");
		build += built - start;
		one += walked - built;
		two += CpuSeconds() - walked;
	}
	state.counters["vs_one_walk"] = one > 0.0 ? build / one : 0.0;
	state.counters["vs_two_runs"] = two > 0.0 ? build / two : 0.0;
}
BENCHMARK(BM_BuildSymbolsAgainstAst)->Unit(benchmark::kMillisecond)->MinTime(5.0);

void BM_BuildSymbolsManyNames(benchmark::State& state) {
	static Fixture fixture(ManyNamesSource());
	double build = 0.0, one = 0.0;
	int64_t runs = 0;
	for (auto _ : state) {
		const double start = CpuSeconds();
		fixture.Build(state);
		const double built = CpuSeconds();
		fixture.Baseline(state, "checked_walk");
		build += built - start;
		one += CpuSeconds() - built;
		++runs;
	}
	state.counters["beyond_parse_s"] = runs > 0 ? (build - one) / static_cast<double>(runs) : 0.0;
}
BENCHMARK(BM_BuildSymbolsManyNames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
