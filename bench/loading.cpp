// Opening a large file.
//
// BM_LoadAgainstComponent loads a 5 MB text through the plugin as the host does (a description
// dialog whose string parameter uses the editor: SetData, the editor shows the text, one paint)
// and, in turn, through the editing component alone (SCI_SETTEXT, styling and folding the whole
// text with the component's stock lexer, one paint, no notification handling of the plugin's).
// "vs_component" is the plugin's time over the component's (goal: at most 1.5), for C++, Python
// and Text. BM_LoadTenTimesTheText loads 0.5 MB and 5 MB through the plugin; "ten_times" is the
// second time over the first (goal: at most 11).
// BM_SetTextGetText puts 10 MB into the editor and reads it back as the custom GUI does, against
// a plain copy of the same bytes plus a UTF-8 check; "vs_copy" (goal: at most 3). _Fill fills an
// empty editor (how a parameter's text is shown), _Replace replaces the text an editor shows
// (the component then also keeps both texts for undo). "component_vs_copy" is the component's
// own share for comparison: the same bytes appended to it and read back, without the plugin.
#include "../tests/editor_control/EditorHostFixture.h"
#include "../tests/lexers/LexerDifferential.h"

#include "host/description.h"
#include "host/gui.h"
#include "host/world.h"

#include "CodeEditC4D.h"
#include "LexerModule.h"
#include "Catalogue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

extern "C" Int32 c4d_main(Int32 action, void* p1, void* p2, void* p3);
extern Scintilla::LexerModule stock_lmCPP;
extern Scintilla::LexerModule stock_lmPython;

namespace {

constexpr Int32 EDITOR_GUI_ID = 1015694;
constexpr Int32 VIEW_WIDTH = 800;
constexpr Int32 VIEW_HEIGHT = 600;
constexpr size_t LARGE_TEXT = 5u << 20;

// The thread's processor time, so that other work on a shared machine does not tilt the ratios.
double ThreadSeconds() {
	timespec t{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
	return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The files of `folder` that `accept` takes, joined and repeated up to `size` bytes.
std::string TextFrom(const std::string& folder, const std::function<bool(const std::string&)>& accept, size_t size) {
	std::string joined;
	for (const std::string& file : differential::FilesIn(folder, accept)) {
		std::string content;
		if (differential::ReadFile(file, content))
			joined += content;
		if (joined.size() >= size)
			break;
	}
	if (joined.empty())
		return joined;
	std::string text;
	while (text.size() < size)
		text += joined;
	text.resize(size);
	// Whole lines only, so that no UTF-8 sequence is cut.
	text.resize(text.rfind('\n') + 1);
	return text;
}

bool EndsWith(const std::string& name, const char* suffix) {
	const size_t length = std::char_traits<char>::length(suffix);
	return name.size() >= length && name.compare(name.size() - length, length, suffix) == 0;
}

// The component's own sources.
const std::string& CppText() {
	static const std::string text = TextFrom(QUENZIL_SOURCE_DIR "/third_party/scintilla/src",
		[](const std::string& name) { return EndsWith(name, ".cxx") || EndsWith(name, ".h"); }, LARGE_TEXT);
	return text;
}

// The Python standard library's modules.
const std::string& PythonText() {
	static const std::string text = TextFrom("/usr/lib/python3.11",
		[](const std::string& name) { return EndsWith(name, ".py"); }, LARGE_TEXT);
	return text;
}

// A language as the plugin's settings name it and as the component alone runs it.
struct Language {
	const char* settingIndex;        // the 'lang' index: 0 Text, 1 C++, 3 Python
	Int32 parameterId;               // one per language: the host restores a parameter's view state
	const char* stockLexer;          // registered under this name; null for plain text
	const std::string& (*text)();
};

// The stock lexers under names of their own: the catalogue answers the program's lexers for
// "cpp" and "python".
void RegisterStockLexers() {
	static Scintilla::LexerModule cpp = stock_lmCPP;
	static Scintilla::LexerModule python = stock_lmPython;
	static bool registered = false;
	if (registered)
		return;
	cpp.languageName = "stockcpp";
	python.languageName = "stockpython";
	Scintilla::Catalogue::AddLexerModule(&cpp);
	Scintilla::Catalogue::AddLexerModule(&python);
	registered = true;
}

// The plugin loaded once for the whole run, as the host loads it.
void EnsurePlugin() {
	static bool loaded = false;
	if (loaded)
		return;
	host::SetConsoleEcho(false);
	loaded = host::LoadPlugin(c4d_main, host::DefaultPluginPath()) == 1;
	if (!loaded)
		std::fprintf(stderr, "bench_loading: the plugin did not load\n");
}

// The host hands the parameter's value over as a String it already holds.
double LoadThroughPlugin(const String& value, const Language& language) {
	EnsurePlugin();
	const double start = ThreadSeconds();
	host::DescriptionDialog dialog(EDITOR_GUI_ID, language.parameterId, {{"LANGUAGE", language.settingIndex}}, value);
	dialog.Open(DLG_TYPE_ASYNC, 0, -1, -1, VIEW_WIDTH, VIEW_HEIGHT);
	host::ResizeWindow(dialog, VIEW_WIDTH, VIEW_HEIGHT);
	host::Pump();
	const double elapsed = ThreadSeconds() - start;
	dialog.Close();
	host::Pump();
	return elapsed;
}

// The component with nothing of the plugin's on top: notifications go nowhere.
class BareComponent : public CScintillaImpl {
public:
	Int32 HandleNotification(const SCNotification& notification) override { return notification.nmhdr.code; }
};

double LoadComponentAlone(const std::string& text, const Language& language) {
	RegisterStockLexers();
	const double start = ThreadSeconds();
	auto dialog = std::make_unique<BasicEditorHostDialog<BareComponent>>();
	dialog->Open(DLG_TYPE_ASYNC, 0, -1, -1, VIEW_WIDTH, VIEW_HEIGHT);
	host::ResizeWindow(*dialog, VIEW_WIDTH, VIEW_HEIGHT);
	CScintillaImpl& editor = dialog->wrapper;
	if (language.stockLexer) {
		editor.SendEditorMessage(SCI_SETLEXERLANGUAGE, 0, reinterpret_cast<sptr_t>(language.stockLexer));
		editor.SendEditorMessage(SCI_SETSTYLEBITS, static_cast<uptr_t>(editor.SendEditorMessage(SCI_GETSTYLEBITSNEEDED, 0, 0)), 0);
		for (const char* property : {"fold", "fold.compact", "fold.comment", "fold.preprocessor"})
			editor.SetProperty(property, "1");
	}
	editor.SetText(text.c_str());
	editor.Colourise(0, -1);
	editor.GotoPos(editor.GetLength());
	host::Pump();
	const double elapsed = ThreadSeconds() - start;
	dialog->Close();
	host::Pump();
	return elapsed;
}

void LoadAgainstComponent(benchmark::State& state, const Language& language) {
	const std::string& text = language.text();
	if (text.empty()) {
		state.SkipWithError("no text to load");
		return;
	}
	const String value(text.c_str(), static_cast<Int32>(text.size()), STRINGENCODING_UTF8);
	// The first load of each side pays for fresh memory; later ones reuse it, as an editor that
	// stays open does.
	LoadThroughPlugin(value, language);
	LoadComponentAlone(text, language);
	double plugin = 0;
	double component = 0;
	bool pluginFirst = true;
	for (auto _ : state) {
		// Alternate the order, so that neither side always runs on a warm cache.
		if (pluginFirst) {
			plugin += LoadThroughPlugin(value, language);
			component += LoadComponentAlone(text, language);
		} else {
			component += LoadComponentAlone(text, language);
			plugin += LoadThroughPlugin(value, language);
		}
		pluginFirst = !pluginFirst;
	}
	state.counters["vs_component"] = component > 0 ? plugin / component : 0;
	state.counters["plugin_ms"] = 1000 * plugin / static_cast<double>(state.iterations());
	state.counters["component_ms"] = 1000 * component / static_cast<double>(state.iterations());
	state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}

const Language CPP{"1", 1001, "stockcpp", CppText};
const Language PYTHON{"3", 1002, "stockpython", PythonText};
const Language PLAIN_TEXT{"0", 1003, nullptr, CppText};

void BM_LoadAgainstComponent_Cpp(benchmark::State& state) { LoadAgainstComponent(state, CPP); }
void BM_LoadAgainstComponent_Python(benchmark::State& state) { LoadAgainstComponent(state, PYTHON); }
void BM_LoadAgainstComponent_Text(benchmark::State& state) { LoadAgainstComponent(state, PLAIN_TEXT); }

void LoadTenTimesTheText(benchmark::State& state, const Language& language) {
	const std::string& large = language.text();
	if (large.empty()) {
		state.SkipWithError("no text to load");
		return;
	}
	std::string small = large.substr(0, large.size() / 10);
	small.resize(small.rfind('\n') + 1);
	const String smallValue(small.c_str(), static_cast<Int32>(small.size()), STRINGENCODING_UTF8);
	const String largeValue(large.c_str(), static_cast<Int32>(large.size()), STRINGENCODING_UTF8);
	LoadThroughPlugin(largeValue, language);  // fresh memory, as above
	double smallTime = 0;
	double largeTime = 0;
	for (auto _ : state) {
		smallTime += LoadThroughPlugin(smallValue, language);
		largeTime += LoadThroughPlugin(largeValue, language);
	}
	state.counters["ten_times"] = smallTime > 0 ? largeTime / smallTime : 0;
}

void BM_LoadTenTimesTheText_Cpp(benchmark::State& state) { LoadTenTimesTheText(state, CPP); }
void BM_LoadTenTimesTheText_Python(benchmark::State& state) { LoadTenTimesTheText(state, PYTHON); }
void BM_LoadTenTimesTheText_Text(benchmark::State& state) { LoadTenTimesTheText(state, PLAIN_TEXT); }

// Ten megabytes with some two- and three-byte characters in every line; `last` ends the text,
// so that two texts differ only there.
std::string TenMegabytes(char last) {
	const std::string line = "int gr\xC3\xBC\xC3\x9F" "e = 42; // \xE2\x82\xAC and more text to fill the line\n";
	std::string all;
	while (all.size() < (10u << 20))
		all += line;
	all.back() = last;
	return all;
}

// Whether `bytes` is well-formed UTF-8: the check a plain copy is held against.
bool IsUtf8(const std::string& bytes) {
	const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
	const auto* end = p + bytes.size();
	while (p < end) {
		if (*p < 0x80) {
			++p;
			continue;
		}
		const int length = (*p >= 0xF0) ? 4 : (*p >= 0xE0) ? 3 : (*p >= 0xC2) ? 2 : 0;
		if (length == 0 || end - p < length)
			return false;
		for (int i = 1; i < length; ++i)
			if ((p[i] & 0xC0) != 0x80)
				return false;
		p += length;
	}
	return true;
}

class WidgetDialog : public GeDialog {
public:
	WidgetDialog() : edit(this, EDITOR_GUI_ID) { edit.ApplySettings(BaseContainer()); }
	Bool CreateLayout() override {
		AddUserArea(EDITOR_GUI_ID, BFH_SCALEFIT | BFV_SCALEFIT, 0, 0);
		AttachUserArea(edit.m_area, EDITOR_GUI_ID);
		edit.InitEditor();
		return true;
	}
	CodeEditC4D edit;
};

// Where the text goes.
enum class Road {
	Fill,     // an empty editor, filled without undo: how the custom GUI shows a parameter's text
	Replace,  // an editor that shows another text: the replaced and the new text go into the undo history
};

void SetTextGetText(benchmark::State& state, Road road) {
	// The editor ignores a text equal to the one it shows: each round sets the other one.
	const std::string texts[] = {TenMegabytes('\n'), TenMegabytes(';')};
	const String values[] = {
		String(texts[0].c_str(), static_cast<Int32>(texts[0].size()), STRINGENCODING_UTF8),
		String(texts[1].c_str(), static_cast<Int32>(texts[1].size()), STRINGENCODING_UTF8)};
	WidgetDialog dialog;
	dialog.Open(DLG_TYPE_ASYNC, 0, -1, -1, VIEW_WIDTH, VIEW_HEIGHT);
	host::Pump();
	CScintillaImpl& component = dialog.edit.m_scintilla;
	dialog.edit.SetText(values[1], false, true);  // fresh memory, as above
	dialog.edit.GetText();
	double editor = 0;
	double setting = 0;
	double copy = 0;
	double alone = 0;
	size_t round = 0;
	for (auto _ : state) {
		const std::string& text = texts[round % 2];
		const String& value = values[round % 2];
		++round;
		// Outside the time: emptied as a new editor is, or with the undo history of earlier rounds
		// forgotten, so that each round replaces one text, as a user would.
		if (road == Road::Fill) {
			component.SetUndoCollection(false);
			component.ClearAll();
			component.SetUndoCollection(true);
		}
		component.EmptyUndoBuffer();
		double start = ThreadSeconds();
		dialog.edit.SetText(value, false, true);
		const double set = ThreadSeconds();
		const String back = dialog.edit.GetText();
		editor += ThreadSeconds() - start;
		setting += set - start;
		if (back != value)
			state.SkipWithError("the text did not come back whole");

		start = ThreadSeconds();
		std::string copied(text);
		benchmark::DoNotOptimize(IsUtf8(copied));
		benchmark::DoNotOptimize(copied.data());
		copy += ThreadSeconds() - start;

		// The component's own share: the same text put in and read back by the component alone.
		if (road == Road::Fill) {
			component.SetUndoCollection(false);
			component.ClearAll();
		}
		start = ThreadSeconds();
		component.AppendText(static_cast<Int32>(text.size()), text.data());
		const char* inPlace = reinterpret_cast<const char*>(component.SendEditorMessage(SCI_GETCHARACTERPOINTER, 0, 0));
		std::string read(inPlace, text.size());
		benchmark::DoNotOptimize(read.data());
		alone += ThreadSeconds() - start;
		component.SetUndoCollection(true);
	}
	dialog.Close();
	host::Pump();
	const auto rounds = static_cast<double>(state.iterations());
	state.counters["vs_copy"] = copy > 0 ? editor / copy : 0;
	state.counters["editor_ms"] = 1000 * editor / rounds;
	state.counters["set_ms"] = 1000 * setting / rounds;
	state.counters["copy_ms"] = 1000 * copy / rounds;
	state.counters["component_ms"] = 1000 * alone / rounds;
	state.counters["component_vs_copy"] = copy > 0 ? alone / copy : 0;
}

void BM_SetTextGetText_Fill(benchmark::State& state) { SetTextGetText(state, Road::Fill); }
void BM_SetTextGetText_Replace(benchmark::State& state) { SetTextGetText(state, Road::Replace); }

}  // namespace

BENCHMARK(BM_LoadAgainstComponent_Cpp)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_LoadAgainstComponent_Python)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_LoadAgainstComponent_Text)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_LoadTenTimesTheText_Cpp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadTenTimesTheText_Python)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadTenTimesTheText_Text)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SetTextGetText_Fill)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_SetTextGetText_Replace)->Unit(benchmark::kMillisecond)->Iterations(4);

BENCHMARK_MAIN();
