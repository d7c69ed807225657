// Copying one pixmap surface into another: the source part starts at the given point and has
// the rectangle's size, cut to the source.
#include <vector>

#include "gui_harness.h"

#include "SurfaceC4D.h"
#include "WindowData.h"

using Scintilla::ColourDesired;
using Scintilla::Point;
using Scintilla::PRectangle;

namespace {

// The red channel of a pixmap's pixel.
Int32 RedAt(SurfaceC4D& surface, Int32 x, Int32 y) {
	Int32 r = 0, g = 0, b = 0, a = 0;
	surface.ClipMap()->GetPixelRGBA(x, y, &r, &g, &b, &a);
	return r;
}

class PixmapCopy : public host::testing::HostTest {
protected:
	void SetUp() override {
		HostTest::SetUp();
		// A 1 x 4 source whose rows are red 10, 20, 30, 40.
		source.InitPixMap(1, 4, nullptr, &record);
		for (int row = 0; row < 4; ++row)
			source.FillRectangle(PRectangle(0, row, 1, row + 1), ColourDesired(10 * (row + 1), 0, 0));
		target.InitPixMap(3, 6, nullptr, &record);
		target.FillRectangle(PRectangle(0, 0, 3, 6), ColourDesired(0, 0, 0));
	}

	// Red of column 1 of the target, top to bottom.
	std::vector<Int32> TargetColumn() {
		std::vector<Int32> reds;
		for (Int32 y = 0; y < 6; ++y)
			reds.push_back(RedAt(target, 1, y));
		return reds;
	}

	WindowData record{nullptr, nullptr};
	SurfaceC4D source;
	SurfaceC4D target;
};

TEST_F(PixmapCopy, TakesThePartAtTheSourcePoint) {
	struct Case {
		const char* name;
		PRectangle rc;
		Point from;
		std::vector<Int32> column;
	};
	const Case cases[] = {
		{"whole source", PRectangle(1, 1, 2, 5), Point(0, 0), {0, 10, 20, 30, 40, 0}},
		{"from the second row", PRectangle(1, 0, 2, 2), Point(0, 1), {20, 30, 0, 0, 0, 0}},
		{"cut at the source's end", PRectangle(1, 2, 2, 6), Point(0, 2), {0, 0, 30, 40, 0, 0}},
		{"past the source", PRectangle(1, 0, 2, 3), Point(0, 9), {0, 0, 0, 0, 0, 0}},
		{"empty rectangle", PRectangle(1, 0, 1, 3), Point(0, 0), {0, 0, 0, 0, 0, 0}},
		{"negative source point", PRectangle(1, 0, 2, 3), Point(0, -1), {0, 0, 0, 0, 0, 0}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		target.FillRectangle(PRectangle(0, 0, 3, 6), ColourDesired(0, 0, 0));
		target.Copy(c.rc, c.from, source);
		EXPECT_EQ(TargetColumn(), c.column);
	}
}

}  // namespace
