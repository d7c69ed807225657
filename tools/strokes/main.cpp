// quenzil-strokes [--text TEXT] OUT.png: draws the numbers -42, 1000, 3.14159 and -0.5 as
// stroke digits and a line of text with the stroke vector font, and writes them as a PNG.
#include "stroke_picture.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Scans the arguments in order, then draws the picture and writes it. A help flag prints help and
// exits 0 at once. --text takes the next argument as the text. The first non-option argument is
// the output path. Usage errors exit 2, and a failed draw or write exits 1.
constexpr const char* kUsage = "usage: quenzil-strokes [--text TEXT] OUT.png";

void PrintHelp()
{
  std::printf("%s\n", kUsage);
  std::printf("Draws the numbers -42, 1000, 3.14159 and -0.5 with the stroke-drawn digits and a line\n"
              "of text (default \"%s\") with the stroke vector font, and writes\n"
              "them, black on white, %d x %d pixels, to OUT.png.\n"
              "  --text TEXT  the line of text (8-bit characters; others are not drawn)\n",
              strokes::kDefaultText, strokes::kWidth, strokes::kHeight);
}
}  // namespace

int main(int argc, char** argv)
{
  std::string text = strokes::kDefaultText;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Help is honoured only if reached: "a.png b.png -h" exits 2 at b.png.
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    }
    if (arg == "--text") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "quenzil-strokes: option --text needs a value\n%s\n", kUsage);
        return 2;
      }
      // A later --text replaces an earlier one.
      text = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "quenzil-strokes: unknown option '%s'\n%s\n", arg.c_str(), kUsage);
      return 2;
    } else if (out.empty()) {
      out = arg;
    } else {
      std::fprintf(stderr, "quenzil-strokes: expected one OUT.png\n%s\n", kUsage);
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "quenzil-strokes: expected OUT.png\n%s\n", kUsage);
    return 2;
  }

  host::Viewport viewport;
  // Nothing is written if drawing fails; each step reports its own error.
  if (!strokes::DrawPicture(&viewport, text) || !strokes::WritePicture(viewport, out))
    return 1;
  std::printf("quenzil-strokes: wrote %s\n", out.c_str());
  return 0;
}
