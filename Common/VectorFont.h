// Text drawn as line strokes with a built-in stroke font, handed to a caller's line sink.
//
// Font units: y grows upward, the baseline is at 0, capitals reach about 0.21. A character with a
// glyph moves the pen by the glyph's width + 0.05, one without (the blank, control codes) by 0.1;
// bytes above 127 are skipped without moving the pen. Each stroke end is (pen + point) * scale,
// then taken through the matrix when one is given, and its x and y go to the sink.
#ifndef COMMON_VECTORFONT_H
#define COMMON_VECTORFONT_H

#include "c4d.h"

namespace VECTOR_FONT
{
struct Vector32
{
	Float32 x;
	Float32 y;
	Float32 z;
};

// Stored row by row. A point is a row vector times the matrix: row 3 is the translation, and the
// fourth column is not read.
using Matrix44 = Float32[4][4];

// out = in when m is null, else in times the matrix.
void TransformVector(const Matrix44* m, const Vector32& in, Vector32& out);

// Where the font's strokes go; supplied by the caller, who keeps it alive as long as the font.
class LineSink
{
public:
	// A glyph of strokeCount strokes follows.
	virtual void BeginGlyph(Int32 strokeCount) = 0;
	// One stroke, already scaled and transformed.
	virtual void Stroke(Float32 x1, Float32 y1, Float32 x2, Float32 y2) = 0;
	// The font never calls this; a sink that gathers strokes may use it to hand them on.
	virtual void Flush() {}
	virtual void EndGlyph() = 0;

protected:
	~LineSink() = default;
};

// One slot per byte value. indices points at `count` little-endian UInt16 values inside the font
// block (not aligned, read byte by byte); null when the byte has no glyph.
struct VectorGlyph
{
	Float32 minX;
	Float32 maxX;
	Float32 minY;
	Float32 maxY;
	UInt16 count;
	const UChar* indices;
};

class MyVectorFont;

class VectorFont
{
public:
	// A font on the built-in block; null when memory is exhausted.
	static MyVectorFont* Alloc(LineSink& sink);
	// A font on another block of `size` bytes, which is read in place and must outlive the font.
	// A block that is not tagged "FONT" or not of version 1 gives a font without glyphs; so does
	// a damaged one, which is also reported on the console.
	static MyVectorFont* Alloc(LineSink& sink, const UChar* block, Int64 size);
	// Null is ignored.
	static void Free(VectorFont* font);

	// The tallest character's height (glyph height + 0.05, 0.1 without a glyph) over the byte
	// values 1 to 254; 0.1 at least.
	virtual Float32 GetMaxHeight() const = 0;
	// Formats printf-style into at most 8,191 bytes (longer output is cut) and draws them as one
	// line. The format must be the program's own text, never data.
	virtual void DrawFormatted(const Matrix44* m, Float32 scale, Bool centre, const Char* format, ...)
		__attribute__((format(printf, 5, 6))) = 0;
	// With centring, each line feed starts a new line one line height lower; without, the text
	// stays on one line and a line feed is a character without glyph.
	virtual void DrawMultiLine(Float32 scale, Bool centre, const Char* text) = 0;
	// The String in the host's 8-bit encoding, at most 8,191 bytes of it, as one line.
	virtual void DrawString(Float32 scale, Bool centre, const String& text) = 0;
	virtual ~VectorFont() = default;
};

class MyVectorFont : public VectorFont
{
public:
	// Use VectorFont::Alloc: it also loads the block.
	explicit MyVectorFont(LineSink& sink);
	~MyVectorFont() override;

	Float32 GetMaxHeight() const override;
	void DrawFormatted(const Matrix44* m, Float32 scale, Bool centre, const Char* format, ...) override
		__attribute__((format(printf, 5, 6)));
	void DrawMultiLine(Float32 scale, Bool centre, const Char* text) override;
	void DrawString(Float32 scale, Bool centre, const String& text) override;

private:
	friend class VectorFont;

	void Load(const UChar* block, Int64 size);
	Float32 Advance(UChar c) const;
	Float32 Height(UChar c) const;
	Float32 Width(const UChar* text) const;
	void DrawOneLine(const UChar* text, Bool centre, Float32 scale, const Matrix44* m);
	// Draws the byte's glyph at the pen and moves the pen past it.
	void DrawCharacter(UChar c, Float32& penX, Float32 penY, Float32 scale, const Matrix44* m);

	Int32 m_version;  // 0 when the block was not recognised
	Int32 m_pointCount;
	Int32 m_glyphCount;
	const UChar* m_points;  // m_pointCount little-endian Float32 pairs in the block
	Int32 m_indexTotal;
	VectorGlyph m_glyphs[256];
	LineSink& m_sink;
};
} // namespace VECTOR_FONT

#endif
