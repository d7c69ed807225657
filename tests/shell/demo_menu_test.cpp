// The demo's context-menu picks: the menu opens by a right-click in the editor, the item is
// picked by its label, and the report shows the menu, the pick and the choosers it opened.
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"

#include "demo_options.h"
#include "demo_run.h"
#include "SciLexer.h"
#include "SearchReplaceDialog.h"

namespace {

class DemoMenuTest : public ShellTest {
protected:
	// Runs the demo's picks on `text` shown as C++ (unless --language says otherwise); answers
	// the report.
	std::string Run(std::vector<std::string> args, const std::string& text, bool expectPicked = true) {
		demo::Options options;
		args.push_back("unused.cpp");
		args.push_back("unused.png");
		EXPECT_EQ(demo::ParseArguments(args, options), "");
		dialog = std::make_unique<host::DescriptionDialog>(demo::EDITOR_GUI_ID, demo::PARAMETER_ID,
			demo::KeywordsFor(options), String(text.c_str()));
		EXPECT_TRUE(demo::ShowInDialog(*dialog, options));
		std::ostringstream report;
		EXPECT_EQ(demo::RunMenuPicks(*dialog, options, report, DialogPng()), expectPicked);
		return report.str();
	}

	// One file per test: CTest runs the tests of this fixture at once, and each removes its own.
	static std::string DialogPng() {
		return std::string(QUENZIL_BINARY_DIR) + "/demo-menu-dialog-" +
			::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
	}

	void TearDown() override {
		if (dialog)
			CloseParameter(*dialog);
		FreeSearchReplaceDialog();
		std::remove(DialogPng().c_str());
		ShellTest::TearDown();
	}

	std::unique_ptr<host::DescriptionDialog> dialog;
};

bool Has(const std::string& report, const std::string& line) {
	return report.find(line + "\n") != std::string::npos;
}

TEST_F(DemoMenuTest, PicksItemsByLabelAndReportsTheMenuAndTheChoosers) {
	const std::string report = Run({"--menu", "Line Numbers", "--input", "3", "--menu", "Goto"}, "a\nb\nc\nd");
	EXPECT_TRUE(Has(report, "  Menu")) << report;
	EXPECT_TRUE(Has(report, "    901016  Select All  (icon 200)")) << report;
	EXPECT_TRUE(Has(report, "    900010  C++  (checked)")) << report;
	EXPECT_TRUE(Has(report, "picked \"Line Numbers\" (900007)")) << report;
	// The second menu shows the switch the first pick turned on.
	EXPECT_TRUE(Has(report, "      900007  Line Numbers  (checked)")) << report;
	EXPECT_TRUE(Has(report, "picked \"Goto\" (900005)")) << report;
	EXPECT_TRUE(Has(report, "  input box offered \" 1 \", answered")) << report;
	CScintillaImpl& editor = GuiOf(*dialog)->m_edit.m_scintilla;
	EXPECT_EQ(editor.LineFromPosition(editor.GetCurrentPos()), 2);
	EXPECT_GT(editor.GetMarginWidthN(0), 0);
}

TEST_F(DemoMenuTest, ALabelTheMenuDoesNotHoldIsReported) {
	const std::string report = Run({"--menu", "Redo", "--menu", "No Such Item", "--menu", "Menu", "--menu", "Tools"},
		"abc", false);
	// An item shown disabled cannot be picked either, nor the menu's or a submenu's title.
	for (const char* label : {"Redo", "No Such Item", "Menu", "Tools"})
		EXPECT_TRUE(Has(report, std::string("no enabled item \"") + label + "\" in the menu")) << report;
}

// Find opens the find and replace dialog, which reports as --dialog does; the next right-click
// goes to the editor's window, as a user clicks into it.
TEST_F(DemoMenuTest, AfterFindTheEditorStillTakesTheRightClick) {
	const std::string report = Run({"--menu", "Find", "--menu", "Line Numbers", "--menu", "Replace"}, "a\nb");
	EXPECT_TRUE(Has(report, "picked \"Find\" (900020)")) << report;
	EXPECT_TRUE(Has(report, "picked \"Line Numbers\" (900007)")) << report;
	EXPECT_TRUE(Has(report, "picked \"Replace\" (900021)")) << report;
	EXPECT_TRUE(Has(report, "dialog status: \"\"")) << report;
	EXPECT_TRUE(Has(report, "quenzil-demo: wrote " + DialogPng())) << report;
	EXPECT_TRUE(Has(report, "  caret at line 2, column 2")) << report;
	std::ifstream picture(DialogPng(), std::ios::binary);
	char signature[8] = {};
	picture.read(signature, sizeof signature);
	EXPECT_EQ(std::string(signature + 1, 3), "PNG");
	EXPECT_GT(GuiOf(*dialog)->m_edit.m_scintilla.GetMarginWidthN(0), 0);
}

// A Python file that starts with a byte-order mark: Build Symbols reads it as Python Execute
// runs it, finds its names, and the parameter keeps the mark.
TEST_F(DemoMenuTest, BuildSymbolsPassesOverTheFilesByteOrderMark) {
	const std::string text = "\xEF\xBB\xBF" "class Widget:\n    pass\ndef helper_fn():\n    pass\n";
	host::ClearConsole();
	const std::string report = Run({"--language", "python", "--menu", "Build Symbols for AutoComplete."}, text);
	EXPECT_TRUE(Has(report, "picked \"Build Symbols for AutoComplete.\" (900028)")) << report;
	for (const std::string& line : host::ConsoleLines())
		EXPECT_EQ(line.find("Error"), std::string::npos) << line;
	ScintillaC4D& control = GuiOf(*dialog)->m_edit.m_scintilla.editor;
	EXPECT_EQ(control.m_classWords.ToUtf8(), "int str tuple type float unicode long complex Widget ");
	EXPECT_EQ(control.m_functionWords.ToUtf8(), "helper_fn ");
	ASSERT_TRUE(dialog->FetchValue());
	EXPECT_EQ(dialog->Value().ToUtf8(), text);
}

// The colour and font choosers answer from --choose-color and --choose-font, in order.
TEST_F(DemoMenuTest, ChooserAnswersComeFromTheOptions) {
	const std::string report = Run({"--select", "7:14", "--choose-color", "255,127,51", "--menu", "Style Color",
		"--choose-font", "DejaVu Serif", "--menu", "Custom Font"}, "int a; // note");
	const size_t colour = report.find("  colour chooser offered (");
	ASSERT_NE(colour, std::string::npos) << report;
	EXPECT_EQ(report.substr(report.find(')', colour), 12), "), answered\n") << report;
	const size_t font = report.find("  font chooser offered \"");
	ASSERT_NE(font, std::string::npos) << report;
	EXPECT_EQ(report.substr(report.find("\", ", font + 24), 11), "\", answered") << report;
	ScintillaC4D& control = GuiOf(*dialog)->m_edit.m_scintilla.editor;
	EXPECT_EQ(GuiOf(*dialog)->m_edit.m_scintilla.StyleGetFore(SCE_C_COMMENTLINE), 0x337FFFu);
	EXPECT_TRUE(control.HasFlag(SCIFLAG_CUSTOM_FONT));
	EXPECT_EQ(control.m_fontDescription.GetString(500).ToUtf8(), "DejaVu Serif");
}

TEST(DemoMenuOptions, LabelsAndAnswersAreKeptInOrder) {
	demo::Options options;
	ASSERT_EQ(demo::ParseArguments({"--menu", "Python", "--input", "", "--menu", "Goto", "f", "o.png"}, options), "");
	EXPECT_EQ(options.menuPicks, (std::vector<std::string>{"Python", "Goto"}));
	EXPECT_EQ(options.inputAnswers, (std::vector<std::string>{""}));
	demo::Options bad;
	EXPECT_EQ(demo::ParseArguments({"f", "o.png", "--menu"}, bad), "option --menu needs a value");
	EXPECT_EQ(demo::ParseArguments({"--menu", "", "f", "o.png"}, bad), "option --menu needs an item's label");
}

TEST(DemoMenuOptions, ChooserAnswersAreKeptInOrder) {
	demo::Options options;
	ASSERT_EQ(demo::ParseArguments({"--choose-color", "0,128,255", "--choose-font", "DejaVu Sans", "--choose-color",
		"1,2,3", "f", "o.png"}, options), "");
	EXPECT_EQ(options.colorAnswers, (std::vector<std::array<int, 3>>{{0, 128, 255}, {1, 2, 3}}));
	EXPECT_EQ(options.fontAnswers, (std::vector<std::string>{"DejaVu Sans"}));
	for (const char* bad : {"", "1,2", "1,2,3,4", "256,0,0", "-1,0,0", "a,b,c", "1,,3", "0001,2,3"}) {
		demo::Options refused;
		EXPECT_EQ(demo::ParseArguments({"--choose-color", bad, "f", "o.png"}, refused),
			std::string("bad colour '") + bad + "' (R,G,B: three whole numbers from 0 to 255)") << bad;
	}
	demo::Options refused;
	EXPECT_EQ(demo::ParseArguments({"--choose-font", "", "f", "o.png"}, refused), "option --choose-font needs a font name");
	EXPECT_EQ(demo::ParseArguments({"f", "o.png", "--choose-color"}, refused), "option --choose-color needs a value");
}

}  // namespace
