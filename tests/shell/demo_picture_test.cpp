// The demo's pictures of the bundled samples: the editor fills the parameter's width, shows
// the host's dark theme, and its keywords, comments and other styled runs are painted in
// their styles' colours.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ShellFixture.h"

#include "demo_options.h"
#include "demo_run.h"

namespace {

// A piece of sample text, named for failure messages, and the lexer style number that the editor
// must give its characters.
struct StyledRun {
	const char* what;
	int style;
};

// One sample file under tools/samples, with the runs that must each be found on its first screen
// and painted in their own colour.
struct Sample {
	const char* file;
	std::vector<StyledRun> runs;
};

// Google Test prints a failing parameter with this, so the report names the file instead of
// dumping the struct's bytes.
void PrintTo(const Sample& sample, std::ostream* out) {
	*out << sample.file;
}

// Each entry is one instance of the test. FindRun looks only at lines in view, so every listed
// style must occur on the sample's first screen.
const std::vector<Sample> SAMPLES = {
	{"sample.cpp", {{"comment", 2}, {"keyword", 5}, {"type", 16}, {"preprocessor", 9}, {"number", 4}}},
	{"sample.py", {{"comment", 1}, {"keyword", 5}, {"import", 19}, {"string", 3}, {"function name", 9}}},
	{"sample.re", {{"escape", 8}, {"group", 10}, {"quantifier", 3}, {"class", 5}}},
};

class DemoPictureTest : public PluginTest, public ::testing::WithParamInterface<Sample> {
protected:
	// The dialog is closed and Pump is called while the object still exists, and only then is it
	// released. If the test stopped before naming the picture, png is still empty and remove
	// simply fails.
	void TearDown() override {
		if (dialog) {
			dialog->Close();
			Pump();
		}
		dialog.reset();
		std::remove(png.c_str());
		PluginTest::TearDown();
	}
	std::unique_ptr<host::DescriptionDialog> dialog;
	std::string png;
};

// The first run of a style that lies on one line and in view.
bool FindRun(CScintillaImpl& editor, int style, Int32& start, Int32& end) {
	// The start of the first line past the screen. A negative answer, taken here to mean the
	// screen reaches past the last line, makes the scan run to the end of the text.
	const Int32 below = editor.PositionFromLine(editor.GetFirstVisibleLine() + editor.LinesOnScreen());
	const Int32 last = below < 0 ? editor.GetLength() : below;
	// start and end are outputs. end stops at a style change or a newline, so the run never spans
	// lines and end is one past its last character. For example, a style covering positions 0 to 2
	// gives start 0 and end 3.
	for (start = editor.PositionFromLine(editor.GetFirstVisibleLine()); start < last; ++start) {
		if (editor.GetStyleAt(start) != style)
			continue;
		for (end = start; end < editor.GetLength() && editor.GetStyleAt(end) == style && editor.GetCharAt(end) != '\n';)
			++end;
		return true;
	}
	return false;
}

TEST_P(DemoPictureTest, ShowsTheSampleColouredOnTheDarkTheme) {
	const Sample& sample = GetParam();
	png = std::string(QUENZIL_BINARY_DIR) + "/demo-picture-" + sample.file + ".png";
	demo::Options options;
	const std::string path = std::string(QUENZIL_SOURCE_DIR) + "/tools/samples/" + sample.file;
	// --line-numbers is given so that the number margin is part of the picture.
	ASSERT_EQ(demo::ParseArguments({"--line-numbers", path, png}, options), "");
	std::string content;
	ASSERT_TRUE(demo::ReadFile(options.file, content));
	dialog = std::make_unique<host::DescriptionDialog>(demo::EDITOR_GUI_ID, demo::PARAMETER_ID,
		demo::KeywordsFor(options), String(content.c_str()));
	ASSERT_TRUE(demo::ShowInDialog(*dialog, options));
	ASSERT_TRUE(host::WriteWindowPng(*dialog, png));
	EXPECT_TRUE(std::ifstream(png).good());

	// The checks below reach into the editor, so the dialog's GUI must be the editor's own type.
	auto* gui = dynamic_cast<iScintillaGui*>(dialog->Gui());
	ASSERT_NE(gui, nullptr);
	CodeEditC4D& edit = gui->m_edit;
	CScintillaImpl& editor = edit.m_scintilla;
	const host::Canvas& canvas = *host::WindowCanvas(*dialog);

	// The editor spans the window but for the scroll bar beside it, which is as tall as the editor.
	const host::Box area = host::AreaBox(edit.m_area);
	// The editor starts within 10 pixels of the left edge and ends within 40 of the window's
	// width. The scroll group lies to its right and covers at least its full height.
	EXPECT_LT(area.x, 10);
	EXPECT_GT(area.x + area.w, demo::WINDOW_WIDTH - 40);
	const host::Gadget* scrollGroup = host::FindGadget(*gui, IDC_SCINTILLA_SCROLLGROUP);
	ASSERT_NE(scrollGroup, nullptr);
	EXPECT_GE(scrollGroup->box.x, area.x + area.w);
	EXPECT_LE(scrollGroup->box.y, area.y);
	EXPECT_GE(scrollGroup->box.y + scrollGroup->box.h, area.y + area.h);

	// The theme's background behind the text, not the component's white default.
	const UInt32 background = HostColour(1101);
	EXPECT_EQ(static_cast<UInt32>(Send(editor, SCI_STYLEGETBACK, STYLE_DEFAULT)), background);
	const Int32 lineEnd = static_cast<Int32>(Send(editor, SCI_GETLINEENDPOSITION, 0));
	// The box starts at the cells at the end of the first line, moved 20 pixels right, and stops
	// 20 short of the editor's right edge. The bounds are inclusive: x 100 to 109 and y 0 to 15
	// must count 10 × 16 = 160 background pixels.
	CellBox blank = CellsOf(edit, lineEnd, lineEnd);
	blank.x1 += 20;
	blank.x2 = area.x + area.w - 20;
	EXPECT_EQ(PixelsNear(canvas, blank, background), (blank.x2 - blank.x1 + 1) * (blank.y2 - blank.y1 + 1));

	const UInt32 text = editor.StyleGetFore(STYLE_DEFAULT);
	for (const StyledRun& run : sample.runs) {
		Int32 start = 0, end = 0;
		ASSERT_TRUE(FindRun(editor, run.style, start, end)) << run.what;
		const UInt32 colour = editor.StyleGetFore(run.style);
		// A run painted in the default text colour could not be told apart from plain text.
		EXPECT_NE(colour, text) << run.what;
		const CellBox cells = CellsOf(edit, start, end);
		EXPECT_GT(PixelsInked(canvas, cells, colour, background), 0)
			<< run.what << " at " << start << " in colour " << std::hex << colour;
		for (const StyledRun& other : sample.runs) {
			const UInt32 otherColour = editor.StyleGetFore(other.style);
			// Runs that share this colour are skipped, since their pixels are the ones just
			// required.
			if (otherColour != colour) {
				EXPECT_EQ(PixelsInked(canvas, cells, otherColour, background), 0)
					<< run.what << " in " << other.what << " colour";
			}
		}
	}
}

// The demo's typed text goes through the editor into the parameter: Enter reports the edit.
TEST_F(ShellTest, TheDemosTypedTextReachesTheParameter) {
	demo::Options options;
	const std::string path = std::string(QUENZIL_SOURCE_DIR) + "/tools/samples/sample.cpp";
	ASSERT_EQ(demo::ParseArguments({"--type", "\nint added = 1;", path, "unused.png"}, options), "");
	std::string content;
	ASSERT_TRUE(demo::ReadFile(options.file, content));
	host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options),
		String(content.c_str()));
	ASSERT_TRUE(demo::ShowInDialog(dialog, options));
	// A non-empty Reports list is the dialog's record that the typed Enter reported the edit.
	EXPECT_FALSE(dialog.Reports().empty());
	const std::string value = dialog.Value().ToUtf8();
	EXPECT_NE(value.find("\nint added = 1;"), std::string::npos) << value;
	CloseParameter(dialog);
}

// The demo's picture is what a user sees: an open completion list lies over the editor, below
// the caret.
TEST_F(ShellTest, TheDemosPictureShowsTheOpenCompletionList) {
	demo::Options options;
	ASSERT_EQ(demo::ParseArguments({"--type", "\nwhi", "empty.py", "unused.png"}, options), "");
	host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options), String());
	ASSERT_TRUE(demo::ShowInDialog(dialog, options));
	iScintillaGui* gui = GuiOf(dialog);
	ASSERT_NE(gui, nullptr);
	ASSERT_TRUE(gui->m_edit.m_scintilla.AutoCActive());
	const GeDialog* popup = nullptr;
	// Any open window other than the dialog is taken as the list's pop-up. If there are several,
	// the last one listed wins.
	for (const GeDialog* window : host::OpenWindows())
		if (window != &dialog)
			popup = window;
	ASSERT_NE(popup, nullptr) << "the list's pop-up is open";

	host::Canvas seen;
	ASSERT_TRUE(host::WindowAsSeen(dialog, seen));
	const host::Canvas& editorOnly = *host::WindowCanvas(dialog);
	const host::Canvas& list = *host::WindowCanvas(*popup);
	const host::Box window = host::WindowBox(dialog), place = host::WindowBox(*popup);
	// The pop-up's offset inside the dialog's window, in the same coordinates as the seen canvas.
	const Int32 dx = place.x - window.x, dy = place.y - window.y;
	// Below the caret's line, inside the editor.
	const Int32 caretY = gui->m_edit.m_scintilla.PointYFromPosition(gui->m_edit.m_scintilla.GetCurrentPos());
	EXPECT_GT(dy, host::AreaBox(gui->m_edit.m_area).y + caretY);
	int listPixels = 0, changed = 0;
	for (Int32 y = 0; y < list.Height(); ++y)
		for (Int32 x = 0; x < list.Width(); ++x) {
			// List pixels past the window's right or bottom edge are not in the composed picture.
			// A list pixel that differs from the editor-only canvas proves the list is drawn over
			// the editor.
			if (dx + x >= seen.Width() || dy + y >= seen.Height())
				continue;
			++listPixels;
			EXPECT_EQ(seen.PixelAt(dx + x, dy + y), list.PixelAt(x, y)) << x << "," << y;
			if (editorOnly.PixelAt(dx + x, dy + y) != list.PixelAt(x, y))
				++changed;
			// The first mismatch ends the scan, so one bad row does not repeat thousands of
			// failures.
			if (HasFailure())
				return;
		}
	EXPECT_GT(listPixels, 0);
	EXPECT_GT(changed, 0) << "the list differs from the editor under it";
	CloseParameter(dialog);
}

// A key typed over the demo's selection acts as a user's would: "/" comments the selected lines,
// a bracket wraps, Enter keeps the indentation.
TEST_F(ShellTest, TheDemosSelectionMeetsTheTypingAids) {
	const std::string path = std::string(QUENZIL_SOURCE_DIR) + "/tools/samples/sample.cpp";
	std::string content;
	ASSERT_TRUE(demo::ReadFile(path, content));
	const size_t includes = content.find("#include <array>\n#include <cstddef>");
	ASSERT_NE(includes, std::string::npos);
	const std::string from = std::to_string(includes);
	// 35 is the length of the two include lines without the final newline (16 + 1 + 18), so the
	// selection covers exactly those lines.
	const std::string to = std::to_string(includes + 35);
	const struct {
		const char* typed;
		const char* expected;
	} cases[] = {
		{"/", "//#include <array>\n//#include <cstddef>"},
		{"(", "(#include <array>\n#include <cstddef>)"},
		{"\n", "\n\n"},
	};
	for (const auto& c : cases) {
		demo::Options options;
		ASSERT_EQ(demo::ParseArguments({"--select", from + ":" + to, "--type", c.typed, path, "unused.png"}, options), "");
		host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options),
			String(content.c_str()));
		ASSERT_TRUE(demo::ShowInDialog(dialog, options));
		const std::string value = dialog.Value().ToUtf8();
		// Only the span from the selection's start is compared. For Enter this is the new newline
		// followed by the one that ended the second line.
		EXPECT_EQ(value.substr(includes, std::string(c.expected).size()), c.expected) << c.typed;
		CloseParameter(dialog);
	}

	demo::Options options;
	// Each string lacks a part, has a part too many, or holds a non-number, a negative number or
	// one too large, so each must be refused with a message.
	for (const char* bad : {"1", "1:", ":2", "a:2", "1:2:3", "-1:2", "99999999999:1"})
		EXPECT_NE(demo::ParseArguments({"--select", bad, path, "unused.png"}, options), "") << bad;
}

INSTANTIATE_TEST_SUITE_P(Samples, DemoPictureTest, ::testing::ValuesIn(SAMPLES),
	[](const ::testing::TestParamInfo<Sample>& info) {
		// Test names may hold only letters, digits and underscores, so the dot becomes one:
		// "sample.cpp" gives "sample_cpp".
		std::string name = info.param.file;
		name[name.find('.')] = '_';
		return name;
	});

}  // namespace
