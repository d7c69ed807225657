// The values the host passes to a parameter's editor as the user selects objects: each one
// starts the editor's history afresh, so undo never brings back what another object (or the
// multiple-values placeholder) showed.
#include <ostream>
#include <string>
#include <vector>

#include "ShellFixture.h"

namespace {

struct HostValuesCase {
	const char* name;
	std::vector<std::vector<std::string>> passes;  // one pass per selection: each object's value
	std::string shown;
	friend void PrintTo(const HostValuesCase& c, std::ostream* out) { *out << c.name; }
};

class HostValues : public OpenParameterTest, public ::testing::WithParamInterface<HostValuesCase> {
protected:
	void Pass(const std::vector<std::string>& values) {
		std::vector<String> strings;
		for (const std::string& value : values)
			strings.push_back(String(value.c_str()));
		ASSERT_TRUE(dialog->SetValues(strings));
		Pump();
	}
};

TEST_P(HostValues, UndoNeverGoesBackPastTheLastValue) {
	const HostValuesCase& c = GetParam();
	dialog = OpenParameter({}, c.passes.front().front());
	ASSERT_NE(dialog, nullptr);
	for (const auto& values : c.passes)
		Pass(values);
	iScintillaGui& gui = *GuiOf(*dialog);
	CScintillaImpl& editor = gui.m_edit.m_scintilla;
	EXPECT_FALSE(editor.CanUndo());

	const host::Box area = host::AreaBox(gui.m_edit.m_area);
	Click(area.x + area.w / 2, area.y + area.h / 2);
	Key('Z', host::QUALIFIER_CTRL);
	ASSERT_TRUE(gui.Activate(IDC_SCINTILLA_PLACEHOLDER));
	Pump();

	EXPECT_EQ(gui.m_edit.GetText().ToUtf8(), c.shown);
	EXPECT_FALSE(editor.GetReadOnly());
	ASSERT_FALSE(dialog->Reports().empty()) << "leaving the editor reports its text";
	EXPECT_EQ(dialog->Reports().back().value.ToUtf8(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Shell, HostValues,
	::testing::Values(
		HostValuesCase{"AnotherObject", {{"text of object A"}, {"text of object B"}}, "text of object B"},
		HostValuesCase{"AfterMultipleValues", {{"a"}, {"a", "b"}, {"single"}}, "single"}),
	[](const ::testing::TestParamInfo<HostValuesCase>& info) { return std::string(info.param.name); });

}  // namespace
