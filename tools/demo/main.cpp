// quenzil-demo [options] FILE OUT.png: loads the plugin as the host does, shows FILE in a
// description dialog whose string parameter uses the code editor, writes what a user sees
// as a PNG and prints the console and the parameter's final value.
#include "demo_options.h"

#include "host/description.h"
#include "host/gui.h"
#include "host/world.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/stat.h>

extern "C" Int32 c4d_main(Int32 action, void* p1, void* p2, void* p3);

namespace
{

constexpr Int32 EDITOR_GUI_ID = 1015694;  // the custom GUI "Quenzil"
constexpr Int32 EDITOR_AREA_ID = 1015694;  // the editor's user area inside the GUI
constexpr Int32 PARAMETER_ID = 1000;
constexpr Int32 WINDOW_WIDTH = 900;
constexpr Int32 WINDOW_HEIGHT = 600;
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_FAILED = 1;

int Fail(int code, const std::string& text)
{
  std::cerr << "quenzil-demo: " << text << "\n";
  if (code == EXIT_BAD_INPUT) std::cerr << demo::USAGE << "\n";
  return code;
}

bool ReadFile(const std::string& path, std::string& content)
{
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return false;
  content = bytes.str();
  return true;
}

std::string FolderOf(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// One key per character, as a keyboard sends it: letters with their upper case code.
void TypeText(const std::string& utf8)
{
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::string piece = utf8.substr(i, length);
    i += length;
    const std::u32string decoded = String(piece.c_str()).CodePoints();
    const char32_t c = decoded.empty() ? U'?' : decoded[0];
    Int32 code = static_cast<Int32>(c);
    String text(piece.c_str());
    if (c == U'\n' || c == U'\r') {
      code = KEY_ENTER;
      text = String("\r");
    } else if (c == U'\t') {
      code = KEY_TAB;
    } else if (c == U' ') {
      code = KEY_SPACE;
    } else if (c >= U'a' && c <= U'z') {
      code = static_cast<Int32>(c - U'a' + U'A');
    }
    host::SendKey(code, text, 0);
    host::Pump();
  }
}

}  // namespace

int main(int argc, char** argv)
{
  demo::Options options;
  const std::string problem = demo::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), options);
  if (!problem.empty()) return Fail(EXIT_BAD_INPUT, problem);
  std::string content;
  if (!ReadFile(options.file, content)) return Fail(EXIT_BAD_INPUT, "cannot read file '" + options.file + "'");

  host::SetConsoleEcho(false);
  const std::string pluginFolder = FolderOf(argv[0]);
  if (host::LoadPlugin(c4d_main, Filename(pluginFolder.c_str())) != 1)
    return Fail(EXIT_FAILED, "the plugin did not load");

  int status = 0;
  {
    host::DescriptionDialog dialog(EDITOR_GUI_ID, PARAMETER_ID, demo::KeywordsFor(options), String(content.c_str()));
    if (!dialog.Open(DLG_TYPE_ASYNC, 0, -1, -1, WINDOW_WIDTH, WINDOW_HEIGHT)) {
      status = Fail(EXIT_FAILED, "the description dialog did not open");
    } else {
      host::ResizeWindow(dialog, WINDOW_WIDTH, WINDOW_HEIGHT);
      host::Pump();
      if (options.typeGiven) {
        if (const host::Gadget* area = host::FindGadget(dialog, EDITOR_AREA_ID)) {
          host::SendMouse(BFM_INPUT_MOUSELEFT, area->box.x + area->box.w - 8, area->box.y + area->box.h - 8);
          host::Pump();
        }
        TypeText(options.typed);
      }
      dialog.FetchValue();
      host::Pump();
      if (!host::WriteWindowPng(dialog, options.png))
        status = Fail(EXIT_FAILED, "cannot write '" + options.png + "'");
      std::cout << "console:\n";
      for (const std::string& line : host::ConsoleLines()) std::cout << "  " << line << "\n";
      std::cout << "value:\n" << dialog.Value().ToUtf8();
      if (status == 0) std::cout << "\nquenzil-demo: wrote " << options.png << "\n";
      dialog.Close();
      host::Pump();
    }
  }
  host::UnloadPlugin();
  return status;
}
