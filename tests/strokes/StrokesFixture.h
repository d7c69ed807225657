// Shared by the stroke tests: a fresh host per test, a line sink that records what the font hands
// it, and an independent reader of the font block's layout.
#pragma once

#include "c4d.h"
#include "host/world.h"

#include "VectorFont.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace strokes_test
{
using Stroke = std::array<Float32, 4>;  // x1, y1, x2, y2

// One glyph as a sink received it: the count announced at its start and the strokes up to its end.
struct SinkGlyph
{
	Int32 announced = 0;
	std::vector<Stroke> strokes;
};

class RecordingSink : public VECTOR_FONT::LineSink
{
public:
	void BeginGlyph(Int32 strokeCount) override
	{
		if (m_open)
			m_orderFaults.push_back("a glyph began inside another");
		m_open = true;
		glyphs.push_back(SinkGlyph{strokeCount, {}});
	}
	void Stroke(Float32 x1, Float32 y1, Float32 x2, Float32 y2) override
	{
		if (!m_open)
			m_orderFaults.push_back("a stroke outside a glyph");
		else
			glyphs.back().strokes.push_back({x1, y1, x2, y2});
	}
	void Flush() override { ++flushes; }
	void EndGlyph() override
	{
		if (!m_open)
			m_orderFaults.push_back("a glyph ended that had not begun");
		m_open = false;
	}

	void Clear()
	{
		glyphs.clear();
		flushes = 0;
		m_open = false;
		m_orderFaults.clear();
	}
	// Empty when every glyph began, had its strokes and ended, in that order.
	std::vector<std::string> OrderFaults() const
	{
		std::vector<std::string> faults = m_orderFaults;
		if (m_open)
			faults.push_back("the last glyph never ended");
		return faults;
	}

	std::vector<SinkGlyph> glyphs;
	Int32 flushes = 0;

private:
	bool m_open = false;
	std::vector<std::string> m_orderFaults;
};

// The "FONT" block's layout, read byte by byte without the font's own code.
struct ParsedGlyph
{
	UChar code = 0;
	std::vector<UInt16> indices;
};

struct ParsedBlock
{
	std::string error;  // empty when the layout was read to its end
	char magic[4] = {};
	Int32 version = 0;
	Int32 pointCount = 0;
	Int32 glyphCount = 0;
	Int32 indexTotal = 0;
	std::vector<std::array<Float32, 2>> points;
	std::vector<ParsedGlyph> glyphs;
	size_t end = 0;  // the offset after the last record
};

inline UInt32 LittleEndian(const UChar* p, Int32 bytes)
{
	UInt32 value = 0;
	for (Int32 i = bytes - 1; i >= 0; --i)
		value = (value << 8) | p[i];
	return value;
}

inline Float32 LittleEndianFloat(const UChar* p)
{
	const UInt32 bits = LittleEndian(p, 4);
	Float32 value;
	std::memcpy(&value, &bits, sizeof value);
	return value;
}

inline ParsedBlock ParseBlock(const UChar* data, size_t size)
{
	ParsedBlock block;
	if (size < 20)
	{
		block.error = "no room for the header";
		return block;
	}
	std::memcpy(block.magic, data, 4);
	block.version = static_cast<Int32>(LittleEndian(data + 4, 4));
	block.pointCount = static_cast<Int32>(LittleEndian(data + 8, 4));
	block.glyphCount = static_cast<Int32>(LittleEndian(data + 12, 4));
	block.indexTotal = static_cast<Int32>(LittleEndian(data + 16, 4));
	size_t at = 20;
	if (block.pointCount < 0 || at + 8 * static_cast<size_t>(block.pointCount) > size)
	{
		block.error = "the points do not fit";
		return block;
	}
	for (Int32 p = 0; p < block.pointCount; ++p, at += 8)
		block.points.push_back({LittleEndianFloat(data + at), LittleEndianFloat(data + at + 4)});
	for (Int32 g = 0; g < block.glyphCount; ++g)
	{
		if (at + 3 > size)
		{
			block.error = "record " + std::to_string(g) + " starts past the end";
			return block;
		}
		ParsedGlyph glyph;
		glyph.code = data[at];
		const UInt32 count = LittleEndian(data + at + 1, 2);
		at += 3;
		if (at + 2 * count > size)
		{
			block.error = "record " + std::to_string(g) + " ends past the end";
			return block;
		}
		for (UInt32 i = 0; i < count; ++i, at += 2)
			glyph.indices.push_back(static_cast<UInt16>(LittleEndian(data + at, 2)));
		block.glyphs.push_back(glyph);
	}
	block.end = at;
	return block;
}

class StrokesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		host::ResetWorld();
		host::SetConsoleEcho(false);
	}
	void TearDown() override { host::ResetWorld(); }
};
} // namespace strokes_test
