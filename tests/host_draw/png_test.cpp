// PNG output, read back with libpng on its own.
#include "host/canvas.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using host::Canvas;
using host::Rgba;

// The process id in the name keeps overlapping runs of the test binary from writing to the same
// file.
std::string TempPath(const char* name) {
  return std::string(QUENZIL_BINARY_DIR) + "/" + name + "-" + std::to_string(getpid()) + ".png";
}

// Reads an 8-bit RGBA PNG with libpng's simplified API; false when it is not one.
bool ReadRgbaPng(const std::string& path, Canvas* out) {
  // Value-initialising zeroes every field, which libpng's simplified API needs (opaque must be
  // null) before version is set and reading begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Setting the format after begin_read asks libpng to deliver four 8-bit channels per pixel, the
  // layout the canvas buffer is sized for just below.
  image.format = PNG_FORMAT_RGBA;
  out->Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  // A row stride of 0 tells libpng the rows are packed with no padding; finish_read returns zero
  // on failure.
  const bool ok = png_image_finish_read(&image, nullptr, out->Pixels().data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

TEST(Png, WrittenPixelsReadBackExactly) {
  Canvas canvas(7, 5, Rgba{0, 0, 0, 0});
  // The mixed channel values, including alpha 40 at the corner pixel, would show any
  // premultiplication or channel swap in the round trip.
  canvas.FillRect(1, 1, 3, 2, Rgba{255, 128, 1, 255});
  canvas.SetPixel(6, 4, Rgba{10, 20, 30, 40});
  canvas.SetPixel(0, 4, Rgba{255, 255, 255, 255});
  const std::string path = TempPath("png-roundtrip");
  ASSERT_TRUE(host::WritePng(canvas, path));
  Canvas back;
  ASSERT_TRUE(ReadRgbaPng(path, &back));
  EXPECT_EQ(back.Width(), 7);
  EXPECT_EQ(back.Height(), 5);
  EXPECT_EQ(back.Pixels(), canvas.Pixels());
  std::remove(path.c_str());
}

TEST(Png, FailuresAreReportedAndLeaveNoFile) {
  Canvas canvas(3, 3, Rgba{1, 2, 3, 255});
  EXPECT_FALSE(host::WritePng(canvas, "/nonexistent-folder/picture.png"));
  const std::string path = TempPath("png-empty");
  // A default canvas and a zero-width canvas share one path, so the fopen check below covers both
  // failed writes.
  EXPECT_FALSE(host::WritePng(Canvas(), path));
  EXPECT_FALSE(host::WritePng(Canvas(0, 4), path));
  EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

}  // namespace
