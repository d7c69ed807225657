// Host input that is not a typing aid: the wheel with and without Ctrl, and the text a key
// carries.
#include <cmath>
#include <limits>

#include "TypingFixture.h"

namespace {

std::string ManyLines(int count) {
	std::string text;
	for (int i = 0; i < count; ++i)
		text += "line\n";
	return text;
}

class WheelTest : public TypingTest {
protected:
	void SetUp() override {
		TypingTest::SetUp();
		OpenEditor(LANGUAGE_INDEX_TEXT);
		Show(ManyLines(300));
		Editor().SendEditorMessage(SCI_SETFIRSTVISIBLELINE, 100, 0);
		Pump();
		dialog->actions = 0;
	}

	void Turn(Float amount, Int32 qualifiers = 0) {
		const host::Box box = host::AreaBox(dialog->edit.m_area);
		Wheel(box.x + box.w / 2, box.y + box.h / 2, amount, qualifiers);
	}
};

struct WheelCase {
	Float amount;
	Int32 firstLineAfter;
};

class WheelScroll : public WheelTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelScroll, ScrollsByTheAmountOverFifty) {
	Turn(GetParam().amount);
	EXPECT_EQ(Editor().GetFirstVisibleLine(), GetParam().firstLineAfter);
	EXPECT_EQ(dialog->actions, 1);
}

INSTANTIATE_TEST_SUITE_P(Amounts, WheelScroll, ::testing::Values(
	WheelCase{120, 98}, WheelCase{40, 99}, WheelCase{0, 101}, WheelCase{-120, 102}, WheelCase{-49.9, 101},
	WheelCase{500, 90}));

TEST_F(WheelTest, AnAmountBeyondAnyLineCountScrollsToAnEnd) {
	Turn(std::numeric_limits<Float>::infinity());
	EXPECT_EQ(Editor().GetFirstVisibleLine(), 0);
	Turn(-1e300);
	EXPECT_GT(Editor().GetFirstVisibleLine(), 200);
	const Int32 bottom = Editor().GetFirstVisibleLine();
	Editor().SendEditorMessage(SCI_SETFIRSTVISIBLELINE, 100, 0);
	Turn(std::numeric_limits<Float>::quiet_NaN());
	EXPECT_EQ(Editor().GetFirstVisibleLine(), 101);
	Turn(-1e300);
	EXPECT_EQ(Editor().GetFirstVisibleLine(), bottom);
}

TEST_F(WheelTest, CtrlZoomsOnlyWithBufferedDrawing) {
	Turn(120, host::QUALIFIER_CTRL);
	EXPECT_EQ(Editor().GetZoom(), 1);
	Turn(-120, host::QUALIFIER_CTRL);
	Turn(-120, host::QUALIFIER_CTRL);
	EXPECT_EQ(Editor().GetZoom(), -1);
	EXPECT_EQ(Editor().GetFirstVisibleLine(), 100);

	Editor().SetBufferedDraw(false);
	dialog->actions = 0;
	Turn(120, host::QUALIFIER_CTRL);
	EXPECT_EQ(Editor().GetZoom(), -1);
	EXPECT_EQ(Editor().GetFirstVisibleLine(), 100);
	EXPECT_EQ(dialog->actions, 1);
}

struct KeyTextCase {
	const char* name;
	Int32 key;
	Int32 qualifiers;
	const char* text;
	const char* expected;
};

std::ostream& operator<<(std::ostream& os, const KeyTextCase& c) {
	return os << c.name;
}

class KeyText : public TypingTest, public ::testing::WithParamInterface<KeyTextCase> {};

TEST_P(KeyText, InsertsOnlyTextOfOneToFourPrintableBytes) {
	const KeyTextCase& c = GetParam();
	OpenEditor(LANGUAGE_INDEX_TEXT);
	Show("ab", 1, 1);
	Key(c.key, c.qualifiers, c.text);
	EXPECT_EQ(Text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, KeyText, ::testing::Values(
	KeyTextCase{"Letter", 'X', 0, "x", "axb"},
	KeyTextCase{"TwoBytes", 'E', 0, "\xC3\xA9", "a\xC3\xA9" "b"},
	KeyTextCase{"FourBytes", 0x1F600, 0, "\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80" "b"},
	KeyTextCase{"FiveBytes", 'X', 0, "xy\xF0\x9F\x98", "ab"},
	KeyTextCase{"Empty", 'X', 0, "", "ab"},
	// A Ctrl or Alt combination the key map does not take may carry a control character.
	KeyTextCase{"CtrlControlCharacter", 'K', host::QUALIFIER_CTRL, "\x0b", "ab"},
	KeyTextCase{"AltEscapeCharacter", 'P', host::QUALIFIER_ALT, "\x1b", "ab"},
	KeyTextCase{"CtrlDelete", 'X', host::QUALIFIER_CTRL | host::QUALIFIER_ALT, "\x7f", "ab"},
	KeyTextCase{"AltPrintable", 'P', host::QUALIFIER_ALT, "p", "apb"}),
	[](const ::testing::TestParamInfo<KeyTextCase>& info) { return std::string(info.param.name); });

std::string Utf8Of(char32_t c) {
	return String(std::u32string(1, c)).ToUtf8();
}

// Characters whose code points equal the component's own key codes (U+012C to U+013B read as
// the arrows, Home, End, Page Up and Down, Delete, Insert and the keypad's keys; U+0007 to
// U+000D as Escape, Backspace, Tab and Return) are typed as their text, never run as keys.
TEST_F(TypingTest, CharactersWithTheCodesOfTheComponentsKeysAreTyped) {
	OpenEditor(LANGUAGE_INDEX_TEXT);
	std::vector<char32_t> codes;
	for (char32_t c = SCK_DOWN; c <= SCK_MENU; ++c)
		codes.push_back(c);
	for (Int32 qualifiers : {0, host::QUALIFIER_CTRL}) {
		for (char32_t c : codes) {
			SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c) << " qualifiers " << qualifiers);
			Show("ab\ncd", 1, 1);
			Key(static_cast<Int32>(c), qualifiers, Utf8Of(c));
			EXPECT_EQ(Text(), "a" + Utf8Of(c) + "b\ncd");
			EXPECT_EQ(Editor().GetCurrentPos(), 3);
			EXPECT_FALSE(Editor().GetOvertype());
			EXPECT_EQ(Editor().GetZoom(), 0);
		}
	}
	// Control characters carry no text to insert: nothing happens.
	for (char32_t c : {U'\a', U'\b', U'\r'}) {
		SCOPED_TRACE(static_cast<int>(c));
		Show("ab\ncd", 1, 1);
		Key(static_cast<Int32>(c), 0, Utf8Of(c));
		EXPECT_EQ(Text(), "ab\ncd");
		EXPECT_EQ(Editor().GetCurrentPos(), 1);
	}
	// A tab character over a selection replaces it, as any typed text does.
	Show("ab\ncd", 0, 4);
	Key('\t', 0, "\t");
	EXPECT_EQ(Text(), "\td");
}

TEST_F(TypingTest, AKeyWithTooLongATextStillReachesTheKeyMap) {
	OpenEditor(LANGUAGE_INDEX_TEXT);
	Show("ab", 1, 1);
	Key(KEY_RIGHT, 0, "abcde");
	EXPECT_EQ(Editor().GetCurrentPos(), 2);
	EXPECT_EQ(Text(), "ab");
}

}  // namespace

namespace {

// The cursor a user sees is the one the editor chose at the previous request over the same
// place: each request answers the current shape and then lets the component pick the next.
TEST_F(TypingTest, CursorRequestsFollowThePointerButNotInTheAreasRim) {
	OpenEditor(LANGUAGE_INDEX_TEXT, 0, true);
	Show("some text\nmore text");
	const host::Box box = host::AreaBox(dialog->edit.m_area);
	auto hoverTwice = [](Int32 x, Int32 y) {
		host::Hover(x, y);
		host::Hover(x, y);
		return host::LastCursorAnswer();
	};
	const Int32 overText = hoverTwice(box.x + box.w - 30, box.y + 8);
	const Int32 overMargin = hoverTwice(box.x + 6, box.y + 8);
	EXPECT_NE(overText, overMargin);
	// Within 4 pixels of the area's edge the component is not asked.
	EXPECT_EQ(hoverTwice(box.x + box.w - 2, box.y + box.h - 2), overMargin);
	EXPECT_EQ(hoverTwice(box.x + box.w - 30, box.y + 8), overText);

	Editor().editor.m_mouseCapture = true;
	host::Hover(box.x + box.w - 30, box.y + 8);
	EXPECT_FALSE(Editor().editor.m_mouseCapture);
}

}  // namespace

namespace {

// A pointer that reports positions between pixels: steps of half a pixel add up.
TEST_F(TypingTest, ADragInStepsSmallerThanAPixelStillSelects) {
	OpenEditor(LANGUAGE_INDEX_TEXT);
	Show("abcdefghijklmnopqrstuvwxyz");
	const host::Box box = host::AreaBox(dialog->edit.m_area);
	const Int32 y = box.y + Editor().PointYFromPosition(0) + 5;
	const Int32 from = box.x + Editor().PointXFromPosition(0) + 1;
	const Int32 to = box.x + Editor().PointXFromPosition(10) + 1;
	std::vector<std::pair<Float, Float>> path;
	for (Float x = from + 0.5; x <= to; x += 0.5)
		path.push_back({x, static_cast<Float>(y)});
	host::AdvanceClock(1000.0);
	host::ScriptPreciseDrag(path, MOUSEDRAGRESULT_FINISHED);
	host::SendMouse(BFM_INPUT_MOUSELEFT, from, y);
	Pump();
	EXPECT_EQ(Selected(), "abcdefghij");
}

}  // namespace
