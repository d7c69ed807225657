// The demo program as a user meets it: its help, the reasons it gives for a file it cannot
// read, whole files (binary ones too), the font warning, typed text, the line shown at the
// top and the printed style runs.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "SciLexer.h"

#include "demo_options.h"
#include "demo_run.h"

namespace {

std::string TempPath(const std::string& name) {
	return std::string(QUENZIL_BINARY_DIR) + "/demo-program-" + name;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
	std::ofstream(path, std::ios::binary) << bytes;
}

struct DemoRun {
	int status = -1;
	std::string out;
	std::string err;
};

// Runs the demo program with `args`; standard error goes through a file.
DemoRun RunDemo(const std::vector<std::string>& args, const std::string& environment = "") {
	// ctest runs the tests of this program side by side: one file per process.
	const std::string errPath = TempPath("stderr-" + std::to_string(getpid()) + ".txt");
	// A demo that does not end is ended, and reports status 124, instead of holding the suite.
	std::string command = environment + " timeout 120 " + std::string(QUENZIL_BINARY_DIR) + "/tools/quenzil-demo";
	for (const std::string& arg : args)
		command += " '" + arg + "'";
	command += " 2>'" + errPath + "'";
	DemoRun run;
	if (FILE* pipe = popen(command.c_str(), "r")) {
		char buffer[4096];
		size_t n;
		while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
			run.out.append(buffer, n);
		const int status = pclose(pipe);
		run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}
	std::ostringstream err;
	err << std::ifstream(errPath).rdbuf();
	run.err = err.str();
	std::remove(errPath.c_str());
	return run;
}

bool Contains(const std::string& text, const std::string& part) {
	return text.find(part) != std::string::npos;
}

TEST(DemoProgram, HelpListsEveryOptionOfTheUsageLine) {
	for (const char* flag : {"--help", "-h"}) {
		demo::Options options;
		EXPECT_EQ(demo::ParseArguments({"--wrap", flag}, options), "") << flag;
		EXPECT_TRUE(options.help) << flag;
	}
	const std::string help = demo::HelpText();
	const std::string usage = demo::USAGE;
	for (size_t at = usage.find("[-"); at != std::string::npos; at = usage.find("[-", at + 1)) {
		const size_t end = usage.find_first_of(" |]", at);
		const std::string option = usage.substr(at + 1, end - at - 1);
		EXPECT_TRUE(Contains(help, "\n  " + option) || Contains(help, ", " + option + "\n") ||
			Contains(help, ", " + option + ","))
			<< option << " is in the usage line but HelpText() does not say what it does";
	}
	for (const std::string& language : demo::LanguageNames())
		EXPECT_TRUE(Contains(help, language)) << language;

	const DemoRun run = RunDemo({"--help"});
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.out, help);
	EXPECT_EQ(run.err, "");
}

TEST(DemoProgram, LineAndStylesOptions) {
	struct Case {
		std::vector<std::string> args;
		std::string problem;
		int line;
	};
	const Case cases[] = {
		{{"--line", "12", "f", "o.png"}, "", 12},
		{{"--line", "1", "f", "o.png"}, "", 1},
		{{"--line", "0", "f", "o.png"}, "bad line '0' (a whole number from 1)", 0},
		{{"--line", "-3", "f", "o.png"}, "bad line '-3' (a whole number from 1)", 0},
		{{"--line", "4x", "f", "o.png"}, "bad line '4x' (a whole number from 1)", 0},
		{{"--line", "99999999999", "f", "o.png"}, "bad line '99999999999' (a whole number from 1)", 0},
		{{"f", "o.png", "--line"}, "option --line needs a value", 0},
	};
	for (const Case& c : cases) {
		demo::Options options;
		EXPECT_EQ(demo::ParseArguments(c.args, options), c.problem) << c.args[1];
		if (c.problem.empty()) {
			EXPECT_TRUE(options.lineGiven);
			EXPECT_EQ(options.line, c.line);
		}
	}
	demo::Options options;
	ASSERT_EQ(demo::ParseArguments({"--styles", "f", "o.png"}, options), "");
	EXPECT_TRUE(options.styles);
	EXPECT_FALSE(options.lineGiven);
}

class DemoFiles : public ::testing::Test {
protected:
	void TearDown() override {
		for (const std::string& path : paths)
			std::remove(path.c_str());
	}
	std::string File(const std::string& name, const std::string& bytes) {
		paths.push_back(TempPath(name));
		WriteBytes(paths.back(), bytes);
		return paths.back();
	}
	std::vector<std::string> paths;
};

TEST_F(DemoFiles, ReadFailuresSayWhy) {
	const std::string fifo = TempPath("fifo");
	std::remove(fifo.c_str());
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	paths.push_back(fifo);
	const struct {
		std::string path;
		std::string reason;
	} cases[] = {
		{TempPath("missing.cpp"), "No such file or directory"},
		{QUENZIL_BINARY_DIR, "it is a directory"},
		{fifo, "it is not a regular file"},
		{File("plain.txt", "x") + "/below", "Not a directory"},
		// Opens, but its read fails: procfs answers an I/O error for the unmapped first page.
		{"/proc/self/mem", "Input/output error"},
	};
	for (const auto& c : cases) {
		std::string content;
		std::string reason;
		EXPECT_FALSE(demo::ReadFile(c.path, content, &reason)) << c.path;
		EXPECT_EQ(reason, c.reason) << c.path;
		const DemoRun run = RunDemo({c.path, TempPath("unused.png")});
		EXPECT_EQ(run.status, 2) << c.path;
		EXPECT_TRUE(Contains(run.err, "cannot read file '" + c.path + "': " + c.reason)) << run.err;
	}
}

// A zero byte no longer ends the text: the whole file reaches the editor and the demo says
// that the file is binary.
TEST_F(DemoFiles, BinaryFilesLoadWholeWithANotice) {
	const std::string bytes("ab\0cd\xff\n\0tail", 12);
	const std::string path = File("binary.bin", bytes);
	std::string content;
	ASSERT_TRUE(demo::ReadFile(path, content));
	EXPECT_EQ(content, bytes);
	EXPECT_TRUE(demo::LooksBinary(content));
	EXPECT_FALSE(demo::LooksBinary("plain text\n\xc3\xa9"));
	const String text = demo::TextOf(content);
	ASSERT_EQ(text.GetLength(), 12);
	EXPECT_EQ(text[2], 0u);
	EXPECT_EQ(text[5], 0xFFFDu);
	EXPECT_EQ(text[11], static_cast<Utf32Char>('l'));

	const std::string png = TempPath("binary.png");
	paths.push_back(png);
	const DemoRun run = RunDemo({"--print-value", path, png});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_TRUE(Contains(run.err, "'" + path + "' looks binary (it holds zero bytes); all 12 bytes are loaded"))
		<< run.err;
	const std::string shown = std::string("value:\nab\0cd", 12) + "\xef\xbf\xbd" + std::string("\n\0tail\n", 7);
	EXPECT_TRUE(Contains(run.out, shown)) << run.out;

	const DemoRun text_run = RunDemo({File("text.cpp", "int a;\n"), png});
	EXPECT_EQ(text_run.status, 0);
	EXPECT_EQ(text_run.err, "");
	EXPECT_FALSE(Contains(text_run.out, "value:")) << "the value is printed only when asked";
}

// The interpreter's end would wait for the hour-long thread: after a grace period the process
// ends and names the thread.
TEST_F(DemoFiles, AThreadTheScriptLeftRunningDoesNotHoldTheEnd) {
	const std::string script = File("thread-" + std::to_string(getpid()) + ".py",
		"import threading, time\ndef f():\n    threading.Thread(target=time.sleep, args=(3600,), name='sleeper').start()\n"
		"    return 1\n");
	const std::string png = TempPath("thread-" + std::to_string(getpid()) + ".png");
	paths.push_back(png);
	// What the thread still holds cannot be freed at the end: no leak check (sanitizer builds).
	const DemoRun run = RunDemo({"--run", script, png}, "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"");
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_TRUE(Contains(run.out, "result= < 1 >")) << run.out;
	EXPECT_TRUE(Contains(run.err, "Python: threads still running at the end, not waited for: sleeper\n")) << run.err;
}

// A picture that would land on the file to show is refused before anything runs, whatever path
// or link names the file, and the file keeps its bytes; a picture elsewhere is written.
TEST_F(DemoFiles, APictureIsNeverWrittenOverTheFileShown) {
	const std::string bytes = "int main() { return 0; }\n";
	const std::string source = File("same.cpp", bytes);
	const std::string dialogNamed = File("same-out-dialog.png", bytes);
	const std::string link = TempPath("same-link.png");
	const std::string hardLink = TempPath("same-hard.png");
	paths.insert(paths.end(), {link, hardLink});
	std::remove(link.c_str());
	std::remove(hardLink.c_str());
	ASSERT_EQ(symlink(source.c_str(), link.c_str()), 0);
	ASSERT_EQ(::link(source.c_str(), hardLink.c_str()), 0);
	const std::string folder = QUENZIL_BINARY_DIR;
	const std::string out = TempPath("same-out.png");
	paths.push_back(out);
	const struct {
		const char* name;
		std::vector<std::string> args;
		std::string file;  // the file shown, which must keep its bytes
		std::string picture;  // the picture refused, or empty when the run may go on
	} cases[] = {
		{"the same path", {source, source}, source, source},
		{"another path", {source, folder + "/./" + "demo-program-same.cpp"}, source,
			folder + "/./" + "demo-program-same.cpp"},
		{"a symbolic link", {source, link}, source, link},
		{"the link shown", {link, source}, link, source},
		{"a hard link", {source, hardLink}, source, hardLink},
		{"the find dialog's picture", {"--dialog", "find", dialogNamed, TempPath("same-out.png")}, dialogNamed,
			dialogNamed},
		{"Find from the menu", {"--menu", "Find", dialogNamed, TempPath("same-out.png")}, dialogNamed, dialogNamed},
		{"no dialog opens", {"--menu", "Select All", dialogNamed, out}, dialogNamed, ""},
		{"another file", {source, out}, source, ""},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const DemoRun run = RunDemo(c.args);
		std::ostringstream kept;
		kept << std::ifstream(c.file, std::ios::binary).rdbuf();
		EXPECT_EQ(kept.str(), bytes);
		if (c.picture.empty()) {
			EXPECT_EQ(run.status, 0) << run.err;
			continue;
		}
		EXPECT_EQ(run.status, 2);
		EXPECT_TRUE(Contains(run.err, "quenzil-demo: the picture '" + c.picture +
			"' would be written over the file to show, '" + c.file + "': choose another OUT.png")) << run.err;
		EXPECT_EQ(run.out, "");
	}
	struct stat info {};
	EXPECT_EQ(lstat(link.c_str(), &info), 0);
	EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link is still a link";
}

TEST_F(DemoFiles, UnknownFontsAreReported) {
	EXPECT_TRUE(demo::FontIsInstalled("DejaVu Sans Mono"));
	EXPECT_TRUE(demo::FontIsInstalled("DejaVuSansMono"));
	EXPECT_FALSE(demo::FontIsInstalled("No Such Font"));
	EXPECT_FALSE(demo::FontIsInstalled(""));

	const std::string source = File("font.cpp", "int a;\n");
	const std::string png = TempPath("font.png");
	paths.push_back(png);
	const DemoRun unknown = RunDemo({"--font", "No Such Font", source, png});
	EXPECT_EQ(unknown.status, 0);
	EXPECT_TRUE(Contains(unknown.err, "no installed font is called 'No Such Font'")) << unknown.err;
	const DemoRun known = RunDemo({"--font", "DejaVu Sans Mono", source, png});
	EXPECT_EQ(known.status, 0);
	EXPECT_EQ(known.err, "");
}

class DemoView : public ShellTest {
protected:
	// Shows `text` as the demo does with the given options (and placeholder file names).
	std::unique_ptr<host::DescriptionDialog> Show(std::vector<std::string> args, const std::string& text) {
		args.push_back("shown.cpp");
		args.push_back("unused.png");
		demo::Options options;
		EXPECT_EQ(demo::ParseArguments(args, options), "");
		auto dialog = std::make_unique<host::DescriptionDialog>(demo::EDITOR_GUI_ID, demo::PARAMETER_ID,
			demo::KeywordsFor(options), demo::TextOf(text));
		EXPECT_TRUE(demo::ShowInDialog(*dialog, options));
		return dialog;
	}
	static CScintillaImpl& EditorOf(host::DescriptionDialog& dialog) {
		return GuiOf(dialog)->m_edit.m_scintilla;
	}
};

// Invalid bytes are one U+FFFD each and the bytes after them are typed; CR LF is one Enter.
TEST_F(DemoView, TypedTextKeepsEveryCharacter) {
	const struct {
		std::string typed;
		std::string value;
	} cases[] = {
		{"a\r\nb", "xa\nb"},
		{"a\rb\nc", "xa\nb\nc"},
		{"\xff" "ab", "x\xef\xbf\xbd" "ab"},
		{"\xc3" "ab", "x\xef\xbf\xbd" "ab"},
		{"\xc3\xa9t\xe2\x82\xac", "x\xc3\xa9t\xe2\x82\xac"},
	};
	for (const auto& c : cases) {
		auto dialog = Show({"--language", "text", "--type", c.typed}, "x");
		EXPECT_EQ(dialog->Value().ToUtf8(), c.value) << c.typed;
		CloseParameter(*dialog);
	}
}

// A --select position inside a UTF-8 character moves to the character's start, so that what is
// typed over the selection never splits a character.
TEST_F(DemoView, SelectionsKeepWholeCharacters) {
	const struct {
		std::string select;
		std::string value;
	} cases[] = {
		{"1:3", "(\xc3\xa9" "a)b\xe2\x82\xac\n"},
		{"3:1", "(\xc3\xa9" "a)b\xe2\x82\xac\n"},
		{"2:5", "\xc3\xa9(ab)\xe2\x82\xac\n"},
		{"0:6", "(\xc3\xa9" "ab)\xe2\x82\xac\n"},
		{"5:7", "\xc3\xa9" "ab(\xe2\x82\xac)\n"},
	};
	for (const auto& c : cases) {
		auto dialog = Show({"--language", "text", "--select", c.select, "--type", "("}, "\xc3\xa9" "ab\xe2\x82\xac\n");
		EXPECT_EQ(dialog->Value().ToUtf8(), c.value) << c.select;
		CloseParameter(*dialog);
	}
}

TEST_F(DemoView, LineOptionShowsThatLineAtTheTop) {
	std::string text;
	for (int i = 1; i <= 300; i++)
		text += "line " + std::to_string(i) + "\n";
	struct Case {
		std::vector<std::string> args;
		Int32 firstVisible;  // -1: at the end
	};
	const Case cases[] = {{{}, -1}, {{"--line", "1"}, 0}, {{"--line", "120"}, 119}, {{"--line", "100000"}, -1}};
	for (const Case& c : cases) {
		auto dialog = Show(c.args, text);
		CScintillaImpl& editor = EditorOf(*dialog);
		const Int32 first = editor.GetFirstVisibleLine();
		if (c.firstVisible >= 0) {
			EXPECT_EQ(first, c.firstVisible);
			EXPECT_EQ(editor.LineFromPosition(editor.GetCurrentPos()), c.firstVisible);
		} else {
			// The end in view: the last line is on screen.
			EXPECT_GE(first + editor.LinesOnScreen(), editor.GetLineCount() - 1);
			EXPECT_GT(first, 200);
		}
		CloseParameter(*dialog);
	}
}

TEST_F(DemoView, StylesPrintEachLinesRuns) {
	auto dialog = Show({"--language", "cpp"}, "int a1;\n// note\n\n#if 0\nx\n#endif\n");
	std::ostringstream out;
	ASSERT_TRUE(demo::PrintStyles(*dialog, out));
	EXPECT_EQ(out.str(),
		"styles:\n"
		"  1: 16\u00d73 0\u00d71 11\u00d72 10\u00d71\n"
		"  2: 2\u00d77\n"
		"  3:\n"
		"  4: 9\u00d75\n"
		"  5: 75\u00d71\n"
		"  6: 9\u00d76\n"
		"  7:\n");
	CloseParameter(*dialog);
}

// The styles printed are the editor's own: text styled already is shown as it is held (here
// the first lines restyled through the editor, as an edit may leave them), and only the text
// after the end of the styled text is styled first.
TEST_F(DemoView, StylesShowWhatTheEditorHolds) {
	std::string text;
	for (int i = 0; i < 30; i++)
		text += "int a1;\n";
	auto dialog = Show({"--language", "cpp"}, text);
	CScintillaImpl& editor = EditorOf(*dialog);
	constexpr Int32 heldLines = 10;
	editor.SendEditorMessage(SCI_STARTSTYLING, 0, 0x7F);
	for (Int32 line = 0; line < heldLines; line++) {
		editor.SendEditorMessage(SCI_SETSTYLING, 7, SCE_C_NUMBER);
		editor.SendEditorMessage(SCI_SETSTYLING, 1, SCE_C_DEFAULT);
	}
	ASSERT_EQ(editor.SendEditorMessage(SCI_GETENDSTYLED, 0, 0), editor.PositionFromLine(heldLines));

	std::ostringstream out;
	ASSERT_TRUE(demo::PrintStyles(*dialog, out));
	const std::string lexed = ": 16\u00d73 0\u00d71 11\u00d72 10\u00d71\n";
	std::string expected = "styles:\n";
	for (int line = 1; line <= 30; line++)
		expected += "  " + std::to_string(line) + (line <= heldLines ? ": 4\u00d77\n" : lexed);
	expected += "  31:\n";
	EXPECT_EQ(out.str(), expected);
	EXPECT_EQ(editor.SendEditorMessage(SCI_GETENDSTYLED, 0, 0), editor.GetLength());
	CloseParameter(*dialog);
}

}  // namespace
