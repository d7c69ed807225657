// quenzil-smoke <out.png>: opens the smoke dialog in the stand-in, pumps once and writes
// what the window shows as a PNG.
#include "smoke_dialog.h"

#include "host/gui.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
  std::string out = argc > 1 ? argv[1] : "smoke.png";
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
