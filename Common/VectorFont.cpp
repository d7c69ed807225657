/*
 * Reads a stroke-font block in place and turns text into line strokes handed to the caller's sink.
 * Load checks the tag, the version and every glyph record before it fills any of the 256 glyph
 * slots; each filled slot points at its indices inside the block and keeps the bounding box of the
 * points it uses. DrawCharacter reads each stroke's two points, adds the pen, scales, transforms
 * and passes them to the sink between BeginGlyph and EndGlyph, then moves the pen. The single-line
 * and multi-line drawers only move the pen around it, and since points are never copied the block
 * must outlive the font.
 */
#include "VectorFont.h"

#include "VectorFontBlock.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace VECTOR_FONT
{
namespace
{
// Header layout: tag at byte 0, version at 4, point count at 8, glyph count at 12, index total at
// 16. A point is two Float32, a record is one byte for the character and a UInt16 count, then that
// many UInt16 indices.
constexpr char kMagic[4] = {'F', 'O', 'N', 'T'};
constexpr Int32 kVersion = 1;
constexpr Int64 kHeaderSize = 20;
constexpr Int64 kPointSize = 8;
constexpr Int64 kRecordHeaderSize = 3;
constexpr Int64 kIndexSize = 2;

constexpr Float32 kGlyphSpacing = 0.05f;
constexpr Float32 kEmptyAdvance = 0.1f;
// With its terminating zero.
constexpr Int32 kTextBufferSize = 8192;
constexpr UChar kLastAscii = 127;

// The block is little-endian and packed: values are put together byte by byte, wherever they sit.
UInt16 ReadUInt16(const UChar* p)
{
	// Low byte first: bytes 0x34, 0x12 give 0x1234.
	return static_cast<UInt16>(p[0] | (p[1] << 8));
}

UInt32 ReadUInt32(const UChar* p)
{
	return static_cast<UInt32>(p[0]) | (static_cast<UInt32>(p[1]) << 8) | (static_cast<UInt32>(p[2]) << 16) |
	       (static_cast<UInt32>(p[3]) << 24);
}

Int32 ReadInt32(const UChar* p)
{
	// The same four bytes read as signed, so FF FF FF FF gives -1 and is caught by the
	// negative-count checks in Load.
	return static_cast<Int32>(ReadUInt32(p));
}

Float32 ReadFloat32(const UChar* p)
{
	const UInt32 bits = ReadUInt32(p);
	Float32 value;
	// Copying the bit pattern reads an unaligned value without casting the pointer.
	std::memcpy(&value, &bits, sizeof value);
	return value;
}

// Whether the glyph records after the points fill the rest of the block exactly, each with an
// even, non-zero number of indices below the point count, adding up to the index total. Checked
// once, before any slot is filled, so that drawing can trust every index.
Bool RecordsAreSound(const UChar* block, Int64 size, Int32 pointCount, Int32 glyphCount, Int32 indexTotal)
{
	// Records start right after the points: with 3 points the first one is at 20 + 3 * 8 = 44.
	Int64 offset = kHeaderSize + kPointSize * pointCount;
	Int64 indicesSeen = 0;
	for (Int32 g = 0; g < glyphCount; ++g)
	{
		// The record's three header bytes must be present before its count is read.
		if (offset + kRecordHeaderSize > size)
			return false;
		const UInt16 count = ReadUInt16(block + offset + 1);
		// An odd count would leave half a stroke, and a zero count is refused, so a glyph that has
		// indices always has at least one stroke.
		if (count == 0 || count % 2 != 0 || offset + kRecordHeaderSize + kIndexSize * count > size)
			return false;
		const UChar* indices = block + offset + kRecordHeaderSize;
		for (UInt16 i = 0; i < count; ++i)
		{
			// Every index is compared with the point count here, so DrawCharacter and Load never
			// read past the points.
			if (ReadUInt16(indices + kIndexSize * i) >= pointCount)
				return false;
		}
		indicesSeen += count;
		offset += kRecordHeaderSize + kIndexSize * count;
	}
	// Bytes left over after the last record, or a different index sum, make the block damaged.
	return offset == size && indicesSeen == indexTotal;
}
} // namespace

void TransformVector(const Matrix44* m, const Vector32& in, Vector32& out)
{
	// Without a matrix the point passes through unchanged.
	if (m == nullptr)
	{
		out = in;
		return;
	}
	const Matrix44& r = *m;
	// Into a temporary first: `in` and `out` may be the same vector.
	const Vector32 result = {
		in.x * r[0][0] + in.y * r[1][0] + in.z * r[2][0] + r[3][0],
		in.x * r[0][1] + in.y * r[1][1] + in.z * r[2][1] + r[3][1],
		in.x * r[0][2] + in.y * r[1][2] + in.z * r[2][2] + r[3][2],
	};
	out = result;
}

MyVectorFont* VectorFont::Alloc(LineSink& sink)
{
	return Alloc(sink, g_builtInFontBlock, g_builtInFontBlockSize);
}

MyVectorFont* VectorFont::Alloc(LineSink& sink, const UChar* block, Int64 size)
{
	// The constructor's m_glyphs() value-initialises every slot, so bytes without a record keep
	// null indices.
	MyVectorFont* font = NewObjClear(MyVectorFont, sink);
	// A block that fails to load still gives a font; it only lacks glyphs.
	if (font != nullptr)
		font->Load(block, size);
	return font;
}

void VectorFont::Free(VectorFont* font)
{
	if (font == nullptr)
		return;
	// The font may be reached through its base; this gives the start of the whole object, the
	// address that was allocated, before it is destroyed.
	void* memory = dynamic_cast<void*>(font);
	font->~VectorFont();
	HostFree(memory);
}

MyVectorFont::MyVectorFont(LineSink& sink)
	: m_version(0), m_pointCount(0), m_glyphCount(0), m_points(nullptr), m_indexTotal(0), m_glyphs(), m_sink(sink)
{
}

// Nothing is freed: the points and indices belong to the caller's block.
MyVectorFont::~MyVectorFont()
{
	m_version = 0;
	m_pointCount = 0;
	m_glyphCount = 0;
	m_points = nullptr;
}

void MyVectorFont::Load(const UChar* block, Int64 size)
{
	// A block without the tag returns without any message.
	if (block == nullptr || size < static_cast<Int64>(sizeof kMagic) || std::memcmp(block, kMagic, sizeof kMagic) != 0)
		return;
	if (size < kHeaderSize)
	{
		GePrint(String("Vector font: the font block is cut short; text is drawn without glyphs"));
		return;
	}
	const Int32 version = ReadInt32(block + 4);
	m_version = version;
	if (version != kVersion)
		return;

	const Int32 pointCount = ReadInt32(block + 8);
	const Int32 glyphCount = ReadInt32(block + 12);
	const Int32 indexTotal = ReadInt32(block + 16);
	if (pointCount < 0 || glyphCount < 0 || indexTotal < 0 || kHeaderSize + kPointSize * pointCount > size ||
		!RecordsAreSound(block, size, pointCount, glyphCount, indexTotal))
	{
		// A damaged block leaves the counts and slots untouched, so the font draws no glyphs.
		m_version = 0;
		GePrint(String("Vector font: the font block is damaged; text is drawn without glyphs"));
		return;
	}

	m_pointCount = pointCount;
	m_glyphCount = glyphCount;
	m_indexTotal = indexTotal;
	m_points = block + kHeaderSize;
	const UChar* record = m_points + kPointSize * pointCount;
	for (Int32 g = 0; g < glyphCount; ++g)
	{
		// Slots are indexed by the record's first byte; a later record for the same byte replaces
		// the earlier one, box included, since the box restarts at i == 0.
		VectorGlyph& glyph = m_glyphs[record[0]];
		glyph.count = ReadUInt16(record + 1);
		glyph.indices = record + kRecordHeaderSize;
		for (UInt16 i = 0; i < glyph.count; ++i)
		{
			const UChar* point = m_points + kPointSize * ReadUInt16(glyph.indices + kIndexSize * i);
			const Float32 x = ReadFloat32(point);
			const Float32 y = ReadFloat32(point + 4);
			// The box covers only points the glyph uses: x values 0.02, 0.17, 0.1 give minX 0.02
			// and maxX 0.17.
			glyph.minX = i == 0 ? x : std::min(glyph.minX, x);
			glyph.maxX = i == 0 ? x : std::max(glyph.maxX, x);
			glyph.minY = i == 0 ? y : std::min(glyph.minY, y);
			glyph.maxY = i == 0 ? y : std::max(glyph.maxY, y);
		}
		// The next record begins right after this record's indices.
		record = glyph.indices + kIndexSize * glyph.count;
	}
}

Float32 MyVectorFont::Advance(UChar c) const
{
	const VectorGlyph& glyph = m_glyphs[c];
	// Box width plus spacing: minX 0 and maxX 0.15 give 0.2.
	return glyph.indices != nullptr ? glyph.maxX - glyph.minX + kGlyphSpacing : kEmptyAdvance;
}

Float32 MyVectorFont::Height(UChar c) const
{
	const VectorGlyph& glyph = m_glyphs[c];
	return glyph.indices != nullptr ? glyph.maxY - glyph.minY + kGlyphSpacing : kEmptyAdvance;
}

Float32 MyVectorFont::Width(const UChar* text) const
{
	Float32 width = 0.0f;
	for (; *text != 0; ++text)
	{
		// Bytes above 127 add nothing, as DrawCharacter skips them.
		if (*text <= kLastAscii)
			width += Advance(*text);
	}
	return width;
}

Float32 MyVectorFont::GetMaxHeight() const
{
	Float32 tallest = kEmptyAdvance;
	// Byte values 0 and 255 are not looked at.
	for (Int32 c = 1; c <= 254; ++c)
		tallest = std::max(tallest, Height(static_cast<UChar>(c)));
	return tallest;
}

void MyVectorFont::DrawCharacter(UChar c, Float32& penX, Float32 penY, Float32 scale, const Matrix44* m)
{
	// Skipped bytes leave the pen where it is.
	if (c > kLastAscii)
		return;
	const VectorGlyph& glyph = m_glyphs[c];
	if (glyph.indices == nullptr)
	{
		penX += kEmptyAdvance;
		return;
	}
	// The count is even by validation, so count / 2 strokes follow.
	m_sink.BeginGlyph(glyph.count / 2);
	for (UInt16 i = 0; i + 1 < glyph.count; i += 2)
	{
		Vector32 ends[2];
		for (Int32 e = 0; e < 2; ++e)
		{
			const UChar* point = m_points + kPointSize * ReadUInt16(glyph.indices + kIndexSize * (i + e));
			// The pen is added in font units before scaling, so the pen's offset is scaled along
			// with the glyph.
			const Vector32 at = {(penX + ReadFloat32(point)) * scale, (penY + ReadFloat32(point + 4)) * scale, 0.0f};
			TransformVector(m, at, ends[e]);
		}
		m_sink.Stroke(ends[0].x, ends[0].y, ends[1].x, ends[1].y);
	}
	m_sink.EndGlyph();
	penX += Advance(c);
}

void MyVectorFont::DrawOneLine(const UChar* text, Bool centre, Float32 scale, const Matrix44* m)
{
	// Centring starts the pen at minus half the width: a width of 1.0 starts at -0.5.
	Float32 penX = centre ? -Width(text) / 2.0f : 0.0f;
	for (; *text != 0; ++text)
		DrawCharacter(*text, penX, 0.0f, scale, m);
}

void MyVectorFont::DrawFormatted(const Matrix44* m, Float32 scale, Bool centre, const Char* format, ...)
{
	if (format == nullptr)
		return;
	char buffer[kTextBufferSize];
	va_list args;
	va_start(args, format);
	// The output is cut to fit the buffer with its terminator; a negative result means a
	// formatting error and draws nothing.
	const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
	va_end(args);
	if (written < 0)
		buffer[0] = 0;
	DrawOneLine(reinterpret_cast<const UChar*>(buffer), centre, scale, m);
}

void MyVectorFont::DrawString(Float32 scale, Bool centre, const String& text)
{
	char buffer[kTextBufferSize];
	text.GetCString(buffer, kTextBufferSize, STRINGENCODING_XBIT);
	DrawOneLine(reinterpret_cast<const UChar*>(buffer), centre, scale, nullptr);
}

void MyVectorFont::DrawMultiLine(Float32 scale, Bool centre, const Char* text)
{
	if (text == nullptr)
		return;
	const UChar* bytes = reinterpret_cast<const UChar*>(text);
	if (!centre)
	{
		DrawOneLine(bytes, false, scale, nullptr);
		return;
	}
	// Every line is centred on the last line's width, the only one measured.
	Float32 lastLineWidth = 0.0f;
	Float32 lineHeight = 0.0f;
	for (const UChar* c = bytes; *c != 0; ++c)
	{
		if (*c > kLastAscii)
			continue;
		lineHeight = std::max(lineHeight, Height(*c));
		// A line feed resets the sum, so after the loop it holds only the text after the last line
		// feed: for "ab\ncd" the width of "cd".
		lastLineWidth = *c == '\n' ? 0.0f : lastLineWidth + Advance(*c);
	}
	const Float32 lineStart = -lastLineWidth / 2.0f;
	Float32 penX = lineStart;
	Float32 penY = 0.0f;
	for (const UChar* c = bytes; *c != 0; ++c)
	{
		// The line feed itself then moves the pen by 0.1 like any character without glyph.
		if (*c == '\n')
		{
			penX = lineStart;
			// y grows upward, so each new line goes one line height lower; the height is the
			// tallest character in the whole text.
			penY -= lineHeight;
		}
		DrawCharacter(*c, penX, penY, scale, nullptr);
	}
}
} // namespace VECTOR_FONT
