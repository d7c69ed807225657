// The completion-symbol build (ScintillaC4D::BuildSymbols) on a 10,000-line Python text against
// Python itself parsing and walking the same text with ast, in the same process and interpreter.
// BM_BuildSymbolsAgainstAst runs the build and both baselines in turn and reports
//   vs_one_walk   the build's time over one ast.parse and one NodeVisitor walk collecting both
//                 the class and the function names (goal: at most 1.5);
//   vs_two_walks  the build's time over the work its fixed symbol script does, one parse and
//                 one walk per list.
#include <benchmark/benchmark.h>

#include <chrono>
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
	"def two_walks():\n"
	"    a = Collect(); a.visit(ast.parse(expr))\n"
	"    b = Collect(); b.visit(ast.parse(expr))\n"
	"    return ' '.join(a.classes) + ' ' + ' '.join(b.functions)\n";

class Fixture {
public:
	Fixture() {
		host::SetConsoleEcho(false);
		m_editor.SetCodePage(SC_CP_UTF8);
		m_editor.SetLexer(SCLEX_PYTHON);
		m_editor.editor.m_language = 2;
		m_editor.SetText(Source().c_str());
		m_baseline.CreateModule(String());
		m_baseline.Execute(String(BASELINE_SCRIPT));
		m_baseline.SetStringVariable(String("expr"), String(Source().c_str()));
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
	static Fixture fixture;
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

void BM_AstTwoWalks(benchmark::State& state) {
	for (auto _ : state)
		Shared().Baseline(state, "two_walks");
}
BENCHMARK(BM_AstTwoWalks)->Unit(benchmark::kMillisecond);

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_BuildSymbolsAgainstAst(benchmark::State& state) {
	Fixture& fixture = Shared();
	double build = 0.0, one = 0.0, two = 0.0;
	for (auto _ : state) {
		auto start = std::chrono::steady_clock::now();
		fixture.Build(state);
		auto end = std::chrono::steady_clock::now();
		build += Seconds(end - start);
		start = end;
		fixture.Baseline(state, "one_walk");
		end = std::chrono::steady_clock::now();
		one += Seconds(end - start);
		start = end;
		fixture.Baseline(state, "two_walks");
		two += Seconds(std::chrono::steady_clock::now() - start);
	}
	state.counters["vs_one_walk"] = one > 0.0 ? build / one : 0.0;
	state.counters["vs_two_walks"] = two > 0.0 ? build / two : 0.0;
}
BENCHMARK(BM_BuildSymbolsAgainstAst)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
