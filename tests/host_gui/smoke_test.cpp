// The smoke program's picture, checked structurally: the area is found by its background,
// then each text row's ink is measured. Equal advances for "i" and "W" show the monospaced
// font, a much wider "W" row the proportional one.
#include "c4d.h"
#include "host/canvas.h"

#include "../../tools/smoke/smoke_dialog.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <string>
#include <vector>

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<host::Rgba> pixels;
  host::Rgba At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool ReadPng(const std::string& path, Image* out)
{
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->pixels.resize(static_cast<size_t>(out->width) * out->height);
  return png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr) != 0;
}

bool IsBackground(host::Rgba p) { return p.r == 0 && p.g == 0 && p.b == smoke::kBackgroundBlue; }

// Horizontal extent of ink (anything but the background) in a text row, within the text
// column left of the labels.
int InkWidth(const Image& img, int ox, int oy, int row)
{
  int first = -1, last = -1;
  for (int y = oy + row; y < oy + row + 16; ++y)
    for (int x = ox + smoke::kTextX - 2; x < ox + smoke::kLabelX - 2; ++x)
      if (!IsBackground(img.At(x, y))) {
        if (first < 0 || x < first) first = x;
        if (x > last) last = x;
      }
  return first < 0 ? 0 : last - first + 1;
}

TEST(SmokeProgram, PictureShowsBothFontsLinesRectanglesAndBlending)
{
  std::string program = std::string(QUENZIL_BINARY_DIR) + "/tools/quenzil-smoke";
  std::string png = std::string(QUENZIL_BINARY_DIR) + "/smoke_test.png";
  std::remove(png.c_str());
  ASSERT_EQ(std::system((program + " " + png + " > /dev/null").c_str()), 0);
  Image img;
  ASSERT_TRUE(ReadPng(png, &img));

  // The area: the bounding box of its background colour.
  int ox = img.width, oy = img.height, ex = -1, ey = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (IsBackground(img.At(x, y))) {
        ox = std::min(ox, x);
        oy = std::min(oy, y);
        ex = std::max(ex, x);
        ey = std::max(ey, y);
      }
  ASSERT_LE(ox, ex);
  EXPECT_EQ(ex - ox + 1, smoke::kAreaWidth);
  EXPECT_EQ(ey - oy + 1, smoke::kAreaHeight);

  int sansNarrow = InkWidth(img, ox, oy, smoke::kRowSansNarrow);
  int sansWide = InkWidth(img, ox, oy, smoke::kRowSansWide);
  int monoNarrow = InkWidth(img, ox, oy, smoke::kRowMonoNarrow);
  int monoWide = InkWidth(img, ox, oy, smoke::kRowMonoWide);
  ASSERT_GT(sansNarrow, 0);
  ASSERT_GT(monoNarrow, 0);
  EXPECT_GT(sansWide, 2 * sansNarrow);          // proportional: W far wider than i
  EXPECT_NEAR(monoWide, monoNarrow, 8);         // monospaced: the same eight cells
  EXPECT_GT(monoNarrow, sansNarrow + 16);       // a monospaced i takes a whole cell

  const host::Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
  EXPECT_EQ(img.At(ox + smoke::kLineX1, oy + smoke::kLineY1), red);
  EXPECT_EQ(img.At(ox + smoke::kLineX2, oy + smoke::kLineY2), red);
  EXPECT_EQ(img.At(ox + smoke::kRectX1, oy + smoke::kRectY1), green);
  EXPECT_EQ(img.At(ox + smoke::kRectX2, oy + smoke::kRectY1), green);
  // White at alpha 128 over green and over the background.
  host::Rgba overGreen = img.At(ox + smoke::kAlphaX + 1, oy + smoke::kAlphaY + 1);
  host::Rgba overBlue = img.At(ox + smoke::kAlphaX + smoke::kAlphaW - 2, oy + smoke::kAlphaY + 1);
  EXPECT_NEAR(overGreen.r, 128, 2);
  EXPECT_EQ(overGreen.g, 255);
  EXPECT_NEAR(overGreen.b, 128, 2);
  EXPECT_NEAR(overBlue.r, 128, 2);
  EXPECT_NEAR(overBlue.b, (255 * 128 + smoke::kBackgroundBlue * 127) / 255, 2);
}

}  // namespace

// Help and mistyped options print the usage and write no picture named after them.
TEST(SmokeProgram, HelpAndUnknownOptionsWriteNoPicture)
{
  const std::string program = std::string(QUENZIL_BINARY_DIR) + "/tools/quenzil-smoke";
  const std::string folder = std::string(QUENZIL_BINARY_DIR) + "/smoke_help_test";
  const struct {
    const char* argument;
    int status;
  } cases[] = {{"--help", 0}, {"-h", 0}, {"--bogus", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
    const std::string command = "cd '" + folder + "' && '" + program + "' " + c.argument + " > out.txt 2>&1";
    const int result = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(result));
    EXPECT_EQ(WEXITSTATUS(result), c.status);
    std::ifstream output(folder + "/out.txt");
    const std::string printed((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    EXPECT_NE(printed.find("usage: quenzil-smoke"), std::string::npos) << printed;
    std::ifstream picture(folder + "/" + c.argument);
    EXPECT_FALSE(picture.good()) << "a picture named " << c.argument;
  }
  std::system(("rm -rf '" + folder + "'").c_str());
}
