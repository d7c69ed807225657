// The demo's context-menu picks: the menu opens by a right-click in the editor, the item is
// picked by its label, and the report shows the menu, the pick and the choosers it opened.
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"

#include "demo_options.h"
#include "demo_run.h"

namespace {

class DemoMenuTest : public ShellTest {
protected:
	// Runs the demo's picks on `text` shown as C++; answers the report.
	std::string Run(std::vector<std::string> args, const std::string& text, bool expectPicked = true) {
		demo::Options options;
		args.push_back("unused.cpp");
		args.push_back("unused.png");
		EXPECT_EQ(demo::ParseArguments(args, options), "");
		dialog = std::make_unique<host::DescriptionDialog>(demo::EDITOR_GUI_ID, demo::PARAMETER_ID,
			demo::KeywordsFor(options), String(text.c_str()));
		EXPECT_TRUE(demo::ShowInDialog(*dialog, options));
		std::ostringstream report;
		EXPECT_EQ(demo::RunMenuPicks(*dialog, options, report), expectPicked);
		return report.str();
	}

	void TearDown() override {
		if (dialog)
			CloseParameter(*dialog);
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
	const std::string report = Run({"--menu", "Redo", "--menu", "No Such Item"}, "abc", false);
	// An item shown disabled cannot be picked either.
	EXPECT_TRUE(Has(report, "no enabled item \"Redo\" in the menu")) << report;
	EXPECT_TRUE(Has(report, "no enabled item \"No Such Item\" in the menu")) << report;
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

}  // namespace
