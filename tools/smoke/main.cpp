// quenzil-smoke <out.png>: opens the smoke dialog in the stand-in, pumps once and writes
// what the window shows as a PNG.
#include "smoke_dialog.h"

#include "host/gui.h"

#include <cstdio>
#include <string>

namespace
{

const char* const USAGE =
    "usage: quenzil-smoke [-h|--help] [OUT.png]\n\n"
    "Opens a dialog of the host stand-in (a group, a static text and a user area that draws\n"
    "text in both default fonts, lines, rectangles and an alpha fill) and writes what it shows\n"
    "to OUT.png (default: smoke.png).\n";

}  // namespace

int main(int argc, char** argv)
{
  if (argc > 2) {
    std::fprintf(stderr, "quenzil-smoke: expected at most one argument, OUT.png\n%s", USAGE);
    return 2;
  }
  const std::string argument = argc > 1 ? argv[1] : "";
  if (argument == "-h" || argument == "--help") {
    std::fputs(USAGE, stdout);
    return 0;
  }
  // A picture named like an option is a mistyped option.
  if (!argument.empty() && argument[0] == '-') {
    std::fprintf(stderr, "quenzil-smoke: unknown option '%s'\n%s", argument.c_str(), USAGE);
    return 2;
  }
  const std::string out = argument.empty() ? "smoke.png" : argument;
  smoke::SmokeDialog dialog;
  if (!dialog.Open(DLG_TYPE_ASYNC, 0, -1, -1, 0, 0)) {
    std::fprintf(stderr, "quenzil-smoke: the dialog did not open\n");
    return 1;
  }
  host::Pump();
  bool written = host::WriteWindowPng(dialog, out);
  dialog.Close();
  host::Pump();
  if (!written) {
    std::fprintf(stderr, "quenzil-smoke: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("quenzil-smoke: wrote %s\n", out.c_str());
  return 0;
}
