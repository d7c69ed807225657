// quenzil-demo [options] FILE OUT.png: loads the plugin as the host does, shows FILE in a
// description dialog whose string parameter uses the code editor, writes what a user sees
// as a PNG and prints the console and the parameter's final value.
#include "demo_options.h"
#include "demo_run.h"

#include "host/description.h"
#include "host/gui.h"
#include "host/world.h"

#include <iostream>

// The plugin's entry point, handed to host::LoadPlugin, which calls it as the host would.
extern "C" Int32 c4d_main(Int32 action, void* p1, void* p2, void* p3);

namespace
{

// Bad arguments or an unusable input file exit with 2 and the usage text; a failure while the
// plugin runs exits with 1.
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_FAILED = 1;

// Returns its code, so that callers can both return it and keep it in `status`.
int Fail(int code, const std::string& text)
{
  std::cerr << "quenzil-demo: " << text << "\n";
  if (code == EXIT_BAD_INPUT) std::cerr << demo::USAGE << "\n";
  return code;
}

// The part of `path` before its last slash, or "." when it has none: "bin/quenzil-demo" gives
// "bin" and "quenzil-demo" gives ".".
std::string FolderOf(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv)
{
  demo::Options options;
  // An empty answer means the arguments parsed; any other text is the reason they did not.
  const std::string problem = demo::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), options);
  if (!problem.empty()) return Fail(EXIT_BAD_INPUT, problem);
  if (options.help) {
    std::cout << demo::HelpText();
    return 0;
  }
  // Refused before anything runs, so that the file stays as it was.
  for (const std::string& picture : demo::PicturePaths(options))
    if (demo::SameFile(options.file, picture))
      return Fail(EXIT_BAD_INPUT, "the picture '" + picture + "' would be written over the file to show, '" +
                                      options.file + "': choose another OUT.png");
  std::string content;
  std::string reason;
  if (!demo::ReadFile(options.file, content, &reason))
    return Fail(EXIT_BAD_INPUT, "cannot read file '" + options.file + "': " + reason);
  if (demo::LooksBinary(content))
    std::cerr << "quenzil-demo: '" << options.file << "' looks binary (it holds zero bytes); all " << content.size()
              << " bytes are loaded, those that are not UTF-8 as U+FFFD\n";

  // With echo off, the console lines are gathered and printed later under "console:".
  host::SetConsoleEcho(false);
  // The plugin is looked for beside the program, in the folder `argv[0]` names.
  const std::string pluginFolder = FolderOf(argv[0]);
  const Int32 loaded = host::LoadPlugin(c4d_main, Filename(pluginFolder.c_str()));
  if (loaded == -1)
    return Fail(EXIT_FAILED, "the plugin did not load: its folder '" + pluginFolder + "' holds no resource folder 'res'");
  if (loaded != 1)
    return Fail(EXIT_FAILED, "the plugin did not load");
  if (!options.font.empty() && !demo::FontIsInstalled(options.font))
    std::cerr << "quenzil-demo: no installed font is called '" << options.font
              << "' (by display or PostScript name); the editor keeps its own font\n";

  for (const std::string& name : options.fontAnswers)
    if (!demo::FontIsInstalled(name)) {
      // The plugin is loaded by now, so it is unloaded before leaving.
      host::UnloadPlugin();
      return Fail(EXIT_BAD_INPUT, "no installed font is called '" + name + "' (--choose-font takes a display or PostScript name)");
    }

  // A later failure overwrites an earlier one, and every step still runs, so the output reports
  // them all.
  int status = 0;
  {
    // The dialog lives in its own block, so it is destroyed before the plugin is unloaded.
    host::DescriptionDialog dialog(demo::EDITOR_GUI_ID, demo::PARAMETER_ID, demo::KeywordsFor(options),
                                   demo::TextOf(content));
    if (!demo::ShowInDialog(dialog, options)) {
      status = Fail(EXIT_FAILED, "the description dialog did not open");
    } else {
      // Searches, the find dialog script, menu picks and the run of the selection go in this
      // order, each acting on the editor as the steps before left it.
      if (!demo::RunSearches(dialog, options, std::cout))
        status = Fail(EXIT_FAILED, "the parameter shows no code editor");
      if (!demo::RunFindDialog(dialog, options, demo::DialogPicturePath(options.png), std::cout))
        status = Fail(EXIT_FAILED, "the dialog script did not run through");
      if (!demo::RunMenuPicks(dialog, options, std::cout, demo::DialogPicturePath(options.png)))
        status = Fail(EXIT_FAILED, "a --menu item could not be picked");
      const std::string runProblem = demo::RunSelection(dialog, options);
      if (!runProblem.empty()) status = Fail(EXIT_FAILED, runProblem);
      // The picture is taken after every step, so it shows the final state.
      if (!host::WriteWindowPng(dialog, options.png))
        status = Fail(EXIT_FAILED, "cannot write '" + options.png + "'");
      std::cout << "console:\n";
      for (const std::string& line : host::ConsoleLines()) std::cout << "  " << line << "\n";
      if (options.printValue) std::cout << "value:\n" << dialog.Value().ToUtf8() << "\n";
      if (options.styles && !demo::PrintStyles(dialog, std::cout))
        status = Fail(EXIT_FAILED, "the parameter shows no code editor");
      // "wrote" is printed only when no step failed.
      if (status == 0) std::cout << "quenzil-demo: wrote " << options.png << "\n";
      // The pump lets the close take effect before the plugin goes away.
      dialog.Close();
      host::Pump();
    }
  }
  host::UnloadPlugin();
  return status;
}
