// The stroke picture as quenzil-strokes writes it, checked against the strokes that make it: ink
// along every stroke of every glyph, and no ink anywhere else.
#include "StrokesFixture.h"

#include "stroke_picture.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Decoded pixels in rows, each row `width` pixels long, the top row first.
struct Image
{
	int width = 0, height = 0;
	std::vector<host::Rgba> pixels;
	host::Rgba At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
	// Coordinates outside the picture answer false and are never looked up, so neighbour probes
	// along the edges need no extra checks. Only opaque black counts as ink.
	bool InkAt(int x, int y) const
	{
		return x >= 0 && y >= 0 && x < width && y < height && At(x, y) == host::Rgba{0, 0, 0, 255};
	}
};

// Uses libpng's simplified reader: begin reads the header, the chosen format makes finish convert
// the stored pixels to 8-bit RGBA, and a row stride of 0 means packed rows. Either stage can fail,
// and either failure gives false.
bool ReadPng(const std::string& path, Image* out)
{
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	image.format = PNG_FORMAT_RGBA;
	out->width = static_cast<int>(image.width);
	out->height = static_cast<int>(image.height);
	out->pixels.resize(static_cast<size_t>(out->width) * out->height);
	return png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr) != 0;
}

// Projects the point onto the segment and clamps t to [0, 1], so a point beyond an end is measured
// to that end; a zero-length segment is measured to p1. Example: segment (0,0)-(4,0) and point
// (6,3) give t 1.5, clamped to 1, and distance hypot(2, 3) ≈ 3.61.
Float64 DistanceToSegment(Float64 px, Float64 py, const host::Viewport::Line& line)
{
	const Float64 dx = line.p2.x - line.p1.x, dy = line.p2.y - line.p1.y;
	const Float64 lengthSquared = dx * dx + dy * dy;
	Float64 t = lengthSquared > 0.0 ? ((px - line.p1.x) * dx + (py - line.p1.y) * dy) / lengthSquared : 0.0;
	t = std::fmax(0.0, std::fmin(1.0, t));
	return std::hypot(px - (line.p1.x + t * dx), py - (line.p1.y + t * dy));
}

// Whether there is ink at the pixel or one of its eight neighbours.
bool InkNear(const Image& image, int x, int y)
{
	// A one-pixel margin, so a stroke pixel rounded one step to the side still counts as ink on
	// it.
	for (int dy = -1; dy <= 1; ++dy)
		for (int dx = -1; dx <= 1; ++dx)
			if (image.InkAt(x + dx, y + dy))
				return true;
	return false;
}

// Runs the tool and answers what it printed; read through a pipe, so that tests running at the
// same time never share an output file.
std::string RunTool(const std::string& arguments, int* status)
{
	const std::string program = std::string(QUENZIL_BINARY_DIR) + "/tools/quenzil-strokes";
	std::string text;
	// 2>&1 adds the error stream to the text, so failure messages can be compared too; pclose
	// gives the exit status, which is non-zero on failure.
	FILE* pipe = popen((program + " " + arguments + " 2>&1").c_str(), "r");
	if (!pipe)
	{
		*status = -1;
		return text;
	}
	char buffer[4096];
	size_t n;
	while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
		text.append(buffer, n);
	*status = pclose(pipe);
	return text;
}

class StrokePictureTest : public strokes_test::StrokesTest
{
};
} // namespace

TEST_F(StrokePictureTest, InkLiesExactlyOnTheStrokesOfTheNumbersAndTheText)
{
	const std::string png = std::string(QUENZIL_BINARY_DIR) + "/stroke_picture_test.png";
	// Removing any earlier picture first makes sure the file read below was written by this run.
	std::remove(png.c_str());
	int status = 0;
	const std::string said = RunTool(png, &status);
	ASSERT_EQ(status, 0) << said;
	EXPECT_EQ(said, "quenzil-strokes: wrote " + png + "\n");
	Image image;
	ASSERT_TRUE(ReadPng(png, &image));
	ASSERT_EQ(image.width, strokes::kWidth);
	ASSERT_EQ(image.height, strokes::kHeight);

	// The same strokes, drawn here.
	host::Viewport viewport;
	ASSERT_TRUE(strokes::DrawPicture(&viewport, strokes::kDefaultText));
	const auto& lines = viewport.Lines();
	ASSERT_GT(lines.size(), 200u);

	// Ink along every stroke: both ends and every pixel step between them; the whole picture fits.
	for (size_t i = 0; i < lines.size(); ++i)
	{
		const auto& line = lines[i];
		const Float64 length = std::hypot(line.p2.x - line.p1.x, line.p2.y - line.p1.y);
		// ceil(length) steps keep the samples at most one pixel apart, so no gap in the ink can
		// fall between two samples; e.g. length 2.3 gives 3 steps at t 0, 1/3, 2/3 and 1.
		const int steps = std::max(1, static_cast<int>(std::ceil(length)));
		for (int s = 0; s <= steps; ++s)
		{
			const Float64 t = static_cast<Float64>(s) / steps;
			const Float64 x = line.p1.x + t * (line.p2.x - line.p1.x), y = line.p1.y + t * (line.p2.y - line.p1.y);
			ASSERT_TRUE(x >= 0.0 && y >= 0.0 && x < image.width && y < image.height) << "stroke " << i << " leaves the picture";
			ASSERT_TRUE(InkNear(image, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))))
				<< "no ink on stroke " << i << " at " << x << "," << y;
		}
		EXPECT_TRUE(image.InkAt(static_cast<int>(std::lround(line.p1.x)), static_cast<int>(std::lround(line.p1.y))));
		EXPECT_TRUE(image.InkAt(static_cast<int>(std::lround(line.p2.x)), static_cast<int>(std::lround(line.p2.y))));
	}

	// No ink away from the strokes; the rest is white.
	int ink = 0;
	for (int y = 0; y < image.height; ++y)
	{
		for (int x = 0; x < image.width; ++x)
		{
			if (!image.InkAt(x, y))
			{
				// A pixel that is not ink must be opaque white, so any grey or tinted pixel fails
				// here.
				ASSERT_EQ(image.At(x, y), (host::Rgba{255, 255, 255, 255})) << x << "," << y;
				continue;
			}
			++ink;
			Float64 nearest = INFINITY;
			for (const auto& line : lines)
				nearest = std::fmin(nearest, DistanceToSegment(x, y, line));
			// Every ink pixel must lie within one pixel of some stroke.
			ASSERT_LE(nearest, 1.0) << "ink away from every stroke at " << x << "," << y;
		}
	}
	EXPECT_GT(ink, 1000);
}

TEST_F(StrokePictureTest, HelpAndBadArguments)
{
	int status = 0;
	std::string said = RunTool("--help", &status);
	EXPECT_EQ(status, 0);
	// rfind with position 0 checks that the output starts with the usage line and ignores what
	// follows it.
	EXPECT_EQ(said.rfind("usage: quenzil-strokes [--text TEXT] OUT.png\n", 0), 0u) << said;

	const struct
	{
		const char* arguments;
		const char* message;
	} cases[] = {
		{"", "quenzil-strokes: expected OUT.png"},
		{"--text", "quenzil-strokes: option --text needs a value"},
		{"--size 3 out.png", "quenzil-strokes: unknown option '--size'"},
		{"a.png b.png", "quenzil-strokes: expected one OUT.png"},
		{"/nonexistent-folder/out.png", "quenzil-strokes: cannot write /nonexistent-folder/out.png"},
	};
	for (const auto& c : cases)
	{
		said = RunTool(c.arguments, &status);
		// Every bad argument must exit with failure and print its own message first.
		EXPECT_NE(status, 0) << c.arguments;
		EXPECT_EQ(said.rfind(c.message, 0), 0u) << c.arguments << ": " << said;
	}
}
