/*
 * Draws the editor component's text and shapes with the host's 2D calls, either straight into a
 * window's user area (set up by Init on a window) or into an offscreen clip map (InitPixMap), and
 * each primitive picks one of these two paths. Font measures come from a clip map and are kept in
 * the window's record, so a later surface for the same window and font takes them from there
 * without measuring again. When characters are laid out in cells, each takes a whole number of
 * cells as wide as the widest printable ASCII advance. Text drawn on the user area goes through a
 * separate text image in the clip map's font whenever the area's own font measures otherwise or
 * cells are in use, so it lands where it was measured.
 */
#include "SurfaceC4D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ScintillaC4D.h"
#include "WindowData.h"

using namespace Scintilla;

namespace {

constexpr Int32 USER_AREA_DEFAULT_FONT = 0;
constexpr Int32 USER_AREA_MONOSPACED_FONT = 3;
// Passed to DrawSetTextCol in place of a background colour, so transparent text is drawn without
// filling behind it.
constexpr Int32 TRANSPARENT_COLOUR_ID = 999;
constexpr Int32 BITMAP_DRAW_WITH_ALPHA = 0x100;
// DeviceHeightFont clamps every font size into this range of points.
constexpr Float64 SMALLEST_FONT = 2.0;
constexpr Float64 LARGEST_FONT = 48.0;

// Truncates toward zero: 2.9 gives 2 and -0.5 gives 0.
Int32 Truncated(XYPOSITION value) {
	return static_cast<Int32>(value);
}

struct Corners {
	Int32 left, top, right, bottom;
};

// A rectangle's corners truncated toward zero, as every host call takes them.
Corners TruncatedCorners(const PRectangle& rc) {
	return Corners{Truncated(rc.left), Truncated(rc.top), Truncated(rc.right), Truncated(rc.bottom)};
}

void Print(const char* text) {
	GePrint(String(text));
}

// Byte count of the UTF-8 character whose lead byte is given.
int Utf8CharacterBytes(unsigned char lead) {
	// A continuation byte below 0xC0 falls in the two-byte case; callers cap the count at the
	// bytes left, so a cut sequence never reads past the text.
	if (lead < 0x80)
		return 1;
	if (lead < 0xE0)
		return 2;
	if (lead < 0xF0)
		return 3;
	return 4;
}

// Brackets clip-map work with BeginDraw and EndDraw.
class ClipMapDrawing {
public:
	explicit ClipMapDrawing(GeClipMap* clipMap) : m_clipMap(clipMap) {
		if (m_clipMap)
			m_clipMap->BeginDraw();
	}
	~ClipMapDrawing() {
		if (m_clipMap)
			m_clipMap->EndDraw();
	}
	ClipMapDrawing(const ClipMapDrawing&) = delete;
	ClipMapDrawing& operator=(const ClipMapDrawing&) = delete;

private:
	GeClipMap* m_clipMap;
};

}  // namespace

// The colour packs red in its low byte, then green, then blue; dividing by 255.99 maps 255 to
// about 0.996, just under 1.
Vector ColourToVector(ColourDesired colour) {
	const long value = colour.AsLong();
	return Vector((value & 0xFF) / 255.99, ((value >> 8) & 0xFF) / 255.99,
		((value >> 16) & 0xFF) / 255.99);
}

// Gives null rather than throwing when memory runs out; the argument is not used.
Surface* Surface::Allocate(int) {
	return new (std::nothrow) SurfaceC4D();
}

SurfaceC4D::~SurfaceC4D() {
	// The window's clip map belongs to the record unless this surface allocated it itself in
	// InitPixMap; the two text images are always this surface's own.
	if (m_ownsClipMap && m_clipMap)
		GeClipMap::Free(m_clipMap);
	if (m_textClipMap)
		GeClipMap::Free(m_textClipMap);
	if (m_textRowClipMap)
		GeClipMap::Free(m_textRowClipMap);
}

// Clearing m_defaultFontDescribed makes the default font be described again for the new settings;
// without an editor the earlier monospace and custom-font choices stay.
void SurfaceC4D::TakeEditorFont(WindowData* record) {
	m_fontSize = static_cast<Int32>(record->font_size);
	m_defaultFontDescribed = false;
	if (ScintillaC4D* editor = record->editor) {
		m_monospace = editor->m_monospace != 0;
		m_customFont = editor->HasFlag(SCIFLAG_CUSTOM_FONT);
		if (m_customFont)
			m_fontDescription = editor->m_fontDescription;
	}
}

void SurfaceC4D::Init(WindowID wid) {
	const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(wid);
	// Values below 16 are not taken as a window: the surface stays uninitialised and draws
	// nothing.
	if (value < 16) {
		char hex[32];
		std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(value));
		GePrint(String(" No wid !!!") + " " + String(hex));
		return;
	}
	WindowData* record = WindowDataOf(wid);
	m_record = record;
	m_userArea = reinterpret_cast<GeUserArea*>(record->user_area);
	TakeEditorFont(record);
	// A clip map from an earlier Init is dropped, and freed only when this surface owns it.
	if (m_clipMap) {
		Print(" Init CM  !!!");
		if (m_ownsClipMap)
			GeClipMap::Free(m_clipMap);
	}
	m_ownsClipMap = 0;
	m_clipMap = record->clip_map;
	if (!m_clipMap)
		return;
	// Selecting the monospaced area font keeps the area's own text in step with the monospaced
	// clip-map font measured next.
	if (m_monospace && m_userArea)
		m_userArea->DrawSetFont(USER_AREA_MONOSPACED_FONT);
	MeasureFont();
	m_initialised = true;
}

// Takes only the font size; the surface is not marked initialised.
void SurfaceC4D::Init(SurfaceID, WindowID wid) {
	Print(" SurfaceC4D::Init sid !!!");
	if (WindowData* record = WindowDataOf(wid))
		m_fontSize = static_cast<Int32>(record->font_size);
}

// With no user area every primitive draws into the clip map; one is allocated on the first call
// and reused on later ones, and the image with its alpha channel is freed right after Init
// whatever the result.
void SurfaceC4D::InitPixMap(int width, int height, Surface*, WindowID wid) {
	WindowData* record = WindowDataOf(wid);
	m_record = record;
	if (!record) {
		Print(" No WiD !!");
		return;
	}
	TakeEditorFont(record);
	m_userArea = nullptr;
	if (!m_clipMap) {
		m_ownsClipMap = 1;
		m_clipMap = GeClipMap::Alloc();
		if (!m_clipMap)
			return;
	} else if (!m_ownsClipMap) {
		Print(" m_cm  InitPixMap !!!");
	}
	BaseBitmap* image = BaseBitmap::Alloc();
	if (!image)
		return;
	IMAGERESULT result = image->Init(width, height, 32, INITBITMAPFLAGS_0);
	BaseBitmap* alpha = nullptr;
	if (result == IMAGERESULT_OK) {
		alpha = image->AddChannel(true, false);
		result = m_clipMap->Init(image, alpha);
	}
	BaseBitmap::Free(image);
	if (result != IMAGERESULT_OK) {
		GePrint(String(" !InitPM() ") + " " + String::IntToString(static_cast<Int32>(result)));
		return;
	}
	MeasureFont();
	m_initialised = true;
}

// Clip maps are kept until the surface is destroyed.
void SurfaceC4D::Release() {
	m_initialised = false;
}

bool SurfaceC4D::Initialised() {
	return m_initialised;
}

void SurfaceC4D::SetClipMapColour(ColourDesired colour, Int32 alpha) {
	const long value = colour.AsLong();
	m_clipMap->SetColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, alpha);
}

// On the user area the pen takes effect at once; offscreen the colour is stored for LineTo.
void SurfaceC4D::PenColour(ColourDesired fore) {
	if (m_userArea)
		m_userArea->DrawSetPen(ColourToVector(fore));
	else
		m_penColour = static_cast<Int32>(fore.AsLong());
}

int SurfaceC4D::LogPixelsY() {
	// With 72, points and device units agree: DeviceHeightFont hands back the points it was given.
	return 72;
}

Bool SurfaceC4D::DescribeDefaultFont() {
	// Remembering success lets DrawTextInMeasuringFont select the font without describing it
	// again.
	m_defaultFontDescribed = GeClipMap::GetDefaultFont(
		m_monospace ? GE_FONT_DEFAULT_MONOSPACED : GE_FONT_DEFAULT_SYSTEM, &m_fontDescription);
	if (!m_defaultFontDescribed)
		Print(" !GetDefaultFont ");
	return m_defaultFontDescribed;
}

Bool SurfaceC4D::RecordHoldsThisFont() const {
	// Only a surface that has a user area and draws to the window's own clip map shares the
	// record's measures, and only while monospace, custom font, size and, for a custom font, its
	// description all match.
	if (!m_userArea || !m_record || m_clipMap != m_record->clip_map)
		return false;
	const WindowData::MeasuredFont& measured = m_record->measured_font;
	if (!measured.valid || measured.monospace != m_monospace || measured.custom_font != m_customFont ||
		measured.size != m_fontSize)
		return false;
	return !m_customFont || measured.custom_description == m_fontDescription;
}

Bool SurfaceC4D::TakeRecordedMeasures() {
	if (!RecordHoldsThisFont())
		return false;
	const WindowData::MeasuredFont& measured = m_record->measured_font;
	m_textFontSelected = false;
	m_textHeight = m_record->text_height;
	// Leading is a tenth of the height, at least 0.1: a height of 14 gives leading 1.4 and a text
	// offset of 12.6.
	m_leading = std::max(0.1, 0.1 * m_textHeight);
	m_textOffset = m_textHeight - m_leading;
	m_widthN = m_record->width_n;
	m_widthBlank = m_record->width_blank;
	m_areaFontMeasuresAlike = measured.area_font_measures_alike;
	m_cellWidth = measured.cell_width;
	m_asciiAdvances = measured.ascii_advances;
	return true;
}

void SurfaceC4D::RecordMeasures(Bool fontSelected) {
	if (!m_record || m_clipMap != m_record->clip_map)
		return;
	WindowData::MeasuredFont& measured = m_record->measured_font;
	// Measures count as recorded only when the font was described and selected and the surface
	// draws to a user area.
	measured.valid = fontSelected && m_userArea != nullptr;
	if (!measured.valid)
		return;
	// -1 leaves the cells unmeasured, so the next surface measures them in MeasureCells and stores
	// them back here.
	measured.cell_width = -1;
	measured.monospace = m_monospace;
	measured.custom_font = m_customFont;
	measured.size = m_fontSize;
	if (m_customFont)
		measured.custom_description = m_fontDescription;
	else
		measured.custom_description.FlushAll();
	measured.area_font_measures_alike = m_areaFontMeasuresAlike;
}

void SurfaceC4D::MeasureFont() {
	// -1 marks the cells as not yet measured.
	m_cellWidth = -1;
	if (!m_clipMap || TakeRecordedMeasures())
		return;
	ClipMapDrawing drawing(m_clipMap);
	// A custom font uses m_fontDescription as the editor gave it; otherwise the host's default
	// font is described into it.
	const Bool described = m_customFont || DescribeDefaultFont();
	const Bool fontSelected = m_clipMap->SetFont(&m_fontDescription, static_cast<Float>(m_fontSize));
	if (!fontSelected)
		Print(" ! SetFontPM ");

	m_textFontSelected = false;
	m_textHeight = m_clipMap->GetTextHeight();
	m_leading = std::max(0.1, 0.1 * m_textHeight);
	m_textOffset = m_textHeight - m_leading;
	m_widthN = m_clipMap->GetTextWidth(String("n"));
	m_widthBlank = m_clipMap->GetTextWidth(String(" "));
	// A font that gives a blank no width falls back to the width of n.
	if (m_widthBlank <= 0)
		m_widthBlank = m_widthN;
	if (m_record) {
		m_record->ascent = m_clipMap->GetTextAscent();
		m_record->text_height = m_textHeight;
		m_record->width_n = m_widthN;
		m_record->width_blank = m_widthBlank;
		m_record->height_less_3 = m_textHeight - 3;
	}
	// The area's font measures alike only without a custom font and when height, baseline and the
	// width of a probe string all agree; otherwise DrawTextAt draws through the text image.
	if (m_userArea) {
		const String probe("Wi_n ");
		m_areaFontMeasuresAlike = !m_customFont && m_userArea->DrawGetFontHeight() == m_textHeight &&
			m_userArea->DrawGetFontBaseLine() == m_clipMap->GetTextAscent() &&
			m_userArea->DrawGetTextWidth(probe) == m_clipMap->GetTextWidth(probe);
	}
	RecordMeasures(described && fontSelected);
}

int SurfaceC4D::DeviceHeightFont(int points) {
	// Points arrive in hundredths and are clamped: 1000 gives 10, 6000 gives 48, 100 gives 2.
	const Float64 size = std::min(LARGEST_FONT, std::max(SMALLEST_FONT, points / 100.0));
	m_fontSize = static_cast<Int32>(size);
	if (m_record)
		m_record->font_size = size;
	MeasureFont();
	// For any non-negative points this equals points, since 36/72 rounds down: 1000 gives (72000 +
	// 36) / 72 = 1000; the 64-bit product cannot overflow.
	return static_cast<int>((static_cast<int64_t>(points) * 72 + 36) / 72);
}

void SurfaceC4D::MoveTo(int x, int y) {
	m_currentX = x;
	m_currentY = y;
}

// The pen moves to the end on either path, so successive calls chain into a polyline.
void SurfaceC4D::LineTo(int x, int y) {
	if (m_userArea) {
		m_userArea->DrawLine(static_cast<Int32>(m_currentX), static_cast<Int32>(m_currentY), x, y);
	} else if (m_clipMap) {
		ClipMapDrawing drawing(m_clipMap);
		SetClipMapColour(ColourDesired(m_penColour));
		m_clipMap->Line(static_cast<Int32>(m_currentX), static_cast<Int32>(m_currentY), x, y);
	}
	m_currentX = x;
	m_currentY = y;
}

// The back colour is not used; the user area draws the outline only, closing the last point to the
// first by the modulo.
void SurfaceC4D::Polygon(Point* pts, int npts, ColourDesired fore, ColourDesired) {
	if (!pts || npts <= 0)
		return;
	if (m_userArea) {
		m_userArea->DrawSetPen(ColourToVector(fore));
		for (int i = 0; i < npts; ++i) {
			const Point& from = pts[i];
			const Point& to = pts[(i + 1) % npts];
			m_userArea->DrawLine(Truncated(from.x), Truncated(from.y), Truncated(to.x), Truncated(to.y));
		}
	} else if (m_clipMap) {
		std::vector<GE_POINT2D> points(npts);
		for (int i = 0; i < npts; ++i)
			points[i] = GE_POINT2D{Truncated(pts[i].x), Truncated(pts[i].y)};
		ClipMapDrawing drawing(m_clipMap);
		SetClipMapColour(fore);
		m_clipMap->PolyLine(npts, points.data());
	}
}

// Outline only, in the fore colour; the back colour is not used.
void SurfaceC4D::RectangleDraw(PRectangle rc, ColourDesired fore, ColourDesired) {
	const auto [l, t, r, b] = TruncatedCorners(rc);
	if (m_userArea) {
		m_userArea->DrawSetPen(ColourToVector(fore));
		m_userArea->DrawLine(l, t, l, b);
		m_userArea->DrawLine(l, t, r, t);
		m_userArea->DrawLine(l, b, r, b);
		m_userArea->DrawLine(r, t, r, b);
	} else if (m_clipMap) {
		ClipMapDrawing drawing(m_clipMap);
		SetClipMapColour(fore);
		m_clipMap->Rect(l, t, r, b);
	}
}

void SurfaceC4D::FillRectangle(PRectangle rc, ColourDesired back) {
	const auto [l, t, r, b] = TruncatedCorners(rc);
	if (m_userArea) {
		m_userArea->DrawSetPen(ColourToVector(back));
		m_userArea->DrawRectangle(l, t, r, b);
	} else if (m_clipMap) {
		ClipMapDrawing drawing(m_clipMap);
		SetClipMapColour(back);
		// A 1 by 1 rectangle is set as a single pixel.
		if (rc.Width() == 1.0f && rc.Height() == 1.0f)
			m_clipMap->SetPixel(l, t);
		else
			m_clipMap->FillRect(l, t, r, b);
	}
}

// Tiles the pattern's image from the rectangle's top-left corner, stepping by the image's size;
// the last tiles may reach past the right and bottom edges. The tile size comes from the pattern's
// bitmap on a user area and from its clip map otherwise.
void SurfaceC4D::FillRectangle(PRectangle rc, Surface& surfacePattern) {
	SurfaceC4D& pattern = static_cast<SurfaceC4D&>(surfacePattern);
	GeClipMap* tiles = pattern.m_clipMap;
	if (!tiles || (!m_userArea && !m_clipMap))
		return;
	BaseBitmap* bitmap = tiles->GetBitmap();
	const Int32 w = m_userArea ? (bitmap ? bitmap->GetBw() : 0) : tiles->GetBw();
	const Int32 h = m_userArea ? (bitmap ? bitmap->GetBh() : 0) : tiles->GetBh();
	if (w <= 0 || h <= 0)
		return;
	ClipMapDrawing drawing(m_userArea ? nullptr : m_clipMap);
	for (Int32 x = Truncated(rc.left); x < rc.right; x += w) {
		for (Int32 y = Truncated(rc.top); y < rc.bottom; y += h) {
			if (m_userArea)
				m_userArea->DrawBitmap(bitmap, x, y, w, h, 0, 0, w, h, BITMAP_DRAW_WITH_ALPHA);
			else
				m_clipMap->Blit(x, y, *tiles, 0, 0, w, h, GE_CM_BLIT_COPY);
		}
	}
}

// On the user area a filled rectangle in the back colour; on the clip map an ellipse in whatever
// colour the clip map already holds.
void SurfaceC4D::RoundedRectangle(PRectangle rc, ColourDesired, ColourDesired back) {
	Print(" RoundedRectangle 2");
	const auto [l, t, r, b] = TruncatedCorners(rc);
	if (m_userArea) {
		m_userArea->DrawSetPen(ColourToVector(back));
		m_userArea->DrawRectangle(l, t, r, b);
	} else if (m_clipMap) {
		ClipMapDrawing drawing(m_clipMap);
		m_clipMap->Ellipse(l, t, r, b);
	}
}

void SurfaceC4D::AlphaRectangle(PRectangle rc, int cornerSize, ColourDesired fill, int alphaFill,
	ColourDesired outline, int alphaOutline, int) {
	const auto [l, t, r, b] = TruncatedCorners(rc);
	// On the user area alpha and outline are not used: a filled rectangle one pixel in at right
	// and bottom.
	if (m_userArea) {
		m_userArea->DrawSetPen(ColourToVector(fill));
		m_userArea->DrawRectangle(l, t, r - 1, b - 1);
		return;
	}
	if (!m_clipMap)
		return;
	ClipMapDrawing drawing(m_clipMap);
	SetClipMapColour(fill, alphaFill);
	// The corner cut is a fourteenth of the height, truncated: 28 pixels give a cut of 2, anything
	// under 14 gives 0 and a plain rectangle. Right and bottom are drawn one pixel in.
	const Int32 cut = static_cast<Int32>((rc.bottom - rc.top) / 14);
	if (cut == 0) {
		m_clipMap->FillRect(l, t, r - 1, b - 1);
		if (cornerSize > 0) {
			SetClipMapColour(outline, alphaOutline);
			m_clipMap->Rect(l, t, r - 1, b - 1);
		}
		return;
	}
	// Nine points: the ninth repeats the first, so the outline closes.
	const GE_POINT2D octagon[] = {
		{l, t + cut}, {l + cut, t}, {r - cut - 1, t}, {r - 1, t + cut}, {r - 1, b - cut - 1},
		{r - cut - 1, b - 1}, {l + cut, b - 1}, {l, b - cut - 1}, {l, t + cut},
	};
	m_clipMap->FillPolygon(9, octagon);
	if (cornerSize > 0) {
		SetClipMapColour(outline, alphaOutline);
		m_clipMap->PolyLine(9, octagon);
	}
}

void SurfaceC4D::DrawRGBAImage(PRectangle, int, int, const unsigned char*) {
	Print("  DrawRGBAImage ");
}

// On the user area a filled rectangle in the back colour; on the clip map an ellipse filled in the
// fore colour.
void SurfaceC4D::Ellipse(PRectangle rc, ColourDesired fore, ColourDesired back) {
	const auto [l, t, r, b] = TruncatedCorners(rc);
	if (m_userArea) {
		m_userArea->DrawSetPen(ColourToVector(back));
		m_userArea->DrawRectangle(l, t, r, b);
	} else if (m_clipMap) {
		ClipMapDrawing drawing(m_clipMap);
		SetClipMapColour(fore);
		m_clipMap->FillEllipse(l, t, r, b);
	}
}

void SurfaceC4D::Copy(PRectangle rc, Point from, Surface& surfaceSource) {
	SurfaceC4D& source = static_cast<SurfaceC4D&>(surfaceSource);
	if (!source.m_clipMap)
		return;
	const Int32 left = Truncated(rc.left), top = Truncated(rc.top);
	Int32 w = Truncated(rc.right - rc.left);
	Int32 h = Truncated(rc.bottom - rc.top);
	if (m_userArea) {
		const Int32 areaWidth = m_userArea->GetWidth();
		const Int32 areaHeight = m_userArea->GetHeight();
		// The copy is cut at the area's edge: an area 500 wide, left 450 and w 100 give w 50.
		if (w + left >= areaWidth)
			w = areaWidth - left;
		if (h + top >= areaHeight)
			h = areaHeight - top;
		BaseBitmap* bitmap = source.m_clipMap->GetBitmap();
		// Nothing of the rectangle lies inside the area, or nothing is left to copy.
		if (!bitmap || w <= 0 || h <= 0)
			return;
		m_userArea->DrawBitmap(bitmap, left, top, w, h, Truncated(from.x), Truncated(from.y), w, h,
			BITMAP_DRAW_WITH_ALPHA);
	} else if (m_clipMap) {
		// The part of the source that starts at `from` and has the rectangle's size (the
		// component picks the phase of its dotted guides this way), cut to the source.
		const Int32 x1 = Truncated(from.x), y1 = Truncated(from.y);
		// x2 and y2 are end coordinates, cut to the source: from x 3 with w 10 on a source 8 wide
		// gives x2 8.
		const Int32 x2 = std::min(x1 + w, source.m_clipMap->GetBw());
		const Int32 y2 = std::min(y1 + h, source.m_clipMap->GetBh());
		if (x1 < 0 || y1 < 0 || x2 <= x1 || y2 <= y1)
			return;
		ClipMapDrawing drawing(m_clipMap);
		m_clipMap->Blit(left, top, *source.m_clipMap, x1, y1, x2, y2, GE_CM_BLIT_COPY);
	}
}

// Three paths: on the user area through the text image when fonts differ or cells are in use, else
// with the area's own DrawText; offscreen straight into the clip map. Baseline 20 with text offset
// 12.6 gives a top y of 7.
void SurfaceC4D::DrawTextAt(PRectangle rc, XYPOSITION ybase, const char* s, int len,
	ColourDesired fore, ColourDesired back, Bool clipped, Bool transparent) {
	if (!s || len < 0)
		return;
	// Picks up a font change made since measuring before any width is taken.
	if (m_userArea)
		FollowEditorFont();
	const String text(s, len, STRINGENCODING_UTF8);
	const Int32 x = Truncated(rc.left);
	const Int32 y = static_cast<Int32>(Truncated(ybase) - m_textOffset);
	// Characters whose cells are wider than they are go one by one where they were measured.
	Bool inCells = false;
	if (InCells() && m_clipMap) {
		ClipMapDrawing measuring(m_clipMap);
		inCells = LayOut(s, len);
	}
	if (m_userArea && (!m_areaFontMeasuresAlike || inCells)) {
		// LayOut returns true only when some cell differs, so m_cells is not empty here; its last
		// right edge is the width of the whole text.
		Int32 width = inCells ? m_cells.back().right : 0;
		if (!inCells && m_clipMap) {
			ClipMapDrawing measuring(m_clipMap);
			width = ClipMapTextWidth(text);
		}
		if (clipped) {
			m_userArea->SetClippingRegion(x, Truncated(rc.top), Truncated(rc.right - rc.left),
				Truncated(rc.bottom - rc.top));
		}
		DrawTextInMeasuringFont(text, s, width, inCells, x, y, fore, back, transparent);
		if (clipped)
			m_userArea->ClearClippingRegion();
		return;
	}
	if (m_userArea) {
		if (transparent)
			m_userArea->DrawSetTextCol(ColourToVector(fore), TRANSPARENT_COLOUR_ID);
		else
			m_userArea->DrawSetTextCol(ColourToVector(fore), ColourToVector(back));
		if (clipped) {
			m_userArea->SetClippingRegion(x, Truncated(rc.top), Truncated(rc.right - rc.left),
				Truncated(rc.bottom - rc.top));
		}
		m_userArea->DrawText(text, x, y, 0);
		if (clipped)
			m_userArea->ClearClippingRegion();
		return;
	}
	if (!m_clipMap)
		return;
	// Transparent blanks leave nothing to draw.
	if (transparent && std::all_of(s, s + len, [](char c) { return c == ' '; }))
		return;
	ClipMapDrawing drawing(m_clipMap);
	// Opaque text first fills the rectangle from x to its right and bottom edges with the back
	// colour.
	if (!transparent) {
		SetClipMapColour(back);
		m_clipMap->FillRect(x, Truncated(rc.top), Truncated(rc.right), Truncated(rc.bottom));
	}
	SetClipMapColour(fore);
	if (inCells)
		DrawCells(m_clipMap, x, y, s);
	else
		m_clipMap->TextAt(x, y, text);
}

void SurfaceC4D::DrawCells(GeClipMap* target, Int32 x, Int32 y, const char* s) {
	for (const CharacterCell& cell : m_cells) {
		// Centres each character in its cells: a cell 16 wide with an advance of 7 gives a margin
		// of 4; a character wider than its cells gets no margin.
		const Int32 margin = std::max<Int32>(0, (cell.right - cell.left - cell.advance) / 2);
		target->TextAt(x + cell.left + margin, y, String(s + cell.first, cell.bytes, STRINGENCODING_UTF8));
	}
}

void SurfaceC4D::FollowEditorFont() {
	// Measures again only when the record's size or the editor's monospace, custom font or
	// description differ from what this surface measured; without an editor the surface keeps its
	// own monospace choice.
	if (!m_record || !m_clipMap)
		return;
	const ScintillaC4D* editor = m_record->editor;
	const Bool customFont = editor && editor->HasFlag(SCIFLAG_CUSTOM_FONT);
	const Bool monospace = editor ? editor->m_monospace != 0 : m_monospace;
	const Bool sameCustomFont = !customFont || editor->m_fontDescription == m_fontDescription;
	if (static_cast<Int32>(m_record->font_size) == m_fontSize && customFont == m_customFont &&
		monospace == m_monospace && sameCustomFont)
		return;
	TakeEditorFont(m_record);
	// The area's own font must follow too: text it draws is measured against it.
	if (m_userArea)
		m_userArea->DrawSetFont(m_monospace ? USER_AREA_MONOSPACED_FONT : USER_AREA_DEFAULT_FONT);
	MeasureFont();
}

Bool SurfaceC4D::PrepareTextImage(Int32 width, Int32 height, ColourDesired colour, Bool transparent) {
	if (!m_textClipMap)
		m_textClipMap = GeClipMap::Alloc();
	if (!m_textClipMap)
		return false;
	// The image only grows; text uses its top-left corner.
	const Int32 imageWidth = std::max(width, m_textClipMap->GetBw());
	const Int32 imageHeight = std::max(height, m_textClipMap->GetBh());
	if (imageWidth != m_textClipMap->GetBw() || imageHeight != m_textClipMap->GetBh()) {
		m_textFontSelected = false;
		if (m_textClipMap->Init(imageWidth, imageHeight, 32) != IMAGERESULT_OK)
			return false;
	}
	const long value = colour.AsLong();
	const Int32 r = value & 0xFF, g = (value >> 8) & 0xFF, b = (value >> 16) & 0xFF;
	if (!transparent) {
		ClipMapDrawing drawing(m_textClipMap);
		m_textClipMap->SetColor(r, g, b, 255);
		// FillRect's corners are inclusive, so width - 1 and height - 1 cover exactly width by
		// height pixels.
		m_textClipMap->FillRect(0, 0, width - 1, height - 1);
		return true;
	}
	// Transparent text starts from its own colour at zero coverage, so that its anti-aliased
	// edges blend onto whatever the area already shows: one such row, copied into every row.
	if (!m_textRowClipMap)
		m_textRowClipMap = GeClipMap::Alloc();
	BaseBitmap* row = BaseBitmap::Alloc();
	BaseBitmap* alpha = nullptr;
	if (row && row->Init(width, 1, 32, INITBITMAPFLAGS_0) == IMAGERESULT_OK)
		alpha = row->AddChannel(true, false);
	if (alpha) {
		for (Int32 column = 0; column < width; ++column) {
			row->SetPixel(column, 0, r, g, b);
			row->SetAlphaPixel(alpha, column, 0, 0);
		}
	}
	const Bool ready = alpha && m_textRowClipMap && m_textRowClipMap->Init(row, alpha) == IMAGERESULT_OK;
	BaseBitmap::Free(row);
	if (!ready)
		return false;
	ClipMapDrawing drawing(m_textClipMap);
	for (Int32 y = 0; y < height; ++y)
		m_textClipMap->Blit(0, y, *m_textRowClipMap, 0, 0, width, 1, GE_CM_BLIT_COPY);
	return true;
}

void SurfaceC4D::DrawTextInMeasuringFont(const String& text, const char* s, Int32 width, Bool inCells,
	Int32 x, Int32 y, ColourDesired fore, ColourDesired back, Bool transparent) {
	// Height is rounded up: 12.3 gives 13.
	const Int32 height = static_cast<Int32>(std::ceil(m_textHeight));
	if (width <= 0 || height <= 0 || !PrepareTextImage(width, height, transparent ? fore : back, transparent))
		return;
	{
		ClipMapDrawing drawing(m_textClipMap);
		// The font is selected once per image and again only after PrepareTextImage re-initialises
		// it.
		if (!m_textFontSelected && (m_customFont || m_defaultFontDescribed || DescribeDefaultFont()))
			m_textFontSelected = m_textClipMap->SetFont(&m_fontDescription, static_cast<Float>(m_fontSize));
		const long colour = fore.AsLong();
		m_textClipMap->SetColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 255);
		if (inCells)
			DrawCells(m_textClipMap, 0, 0, s);
		else
			m_textClipMap->TextAt(0, 0, text);
	}
	m_userArea->DrawBitmap(m_textClipMap->GetBitmap(), x, y, width, height, 0, 0, width, height,
		BITMAP_DRAW_WITH_ALPHA);
}

void SurfaceC4D::DrawTextNoClip(PRectangle rc, Font&, XYPOSITION ybase, const char* s, int len,
	ColourDesired fore, ColourDesired back) {
	DrawTextAt(rc, ybase, s, len, fore, back, false, false);
}

void SurfaceC4D::DrawTextClipped(PRectangle rc, Font&, XYPOSITION ybase, const char* s, int len,
	ColourDesired fore, ColourDesired back) {
	DrawTextAt(rc, ybase, s, len, fore, back, true, false);
}

void SurfaceC4D::DrawTextTransparent(PRectangle rc, Font&, XYPOSITION ybase, const char* s, int len,
	ColourDesired fore) {
	// Transparent text passes fore as back too; the transparent path never fills, so the second
	// colour goes unused.
	DrawTextAt(rc, ybase, s, len, fore, fore, false, true);
}

Int32 SurfaceC4D::ClipMapTextWidth(const String& text) {
	return m_clipMap->GetTextWidth(text);
}

void SurfaceC4D::MeasureCells() {
	// A cell width of 0 or more means this font's cells are already measured.
	if (m_cellWidth >= 0)
		return;
	m_cellWidth = 0;
	// The 95 characters from blank to tilde; the cell is as wide as the widest of their advances.
	for (char c = ' '; c <= '~'; ++c) {
		const Int32 advance = ClipMapTextWidth(String(&c, 1, STRINGENCODING_8BIT));
		m_asciiAdvances[static_cast<size_t>(c - ' ')] = advance;
		m_cellWidth = std::max(m_cellWidth, advance);
	}
	// The component makes a surface for each measuring: the next one of this window and font
	// takes the cells from the record.
	if (RecordHoldsThisFont()) {
		m_record->measured_font.cell_width = m_cellWidth;
		m_record->measured_font.ascii_advances = m_asciiAdvances;
	}
}

template <typename Visit>
Bool SurfaceC4D::ForEachCell(const char* s, int len, Visit&& visit) {
	// Without cells each width is the character's own advance and the result is false.
	const Bool inCells = InCells();
	if (inCells)
		MeasureCells();
	Bool cellsDiffer = false;
	Int32 x = 0;
	for (int k = 0; k < len;) {
		// Characters are taken by their UTF-8 length, capped at the bytes left.
		const int bytes = std::min(Utf8CharacterBytes(static_cast<unsigned char>(s[k])), len - k);
		const Bool printableAscii = bytes == 1 && s[k] >= ' ' && s[k] <= '~';
		const Int32 advance = inCells && printableAscii ? m_asciiAdvances[static_cast<size_t>(s[k] - ' ')]
			: ClipMapTextWidth(String(s + k, bytes, STRINGENCODING_UTF8));
		// In cells the advance is rounded up to whole cells: with cells 8 wide, 8 gives 8, 13
		// gives 16 and 0 gives 8 (at least one cell). A zero cell width gives every character zero
		// width.
		Int32 width = advance;
		// Every cell holds its printable ASCII character; wider characters take as many cells
		// as they need, so that no two characters overlap.
		if (inCells)
			width = m_cellWidth > 0 ? std::max<Int32>(1, (advance + m_cellWidth - 1) / m_cellWidth) * m_cellWidth : 0;
		cellsDiffer = cellsDiffer || width != advance;
		visit(CharacterCell{k, bytes, x, x + width, advance});
		x += width;
		k += bytes;
	}
	return cellsDiffer;
}

// The result tells DrawTextAt whether drawing must follow the cells rather than the plain run of
// text.
Bool SurfaceC4D::LayOut(const char* s, int len) {
	m_cells.clear();
	return ForEachCell(s, len, [this](const CharacterCell& cell) { m_cells.push_back(cell); });
}

void SurfaceC4D::MeasureWidths(Font&, const char* s, int len, XYPOSITION* positions) {
	if (!s || len <= 0 || !positions || !m_clipMap)
		return;
	ClipMapDrawing drawing(m_clipMap);
	// Without Unicode each byte is measured alone and the sums accumulate: widths 7, 3, 7 give
	// positions 7, 10, 17.
	if (!m_unicodeMode) {
		Print("  MeasureWidths CA > <");
		Int32 sum = 0;
		for (int i = 0; i < len; ++i) {
			sum += ClipMapTextWidth(String(s + i, 1, STRINGENCODING_8BIT));
			positions[i] = static_cast<XYPOSITION>(sum);
		}
		return;
	}
	// Every byte of a character gets the right edge of its cells, so a three-byte character fills
	// three positions with the same value.
	ForEachCell(s, len, [positions](const CharacterCell& cell) {
		std::fill(positions + cell.first, positions + cell.first + cell.bytes, static_cast<XYPOSITION>(cell.right));
	});
}

XYPOSITION SurfaceC4D::WidthText(Font&, const char* s, int len) {
	// Without a clip map or text the width is len widths of n, which is 0 for empty text.
	if (!s || len <= 0 || !m_clipMap)
		return static_cast<XYPOSITION>(std::max(len, 0) * m_widthN);
	ClipMapDrawing drawing(m_clipMap);
	Int32 width = 0;
	if (InCells()) {
		ForEachCell(s, len, [&width](const CharacterCell& cell) { width = cell.right; });
	} else {
		width = ClipMapTextWidth(String(s, len, STRINGENCODING_UTF8));
	}
	// A measured width of 0 falls back to len widths of n: 3 bytes with n 7 wide give 21.
	if (width <= 0)
		return static_cast<XYPOSITION>(len * m_widthN);
	return static_cast<XYPOSITION>(width);
}

// The component asks only for the blank's width: its tab stops are made of it.
XYPOSITION SurfaceC4D::WidthChar(Font&, char) {
	if (!m_clipMap)
		return static_cast<XYPOSITION>(m_widthBlank);
	ClipMapDrawing drawing(m_clipMap);
	Int32 width = 0;
	// In cells a tab stop is a whole number of cells, so tabs line up with the laid-out
	// characters.
	if (InCells()) {
		MeasureCells();
		width = m_cellWidth;
	} else {
		width = ClipMapTextWidth(String(" "));
	}
	return static_cast<XYPOSITION>(width > 0 ? width : m_widthBlank);
}

// Ascent is the full text height and Descent the leading, so Height is their sum: 14 gives 15.4.
XYPOSITION SurfaceC4D::Ascent(Font&) {
	return static_cast<XYPOSITION>(m_textHeight);
}

XYPOSITION SurfaceC4D::Descent(Font&) {
	return static_cast<XYPOSITION>(m_leading);
}

XYPOSITION SurfaceC4D::InternalLeading(Font&) {
	return 0;
}

XYPOSITION SurfaceC4D::ExternalLeading(Font&) {
	return 0;
}

XYPOSITION SurfaceC4D::Height(Font& font) {
	return Ascent(font) + Descent(font);
}

XYPOSITION SurfaceC4D::AverageCharWidth(Font&) {
	// The user area measures n only when the clip map gave it no width.
	if (m_widthN == 0 && m_userArea)
		m_widthN = m_userArea->DrawGetTextWidth(String("n"));
	return static_cast<XYPOSITION>(m_widthN);
}

void SurfaceC4D::SetClip(PRectangle) {}

void SurfaceC4D::FlushCachedState() {}

void SurfaceC4D::SetUnicodeMode(bool unicodeMode) {
	m_unicodeMode = unicodeMode;
}

void SurfaceC4D::SetDBCSMode(int) {}
