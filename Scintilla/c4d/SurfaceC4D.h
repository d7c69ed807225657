// The component's drawing surface on the host. Window mode draws straight into the editor's
// user area during a draw message and measures on the editor's shared 1 x 1 clip map; pixmap
// mode draws into a clip map of its own that the component later copies onto the window.
// All styles share one font: the host's default system or monospaced font, or the editor's
// custom font, at the size the component last asked for.
#ifndef SURFACEC4D_H
#define SURFACEC4D_H

#include <array>
#include <vector>

#include "c4d.h"

#include "Platform.h"

struct WindowData;

class SurfaceC4D : public Scintilla::Surface {
public:
	SurfaceC4D() = default;
	~SurfaceC4D() override;

	void Init(Scintilla::WindowID wid) override;
	void Init(Scintilla::SurfaceID sid, Scintilla::WindowID wid) override;
	void InitPixMap(int width, int height, Scintilla::Surface* surface, Scintilla::WindowID wid) override;

	void Release() override;
	bool Initialised() override;
	void PenColour(Scintilla::ColourDesired fore) override;
	int LogPixelsY() override;
	int DeviceHeightFont(int points) override;
	void MoveTo(int x, int y) override;
	void LineTo(int x, int y) override;
	void Polygon(Scintilla::Point* pts, int npts, Scintilla::ColourDesired fore,
		Scintilla::ColourDesired back) override;
	void RectangleDraw(Scintilla::PRectangle rc, Scintilla::ColourDesired fore,
		Scintilla::ColourDesired back) override;
	void FillRectangle(Scintilla::PRectangle rc, Scintilla::ColourDesired back) override;
	void FillRectangle(Scintilla::PRectangle rc, Scintilla::Surface& surfacePattern) override;
	void RoundedRectangle(Scintilla::PRectangle rc, Scintilla::ColourDesired fore,
		Scintilla::ColourDesired back) override;
	void AlphaRectangle(Scintilla::PRectangle rc, int cornerSize, Scintilla::ColourDesired fill,
		int alphaFill, Scintilla::ColourDesired outline, int alphaOutline, int flags) override;
	void DrawRGBAImage(Scintilla::PRectangle rc, int width, int height,
		const unsigned char* pixelsImage) override;
	void Ellipse(Scintilla::PRectangle rc, Scintilla::ColourDesired fore,
		Scintilla::ColourDesired back) override;
	void Copy(Scintilla::PRectangle rc, Scintilla::Point from, Scintilla::Surface& surfaceSource) override;

	void DrawTextNoClip(Scintilla::PRectangle rc, Scintilla::Font& font, Scintilla::XYPOSITION ybase,
		const char* s, int len, Scintilla::ColourDesired fore, Scintilla::ColourDesired back) override;
	void DrawTextClipped(Scintilla::PRectangle rc, Scintilla::Font& font, Scintilla::XYPOSITION ybase,
		const char* s, int len, Scintilla::ColourDesired fore, Scintilla::ColourDesired back) override;
	void DrawTextTransparent(Scintilla::PRectangle rc, Scintilla::Font& font,
		Scintilla::XYPOSITION ybase, const char* s, int len, Scintilla::ColourDesired fore) override;
	void MeasureWidths(Scintilla::Font& font, const char* s, int len,
		Scintilla::XYPOSITION* positions) override;
	Scintilla::XYPOSITION WidthText(Scintilla::Font& font, const char* s, int len) override;
	Scintilla::XYPOSITION WidthChar(Scintilla::Font& font, char ch) override;
	Scintilla::XYPOSITION Ascent(Scintilla::Font& font) override;
	Scintilla::XYPOSITION Descent(Scintilla::Font& font) override;
	Scintilla::XYPOSITION InternalLeading(Scintilla::Font& font) override;
	Scintilla::XYPOSITION ExternalLeading(Scintilla::Font& font) override;
	Scintilla::XYPOSITION Height(Scintilla::Font& font) override;
	Scintilla::XYPOSITION AverageCharWidth(Scintilla::Font& font) override;

	void SetClip(Scintilla::PRectangle rc) override;
	void FlushCachedState() override;
	void SetUnicodeMode(bool unicodeMode) override;
	void SetDBCSMode(int codePage) override;

	// Selects the font on the clip map and measures its metrics into the surface (and the
	// record it is bound to).
	void MeasureFont();

	GeClipMap* ClipMap() const { return m_clipMap; }
	Bool IsWindowMode() const { return m_userArea != nullptr; }
	Int32 FontSize() const { return m_fontSize; }
	Float64 TextOffset() const { return m_textOffset; }

private:
	// Reads font size, monospace and custom font from the record and its editor.
	void TakeEditorFont(WindowData* record);
	// Fills the font description with the host's default font of the surface's kind.
	Bool DescribeDefaultFont();
	// Window mode: takes the metrics the record holds when its clip map was last measured in
	// the font this surface wants; false when it must measure.
	Bool TakeRecordedMeasures();
	// Whether the window's record describes the font this surface has selected.
	Bool RecordHoldsThisFont() const;
	// Window mode: notes in the record which font its clip map now holds (or that it is unknown).
	void RecordMeasures(Bool fontSelected);
	// Where one character of a text goes: its bytes, the cell measured for it (from the text's
	// start) and its own advance in the font.
	struct CharacterCell {
		int first;
		int bytes;
		Int32 left;
		Int32 right;
		Int32 advance;
	};
	// Whether text is laid out in cells of one width (monospace in Unicode mode), whatever the
	// font's own widths are.
	Bool InCells() const { return m_monospace && m_unicodeMode; }
	// Measures the cell and the advances of printable ASCII, once per font; the caller brackets
	// the clip map.
	void MeasureCells();
	// Hands each character's cell of the text, in order, to `visit`; true when a character's
	// cell differs from its advance. The caller brackets the clip map.
	template <typename Visit>
	Bool ForEachCell(const char* s, int len, Visit&& visit);
	// Lays the text out into m_cells; true when a character's cell differs from its advance, so
	// that it must be drawn on its own. The caller brackets the clip map.
	Bool LayOut(const char* s, int len);
	// Draws the characters of m_cells, each centred in its cell, the text starting at (x, y).
	void DrawCells(GeClipMap* target, Int32 x, Int32 y, const char* s);
	// Host drawing of one text in either mode; the clip map and colours are set by the caller.
	void DrawTextAt(Scintilla::PRectangle rc, Scintilla::XYPOSITION ybase, const char* s, int len,
		Scintilla::ColourDesired fore, Scintilla::ColourDesired back, Bool clipped, Bool transparent);
	// Window mode: text drawn in the measuring font when the user area's font would not
	// match the measured positions (a custom font, another size after zooming, characters in
	// cells wider than they are): `width` wide, in the cells of m_cells when `inCells`.
	void DrawTextInMeasuringFont(const String& text, const char* s, Int32 width, Bool inCells, Int32 x,
		Int32 y, Scintilla::ColourDesired fore, Scintilla::ColourDesired back, Bool transparent);
	// Window mode: the top-left width x height of the text image in one colour, opaque or
	// fully transparent; false when no image could be had.
	Bool PrepareTextImage(Int32 width, Int32 height, Scintilla::ColourDesired colour, Bool transparent);
	// Window mode: measures again when the editor's font changed since the surface was bound.
	void FollowEditorFont();
	Int32 ClipMapTextWidth(const String& text);
	void SetClipMapColour(Scintilla::ColourDesired colour, Int32 alpha = 255);

	GeUserArea* m_userArea = nullptr;
	WindowData* m_record = nullptr;
	GeClipMap* m_clipMap = nullptr;
	Int32 m_ownsClipMap = 1;
	Int32 m_penColour = 0;
	Float64 m_currentX = 0;
	Float64 m_currentY = 0;
	BaseContainer m_fontDescription;
	Float64 m_leading = 0;
	Float64 m_textHeight = 20.0;
	Float64 m_widthN = 7.0;
	Float64 m_widthBlank = 7.0;
	Float64 m_textOffset = 0;
	Int32 m_fontSize = 12;
	Bool m_initialised = false;
	Bool m_unicodeMode = false;
	Bool m_monospace = true;
	Bool m_customFont = false;
	// Whether m_fontDescription holds the default font (it is described when first needed).
	Bool m_defaultFontDescribed = false;
	// Window mode: whether the user area's font draws text exactly where the clip map measures it.
	Bool m_areaFontMeasuresAlike = true;
	// Window mode: renders text in the measuring font for DrawTextInMeasuringFont; owned.
	GeClipMap* m_textClipMap = nullptr;
	// Window mode: one row of the text image's starting colour, copied into each of its rows.
	GeClipMap* m_textRowClipMap = nullptr;
	// Whether the text image holds the measuring font since the last measuring.
	Bool m_textFontSelected = false;
	// Monospace: the widest advance of printable ASCII, the width of one cell; -1 until measured
	// in the current font.
	Int32 m_cellWidth = -1;
	std::array<Int32, 95> m_asciiAdvances{};
	// The last text laid out (kept to spare an allocation per call).
	std::vector<CharacterCell> m_cells;
};

// A host colour vector from the component's 0xBBGGRR colour (each channel / 255.99).
Vector ColourToVector(Scintilla::ColourDesired colour);

#endif
