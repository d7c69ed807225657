#include <string>
#include <vector>

#include "gui_harness.h"
#include "host/world.h"

#include "ListBoxC4D.h"
#include "SurfaceC4D.h"
#include "../editor_control/EditorHostFixture.h"

using host::testing::HostTest;
using Scintilla::PRectangle;
using Scintilla::Window;

namespace {

// Clamp tests the low bound first, so {5, 10, 0} gives 10: the value 5 is below low 10, and that
// answer is returned even though it exceeds high 0.
TEST(PlatformAnswers, ClampLetsTheMinimumWin) {
	struct Case { int value, low, high, expected; };
	for (const Case& c : std::vector<Case>{{5, 10, 0, 10}, {5, 0, 10, 5}, {-3, 0, 10, 0}, {12, 0, 10, 10}})
		EXPECT_EQ(Scintilla::Platform::Clamp(c.value, c.low, c.high), c.expected) << c.value;
	EXPECT_EQ(Scintilla::Platform::DoubleClickTime(), 250u);
	EXPECT_STREQ(Scintilla::Platform::DefaultFont(), "Verdana");
}

class PlatformWindowTest : public HostTest {
protected:
	EditorHostDialog dialog;
};

// Kinds 0 to 8 each map to the editor's m_cursorId through the table below. Kind 9 lies past the
// table and is expected to give the same id as kind 8.
TEST_F(PlatformWindowTest, CursorKindsMapToHostCursors) {
	Window window;
	window = &dialog.record;
	const Int32 expected[] = {2, 21, 2, 17, 3, 16, 17, 2, 19};
	for (int kind = 0; kind <= 8; ++kind) {
		window.SetCursor(static_cast<Window::Cursor>(kind));
		EXPECT_EQ(dialog.wrapper.editor.m_cursorId, expected[kind]) << kind;
	}
	window.SetCursor(static_cast<Window::Cursor>(9));
	EXPECT_EQ(dialog.wrapper.editor.m_cursorId, 19);
}

TEST_F(PlatformWindowTest, ClientRectangleFollowsTheAreaSize) {
	Window window;
	window = &dialog.record;
	// Before the resize, the rectangle is expected to be 48 by 12. After OpenSized, it follows the
	// user area's width and height.
	PRectangle before = window.GetClientPosition();
	EXPECT_EQ(before.right, 48);
	EXPECT_EQ(before.bottom, 12);
	ASSERT_TRUE(OpenSized(dialog, 300, 200));
	PRectangle after = window.GetClientPosition();
	EXPECT_EQ(after.right, dialog.area.GetWidth());
	EXPECT_EQ(after.bottom, dialog.area.GetHeight());

	// A record with no dialog has no user area. GetClientPosition then falls back to a right edge
	// of 100 and prints one console line.
	WindowData orphan(nullptr, nullptr);
	Window lost;
	lost = &orphan;
	ClearConsole();
	PRectangle fallback = lost.GetClientPosition();
	EXPECT_EQ(fallback.right, 100);
	EXPECT_EQ(Console(), std::vector<std::string>{" ! user_area"});
}

TEST_F(PlatformWindowTest, AssertPrintsAndCarriesOn) {
	ClearConsole();
	// The printed line holds the file and line number but not the expression text. The call
	// returns, so the test goes on.
	Scintilla::Platform::Assert("x > 0", "Editor.cxx", 42);
	EXPECT_EQ(Console(), std::vector<std::string>{" Assert  Editor.cxx 42"});
}

TEST(ListItemStore, SplitsListsAtSeparatorsWithTypes) {
	ListItemStore store;
	// '?' splits a word from its type number, and a word without one gets type -1. LongestLength
	// counts the characters of the longest text: 5 for "alpha" and "gamma".
	store.SetList("alpha beta?2 gamma", ' ', '?');
	ASSERT_EQ(store.Count(), 3);
	EXPECT_EQ(store.At(0)->text, "alpha");
	EXPECT_EQ(store.At(0)->type, -1);
	EXPECT_EQ(store.At(1)->text, "beta");
	EXPECT_EQ(store.At(1)->type, 2);
	EXPECT_EQ(store.At(2)->text, "gamma");
	EXPECT_EQ(store.LongestLength(), 5);

	// An empty list still yields one item, and a trailing separator yields a final empty item, so
	// "a b " holds 3.
	store.SetList("", ' ', '?');
	EXPECT_EQ(store.Count(), 1);
	store.SetList("a b ", ' ', '?');
	ASSERT_EQ(store.Count(), 3);
	EXPECT_EQ(store.At(2)->text, "");
}

TEST(ListBoxValues, GetValueCutsAndTerminates) {
	ListBoxC4D list;
	list.SetList("alpha", ' ', '?');
	char buffer[4] = {'x', 'x', 'x', 'x'};
	// At most length - 1 bytes are copied and the buffer is terminated: 4 bytes give "alp". Index
	// -1 gives "". Find("al") answers -1 even though "alpha" starts with it.
	list.GetValue(0, buffer, 4);
	EXPECT_STREQ(buffer, "alp");
	list.GetValue(-1, buffer, 4);
	EXPECT_STREQ(buffer, "");
	EXPECT_EQ(list.Find("al"), -1);
}

TEST(ListBoxSelection, ScrollsThreeRowsAheadInTheDirectionOfTravel) {
	struct Case { int from, to, shown; };
	// Moving down from 0 to 5 shows row 8, three past the target. Moving up from 10 to 9 shows row
	// 6, three before it. The list has 20 rows.
	for (const Case& c : std::vector<Case>{{0, 5, 8}, {5, 19, 17}, {10, 9, 6}, {9, 1, 3}, {0, 0, 3}})
		EXPECT_EQ(ListScrollTarget(c.from, c.to, 20), c.shown) << c.from << "->" << c.to;

	ListBoxC4D list;
	list.SetList("a b c", ' ', '?');
	list.Select(2);
	EXPECT_EQ(list.GetSelection(), 2);
}

TEST(Surface, DeviceHeightFontClampsAndKeepsTheRecordSize) {
	struct Case { int points; Int32 fontSize; Float64 recordSize; };
	// DeviceHeightFont returns its argument but stores points / 100, bounded to 2..48, in the
	// record, and the truncated value as the font size. 150 gives 1.5, raised to 2. 5000 gives 50,
	// cut to 48. 1150 gives 11.5 and size 11.
	for (const Case& c : std::vector<Case>{{150, 2, 2.0}, {5000, 48, 48.0}, {1150, 11, 11.5}}) {
		WindowData record(nullptr, nullptr);
		SurfaceC4D surface;
		surface.InitPixMap(10, 10, nullptr, &record);
		EXPECT_EQ(surface.DeviceHeightFont(c.points), c.points);
		EXPECT_EQ(surface.FontSize(), c.fontSize);
		EXPECT_DOUBLE_EQ(record.font_size, c.recordSize);
	}
}

TEST(Surface, MonospacedWidthsFollowCharactersNotBytes) {
	WindowData record(nullptr, nullptr);
	SurfaceC4D surface;
	surface.InitPixMap(10, 10, nullptr, &record);
	surface.SetUnicodeMode(true);
	Scintilla::Font font;
	// In Unicode mode, widths count characters. The text is a one-byte, a two-byte and a
	// three-byte sequence, and every byte of a character gets the position of that character's
	// end.
	const Scintilla::XYPOSITION m = surface.WidthText(font, "_", 1);
	ASSERT_GT(m, 0);
	const char text[] = "a\xC3\xA9\xE2\x82\xAC";
	Scintilla::XYPOSITION positions[6] = {};
	surface.MeasureWidths(font, text, 6, positions);
	const Scintilla::XYPOSITION expected[] = {m, 2 * m, 2 * m, 3 * m, 3 * m, 3 * m};
	for (int i = 0; i < 6; ++i)
		EXPECT_EQ(positions[i], expected[i]) << i;

	// A length that ends inside a character writes nothing beyond it.
	Scintilla::XYPOSITION cut[3] = {-1, -1, -1};
	// Length 2 ends inside the two-byte sequence, so cut[2] must stay untouched.
	surface.MeasureWidths(font, text, 2, cut);
	EXPECT_EQ(cut[2], -1);
	EXPECT_EQ(surface.WidthText(font, "", 0), 0);
}

TEST(Surface, LineGeometryComesFromTheTextHeight) {
	WindowData record(nullptr, nullptr);
	SurfaceC4D surface;
	surface.InitPixMap(10, 10, nullptr, &record);
	Scintilla::Font font;
	const Scintilla::XYPOSITION ascent = surface.Ascent(font);
	// Descent is a tenth of the ascent, with a floor of 0.1. Height is ascent plus descent.
	EXPECT_FLOAT_EQ(surface.Descent(font), std::max(0.1f, 0.1f * ascent));
	EXPECT_FLOAT_EQ(surface.Height(font), ascent + surface.Descent(font));
	EXPECT_EQ(surface.LogPixelsY(), 72);
	EXPECT_EQ(surface.InternalLeading(font), 0);
}

TEST(Surface, PixmapFillOfOnePixelAndTransparentBlanks) {
	WindowData record(nullptr, nullptr);
	SurfaceC4D surface;
	surface.InitPixMap(20, 20, nullptr, &record);
	ASSERT_TRUE(surface.Initialised());
	surface.FillRectangle(PRectangle(0, 0, 20, 20), Scintilla::ColourDesired(0, 0, 0));
	// A 1 x 1 rectangle at (3, 4) colours exactly that pixel, and its right neighbour stays black.
	surface.FillRectangle(PRectangle(3, 4, 4, 5), Scintilla::ColourDesired(255, 0, 0));
	Int32 r, g, b, a;
	surface.ClipMap()->GetPixelRGBA(3, 4, &r, &g, &b, &a);
	EXPECT_EQ(r, 255);
	surface.ClipMap()->GetPixelRGBA(4, 4, &r, &g, &b, &a);
	EXPECT_EQ(r, 0);

	Scintilla::Font font;
	// Spaces drawn transparently in white must leave no pixel with green at 255.
	surface.DrawTextTransparent(PRectangle(0, 0, 20, 20), font, 15, "   ", 3,
		Scintilla::ColourDesired(255, 255, 255));
	for (Int32 y = 0; y < 20; ++y)
		for (Int32 x = 0; x < 20; ++x) {
			surface.ClipMap()->GetPixelRGBA(x, y, &r, &g, &b, &a);
			EXPECT_NE(g, 255) << x << "," << y;
		}
}

TEST(Surface, UnboundPixmapDrawsNothingAndAnswersFallbacks) {
	SurfaceC4D surface;
	// With no record, the surface is not initialised. WidthText falls back to 7 per character, 21
	// for three. The fill is only checked to return.
	surface.InitPixMap(10, 10, nullptr, nullptr);
	EXPECT_FALSE(surface.Initialised());
	Scintilla::Font font;
	EXPECT_EQ(surface.WidthText(font, "abc", 3), 21);
	surface.FillRectangle(PRectangle(0, 0, 5, 5), Scintilla::ColourDesired(1, 2, 3));
}

}  // namespace
