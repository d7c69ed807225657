/*
 * Writes a canvas to a PNG file as 8-bit RGBA without copying pixels. WritePng builds one row
 * pointer per canvas line into the pixel buffer and opens the file, and Encode drives libpng over
 * those rows. Any failure, whether an empty canvas, a file that cannot be opened, an encoder error
 * or a failed close, answers false, and a file that was created is removed.
 */
#include "host/canvas.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace host {

namespace {

// libpng reports errors by longjmp; this keeps everything that needs cleaning up outside the
// function that calls setjmp, so no destructor is skipped.
bool Encode(std::FILE* file, const Canvas& canvas, const std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error jumps back here, and the structures are destroyed before false is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.Width()), static_cast<png_uint_32>(canvas.Height()), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Canvas& canvas, const std::string& path) {
  if (canvas.Width() <= 0 || canvas.Height() <= 0) return false;
  static_assert(sizeof(Rgba) == 4, "pixels are written as they are stored");
  // The rows point into the canvas's own storage, which stays unchanged while it is written.
  std::vector<png_bytep> rows(static_cast<size_t>(canvas.Height()));
  const Rgba* pixels = canvas.Pixels().data();
  for (int y = 0; y < canvas.Height(); ++y)
    rows[static_cast<size_t>(y)] =
        reinterpret_cast<png_bytep>(const_cast<Rgba*>(pixels + static_cast<size_t>(y) * canvas.Width()));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool encoded = Encode(file, canvas, rows);
  const bool closed = std::fclose(file) == 0;
  if (encoded && closed) return true;
  // Removing the file means a failed write leaves no partial PNG behind.
  std::remove(path.c_str());
  return false;
}

}  // namespace host
