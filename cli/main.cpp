// tamblo's entry point: with a command it runs the command line, with none it starts the GUI.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/gui_launch.h"
#include "cli/help_format.h"
#include "cli/unknown_word.h"
#include "files/file_kind.h"
#include "platform/console/process_setup.h"

namespace {

void PrintUsage() {
  std::cerr << "usage: tamblo [get FILE | send FILE | devices | info FILE | convert IN OUT | "
               "archive [DIR] | play FILE] [options]\n       tamblo --help for more\n";
}

bool IsUnknownWord(const std::string& word) {
  std::error_code ec;
  const std::u8string utf8(word.begin(), word.end());
  return !word.empty() && !std::filesystem::exists(std::filesystem::path(utf8), ec);
}

int UnknownCommand(const CLI::App& app, const std::string& word) {
  std::vector<std::string> candidates;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    candidates.push_back(sub->get_name());
  candidates.push_back("--help");
  candidates.push_back("--version");
  // A path, or a name of a file the program reads, was a file to open in the GUI: that it is
  // missing is the news. Any other word with a "." may be either.
  const bool dot = word.find('.') != std::string::npos;
  const bool path = word.find_first_of("/\\") != std::string::npos ||
                    (dot && (FileKindOf(word) != FileKind::kUnsupported || NamesAudioFile(word) ||
                             !LowerCaseExtensionName(word).empty()));
  if (!path)
    std::cerr << "tamblo: " << UnknownCommandText(word, candidates) << "\n";
  if (path || dot)
    std::cerr << "tamblo: \"" << word << "\": " << std::strerror(ENOENT) << "\n";
  PrintUsage();
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareProcess();
  // Every path the program is given is UTF-8 from here on.
  std::vector<std::string> arguments = Utf8Arguments(argc, argv);
  std::vector<char*> utf8Argv;
  for (std::string& argument : arguments)
    utf8Argv.push_back(argument.data());
  utf8Argv.push_back(nullptr);
  argc = static_cast<int>(arguments.size());
  argv = utf8Argv.data();

  CLI::App app{"tamblo: moves samples between an FZ-1 sampler and this computer over MIDI."};
  // Set first: the commands take the formatter over when they are added.
  app.formatter(std::make_shared<WrappingFormatter>());
  app.name("tamblo");
  // A path may start with "/" on Windows too ("/voice.fzv" on the current drive): options are
  // "-x" and "--name" everywhere. Set before the commands, which take it over when added.
  app.allow_windows_style_options(false);
  app.set_version_flag("-V,--version", std::string("tamblo ") + TAMBLO_VERSION);
  app.fallthrough();
  app.require_subcommand(0, 1);
  app.footer(
      "Without a command (or with a FILE to open) tamblo starts the GUI. Each command lists "
      "its own options: tamblo COMMAND --help.");

  GlobalOptions options;
  const char* simulatorEnv = std::getenv("TAMBLO_SIMULATOR");
  options.simulator = simulatorEnv && std::strcmp(simulatorEnv, "1") == 0;
  // Before the command they apply to every command; each command lists its own in its --help.
  AddDeviceOptions(app, options);
  AddYesOption(app, options);
  AddSimulatorOptions(app, options, SimulatorUse::kGet);
  AddForceOption(app, options);
  AddLogOption(app, options);
  std::string documentFile;
  app.add_option("document", documentFile, "(GUI) a file to open as the document");

  std::vector<CliCommand> commands;
  commands.push_back(RegisterGetCommand(app, options));
  commands.push_back(RegisterSendCommand(app, options));
  commands.push_back(RegisterDevicesCommand(app, options));
  commands.push_back(RegisterInfoCommand(app, options));
  commands.push_back(RegisterConvertCommand(app, options));
  commands.push_back(RegisterLibraryCommand(app, options));
  commands.push_back(RegisterArchiveCommand(app, options));
  commands.push_back(RegisterPlayCommand(app, options));
  // The program's footer is about starting it, not about one command.
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
    command->footer("");
  TakeEachOptionOnce(app);

  // A command takes no document: what is left over after a command's own arguments would
  // otherwise land there and be silently dropped. Checked before any command runs.
  app.parse_complete_callback([&app, &documentFile] {
    RefuseRepeatedOptions(app);
    if (!app.get_subcommands().empty() && !documentFile.empty())
      throw CLI::ExtrasError(std::vector<std::string>{documentFile});
  });

  try {
    app.parse(argc, argv);
    // Run once the whole command line has been taken, where the parser runs its own callbacks:
    // a command's refusal of its arguments is then told as the parser's refusals are.
    if (const CliCommand* command = ChosenCommand(commands))
      return command->Run();
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // "tamblo gte x.fzv": the mistyped command is the news, not the word after it.
    if (app.get_subcommands().empty() && IsUnknownWord(documentFile))
      return UnknownCommand(app, documentFile);
    std::cerr << "tamblo: " << e.what() << "\n";
    PrintUsage();
    return kExitUsage;
  }
  if (app.get_subcommands().empty()) {
    // A word that is neither a command nor a file is a mistyped command, not a document: the
    // GUI is not started for it.
    if (IsUnknownWord(documentFile))
      return UnknownCommand(app, documentFile);
    return StartGuiProgram(options, documentFile);
  }
  return kExitOk;
}
