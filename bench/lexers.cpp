// Lexing throughput of the program's C/C++ lexer against the editing component's stock one on
// the same text (the C++ standard library headers, and arithmetic dense with divisions), with
// the editor's C++ settings. The "Ratio" benchmarks time both in every iteration and report
// program time / stock time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>

#include "LexCPP.h"
#include "LexerTestDocument.h"

extern Scintilla::LexerModule stock_lmCPP;

namespace {

// The headers under /usr/include/c++/12/bits joined into one text.
const std::string &Text() {
	static const std::string text = [] {
		std::string joined;
		const std::string folder = "/usr/include/c++/12/bits";
		if (DIR *dir = opendir(folder.c_str())) {
			while (const dirent *entry = readdir(dir)) {
				const std::string name = entry->d_name;
				if (name.size() < 3 || name.substr(name.size() - 2) != ".h")
					continue;
				std::ifstream in(folder + "/" + name, std::ios::binary);
				std::ostringstream content;
				content << in.rdbuf();
				joined += content.str();
			}
			closedir(dir);
		}
		return joined;
	}();
	return text;
}

// Numeric code where nearly every operator is '/', the character whose reading (division or
// regular expression) looks back past what came before it; about the size of the headers.
const std::string &DivisionText() {
	static const std::string text = [] {
		std::string lines;
		for (int i = 0; lines.size() < 3500000; i++) {
			const std::string n = std::to_string(i);
			lines += "\tratio" + n + " = (width / height) / (scale" + n + " / 2.5) + total / count / " + n +
				"; // per unit\n";
			lines += "\tmean" + n + " = sum[" + n + "] / samples + (a / b) / (c / d); /* halves */ x /= y / 2;\n";
		}
		return "void Divide() {\n" + lines + "}\n";
	}();
	return text;
}

// Lexes and folds the whole text once with a fresh lexer from `module`.
void LexOnce(const Scintilla::LexerModule &module, LexerTestDocument &doc) {
	Scintilla::ILexer *lexer = module.Create();
	for (const char *property : {"fold", "fold.compact", "fold.comment", "fold.preprocessor"})
		lexer->PropertySet(property, "1");
	lexer->WordListSet(0, "int char void return if else for while class struct template typename namespace");
	lexer->WordListSet(2, "false FALSE");
	doc.Colourise(lexer, 0);
	lexer->Release();
}

void LexerThroughput(benchmark::State &state, const Scintilla::LexerModule &module) {
	LexerTestDocument doc(Text());
	for (auto _ : state) {
		LexOnce(module, doc);
		benchmark::DoNotOptimize(doc.Styles().data());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Text().size()));
}

void BM_ProgramLexer(benchmark::State &state) {
	LexerThroughput(state, lmCPP);
}

void BM_StockLexer(benchmark::State &state) {
	LexerThroughput(state, stock_lmCPP);
}

// Times both lexers on `text` in every iteration and reports program time / stock time.
void RatioOn(benchmark::State &state, const std::string &text) {
	LexerTestDocument doc(text);
	double program = 0;
	double stock = 0;
	bool programFirst = true;
	auto timed = [&doc](const Scintilla::LexerModule &module) {
		const auto start = std::chrono::steady_clock::now();
		LexOnce(module, doc);
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	};
	for (auto _ : state) {
		// Alternate the order, so that neither side always runs on a warm cache.
		if (programFirst) {
			program += timed(lmCPP);
			stock += timed(stock_lmCPP);
		} else {
			stock += timed(stock_lmCPP);
			program += timed(lmCPP);
		}
		programFirst = !programFirst;
	}
	state.counters["Ratio"] = stock > 0 ? program / stock : 0;
	state.counters["Bytes"] = static_cast<double>(text.size());
}

void BM_Ratio(benchmark::State &state) {
	RatioOn(state, Text());
}

void BM_DivisionRatio(benchmark::State &state) {
	RatioOn(state, DivisionText());
}

// Long "#if" conditions: a sum of `terms` ones, or one value inside `terms` nested brackets.
std::string LongConditions(int terms) {
	std::string sum = "#if 1";
	for (int i = 1; i < terms; i++)
		sum += "+1";
	return sum + "\nint a;\n#endif\n#if " + std::string(terms, '(') + "1" + std::string(terms, ')') +
		"\nint b;\n#endif\n";
}

double TimeLexing(const Scintilla::LexerModule &module, const std::string &text) {
	LexerTestDocument doc(text);
	const auto start = std::chrono::steady_clock::now();
	LexOnce(module, doc);
	benchmark::DoNotOptimize(doc.Styles().data());
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Evaluation must grow linearly with a condition's length: "Scaling" is the time for conditions
// four times as long divided by four times the time for the short ones (about 1 when linear,
// about 4 when quadratic). "Ratio" holds deeply nested brackets against the stock lexer.
void BM_LongConditions(benchmark::State &state) {
	const std::string shortText = LongConditions(20000);
	const std::string longText = LongConditions(80000);
	const std::string bracketsOnly = "#if " + std::string(20000, '(') + "1" + std::string(20000, ')') + "\n#endif\n";
	double shortTime = 0;
	double longTime = 0;
	double program = 0;
	double stock = 0;
	for (auto _ : state) {
		shortTime += TimeLexing(lmCPP, shortText);
		longTime += TimeLexing(lmCPP, longText);
		program += TimeLexing(lmCPP, bracketsOnly);
		stock += TimeLexing(stock_lmCPP, bracketsOnly);
	}
	state.counters["Scaling"] = shortTime > 0 ? longTime / (4 * shortTime) : 0;
	state.counters["Ratio"] = stock > 0 ? program / stock : 0;
}

}  // namespace

BENCHMARK(BM_ProgramLexer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockLexer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DivisionRatio)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LongConditions)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
