// tamblo library ...: the catalogue of dump files and WAV files, from the command line.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/library_json.h"
#include "library/catalogue.h"
#include "library/file_facts.h"
#include "library/library_location.h"
#include "library/library_scan.h"
#include "session/library_columns.h"
#include "session/wire_time.h"

namespace {

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::unique_ptr<Catalogue> OpenCatalogue(const GlobalOptions& options, CatalogueAccess access) {
  const std::string path = LibraryFileOf(options);
  if (path.empty()) {
    PrintCliError("There is no folder for the library (neither XDG_DATA_HOME nor HOME is set).");
    PrintCliError("Give one with --library FILE.");
    return nullptr;
  }
  CatalogueResult result;
  std::unique_ptr<Catalogue> catalogue = Catalogue::Open(path, access, result);
  if (!catalogue)
    PrintCliError(result.text);
  return catalogue;
}

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// The table a person reads: the Library window's columns, lined up.
void PrintTable(const std::vector<LibraryEntry>& entries) {
  constexpr LibraryColumn kShown[] = {LibraryColumn::kName,   LibraryColumn::kKind,
                                      LibraryColumn::kRate,   LibraryColumn::kLength,
                                      LibraryColumn::kBlocks, LibraryColumn::kWireTime,
                                      LibraryColumn::kTags,   LibraryColumn::kPath};
  std::vector<size_t> widths;
  for (LibraryColumn column : kShown)
    widths.push_back(std::string(LibraryColumnTitle(column)).size());
  std::vector<std::vector<std::string>> rows;
  for (const LibraryEntry& e : entries) {
    std::vector<std::string> row;
    for (size_t c = 0; c < std::size(kShown); ++c) {
      row.push_back(LibraryCellText(e, kShown[c]));
      widths[c] = std::max(widths[c], row.back().size());
    }
    rows.push_back(std::move(row));
  }
  const auto line = [&widths](const std::vector<std::string>& cells) {
    std::string text;
    for (size_t c = 0; c < cells.size(); ++c) {
      text += cells[c];
      if (c + 1 < cells.size())
        text += std::string(widths[c] - cells[c].size() + 2, ' ');
    }
    Print(text + "\n");
  };
  std::vector<std::string> titles;
  for (LibraryColumn column : kShown)
    titles.push_back(LibraryColumnTitle(column));
  if (!rows.empty())
    line(titles);
  for (const auto& row : rows)
    line(row);
}

void PrintEntries(const std::vector<LibraryEntry>& entries, bool json) {
  if (json)
    Print(LibraryJson(entries));
  else
    PrintTable(entries);
  std::fflush(stdout);
}

int RunScan(const GlobalOptions& options, const std::vector<std::string>& folders) {
  std::unique_ptr<Catalogue> catalogue = OpenCatalogue(options, CatalogueAccess::kWrite);
  if (!catalogue)
    return kExitFailed;
  ScanCounts counts;
  bool folderMissing = false;
  const ScanNote note = [&](const std::string& path, const std::string& text) {
    for (const std::string& folder : folders)
      if (LibraryPathOf(folder) == path)
        folderMissing = true;
    PrintCliError("\"" + path + "\": " + text);
  };
  const CatalogueResult result = ScanFolders(*catalogue, folders, NowSeconds(), counts, note);
  if (!result.Ok()) {
    PrintCliError(result.text);
    return kExitFailed;
  }
  std::printf(
      "%zu files: %zu added, %zu read again, %zu moved, %zu unchanged, %zu missing, %zu "
      "damaged\n",
      counts.seen, counts.added, counts.updated, counts.moved, counts.unchanged, counts.missing,
      counts.damaged);
  return folderMissing || counts.unreadable > 0 ? kExitFailed : kExitOk;
}

int RunList(const GlobalOptions& options, bool json) {
  std::unique_ptr<Catalogue> catalogue = OpenCatalogue(options, CatalogueAccess::kRead);
  if (!catalogue)
    return kExitFailed;
  CatalogueResult result;
  const std::vector<LibraryEntry> entries = catalogue->All(result);
  PrintEntries(entries, json);
  return kExitOk;
}

int RunSearch(const GlobalOptions& options, CatalogueQuery query, bool json) {
  if (!query.kind.empty()) {
    const std::string kind = KindOfWord(query.kind);
    if (kind.empty()) {
      PrintCliError("--kind " + query.kind +
                    ": not a kind; give voice, bank, full, effect or wav.");
      return kExitUsage;
    }
    query.kind = kind;
  }
  std::unique_ptr<Catalogue> catalogue = OpenCatalogue(options, CatalogueAccess::kRead);
  if (!catalogue)
    return kExitFailed;
  CatalogueResult result;
  PrintEntries(catalogue->Find(query, result), json);
  return kExitOk;
}

// The entry of a file the user names; a dump or WAV file not catalogued yet is added first when
// the command changes the catalogue.
std::optional<LibraryEntry> EntryOf(Catalogue& catalogue, const std::string& file,
                                    bool addWhenMissing) {
  const std::string path = LibraryPathOf(file);
  CatalogueResult result;
  if (std::optional<LibraryEntry> entry = catalogue.FindByPath(path, result))
    return entry;
  FileStamp stamp;
  if (addWhenMissing && IsLibraryFileName(path) && ReadFileStamp(path, stamp)) {
    LibraryEntry entry;
    result = AddFileToCatalogue(catalogue, path, kOriginFound, NowSeconds(), entry);
    if (result.Ok())
      return entry;
    PrintCliError(result.text);
    return std::nullopt;
  }
  PrintCliError("\"" + path + "\" is not in the library.");
  PrintCliError("tamblo library scan FOLDER adds the files of a folder.");
  return std::nullopt;
}

int RunShow(const GlobalOptions& options, const std::string& file, bool json) {
  std::unique_ptr<Catalogue> catalogue = OpenCatalogue(options, CatalogueAccess::kRead);
  if (!catalogue)
    return kExitFailed;
  const std::optional<LibraryEntry> entry = EntryOf(*catalogue, file, false);
  if (!entry)
    return kExitFailed;
  if (json) {
    PrintEntries({*entry}, true);
    return kExitOk;
  }
  const LibraryEntry& e = *entry;
  std::string text = "file:          " + e.path + "\n";
  text += "name:          " + e.Name() + "\n";
  text += "kind:          " + LibraryKindText(e) +
          (e.kind.empty() || e.kind == kKindWav ? ""
           : e.oldStyle                         ? ", old style"
                                                : ", new style") +
          "\n";
  if (e.state == kStateDamaged)
    text += "damage:        " + e.damage + "\n";
  if (!e.voiceName.empty())
    text += "voice name:    \"" + e.voiceName + "\"\n";
  if (e.rate > 0) {
    text += "rate:          " + std::to_string(e.rate) + " Hz\n";
    text += "frames:        " + std::to_string(e.frames) + "\n";
    text += "length:        " + LibraryLengthText(e) + "\n";
  }
  if (e.blocks > 0)
    text += "blocks:        " + WireTimeText(WireTimeOf(e.blocks)) + " on the wire\n";
  text += "size:          " + std::to_string(e.size) + " bytes\n";
  text += "modified:      " + UtcTimeText(e.mtimeNs / 1000000000) + "\n";
  text += "sha256:        " + e.sha256 + "\n";
  text += "added:         " + UtcTimeText(e.added) + " (" + e.origin + ")\n";
  text += "tags:          " + LibraryTagsText(e) + "\n";
  text += "note:          " + e.note + "\n";
  Print(text);
  std::fflush(stdout);
  return kExitOk;
}

enum class Change { kTag, kUntag, kNote };

int RunChange(const GlobalOptions& options, const std::string& file, Change change,
              const std::vector<std::string>& words) {
  std::unique_ptr<Catalogue> catalogue = OpenCatalogue(options, CatalogueAccess::kWrite);
  if (!catalogue)
    return kExitFailed;
  const std::optional<LibraryEntry> entry = EntryOf(*catalogue, file, change != Change::kUntag);
  if (!entry)
    return kExitFailed;
  CatalogueResult result = catalogue->Begin();
  for (size_t k = 0; result.Ok() && k < words.size(); ++k) {
    if (change == Change::kTag)
      result = catalogue->AddTag(entry->id, words[k]);
    else if (change == Change::kUntag)
      result = catalogue->RemoveTag(entry->id, words[k]);
    else
      result = catalogue->SetNote(entry->id, words[k]);
  }
  if (result.Ok())
    result = catalogue->Commit();
  if (!result.Ok()) {
    catalogue->Rollback();
    PrintCliError(result.text);
    return kExitFailed;
  }
  return kExitOk;
}

int RunCheck(const GlobalOptions& options) {
  std::unique_ptr<Catalogue> catalogue = OpenCatalogue(options, CatalogueAccess::kRead);
  if (!catalogue)
    return kExitFailed;
  CatalogueResult result;
  size_t missing = 0, changed = 0, total = 0;
  std::vector<uint8_t> buffer;
  for (const LibraryEntry& e : catalogue->All(result)) {
    ++total;
    FileStamp stamp;
    if (!ReadFileStamp(e.path, stamp)) {
      ++missing;
      Print("missing: " + e.path + "\n");
      continue;
    }
    if (stamp.size == e.size && stamp.mtimeNs == e.mtimeNs)
      continue;
    // A file touched but not changed is the same file.
    LibraryEntry now;
    std::string error;
    if (!ReadFileFacts(e.path, now, buffer, error) || now.sha256 != e.sha256) {
      ++changed;
      Print("changed: " + e.path + "\n");
    }
  }
  std::printf("%zu files: %zu missing, %zu changed\n", total, missing, changed);
  std::fflush(stdout);
  return missing + changed > 0 ? kExitFailed : kExitOk;
}

int RunDupes(const GlobalOptions& options) {
  std::unique_ptr<Catalogue> catalogue = OpenCatalogue(options, CatalogueAccess::kRead);
  if (!catalogue)
    return kExitFailed;
  CatalogueResult result;
  std::map<std::string, std::vector<LibraryEntry>> byHash;
  for (LibraryEntry& e : catalogue->All(result))
    if (e.state != kStateMissing)
      byHash[e.sha256].push_back(std::move(e));
  std::string text;
  for (const auto& [hash, copies] : byHash) {
    if (copies.size() < 2)
      continue;
    text += hash.substr(0, 16) + "  " + std::to_string(copies.size()) + " copies, " +
            std::to_string(copies.front().size) + " bytes each\n";
    for (const LibraryEntry& e : copies)
      text += "  " + e.path + "\n";
  }
  Print(text);
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace

CliCommand RegisterLibraryCommand(CLI::App& app, GlobalOptions& options) {
  auto* library = app.add_subcommand(
      "library", "the catalogue of dump files and WAV files: scan, list, search, tag");
  library->require_subcommand(1);
  const auto command = [&](const char* name, const char* help) {
    CLI::App* sub = library->add_subcommand(name, help);
    AddLibraryOption(*sub, options);
    return sub;
  };
  auto json = std::make_shared<bool>(false);
  auto words = std::make_shared<std::vector<std::string>>();
  auto file = std::make_shared<std::string>();
  auto query = std::make_shared<CatalogueQuery>();
  auto commands = std::make_shared<std::vector<CliCommand>>();

  CLI::App* scan = command("scan", "add the dump and WAV files in the folders, and refresh");
  scan->add_option("DIR", *words, "folders (or files) to scan")->required();
  commands->emplace_back(scan, [&, words] { return RunScan(options, *words); });

  CLI::App* list = command("list", "list every file of the library");
  list->add_flag("--json", *json, "as JSON (the fields are in the manual page)");
  commands->emplace_back(list, [&, json] { return RunList(options, *json); });

  CLI::App* search =
      command("search", "files whose name, file name, tag or note holds TEXT, in any case");
  search->add_option("TEXT", query->text, "what to look for (\"\" for every file)")->required();
  search->add_option("--kind", query->kind, "only this kind: voice, bank, full, effect, wav")
      ->type_name("K");
  search->add_option("--tag", query->tag, "only files with this tag")->type_name("T");
  search->add_flag("--json", *json, "as JSON (the fields are in the manual page)");
  commands->emplace_back(search, [&, query, json] { return RunSearch(options, *query, *json); });

  CLI::App* show = command("show", "everything the library knows of one file");
  show->add_option("FILE", *file, "a catalogued file")->required();
  show->add_flag("--json", *json, "as JSON (the fields are in the manual page)");
  commands->emplace_back(show, [&, file, json] { return RunShow(options, *file, *json); });

  CLI::App* tag = command("tag", "give a file tags (a file not catalogued yet is added)");
  tag->add_option("FILE", *file, "the file")->required();
  tag->add_option("TAG", *words, "tags")->required();
  commands->emplace_back(
      tag, [&, file, words] { return RunChange(options, *file, Change::kTag, *words); });

  CLI::App* untag = command("untag", "take tags from a file");
  untag->add_option("FILE", *file, "the file")->required();
  untag->add_option("TAG", *words, "tags")->required();
  commands->emplace_back(
      untag, [&, file, words] { return RunChange(options, *file, Change::kUntag, *words); });

  CLI::App* note = command("note", "set a file's note (\"\" clears it)");
  note->add_option("FILE", *file, "the file")->required();
  auto text = std::make_shared<std::string>();
  note->add_option("TEXT", *text, "the note")->required();
  commands->emplace_back(
      note, [&, file, text] { return RunChange(options, *file, Change::kNote, {*text}); });

  CLI::App* check = command("check", "list catalogued files that are missing or changed");
  commands->emplace_back(check, [&] { return RunCheck(options); });

  CLI::App* dupes = command("dupes", "list files whose content is the same");
  commands->emplace_back(dupes, [&] { return RunDupes(options); });
  // "library" alone is refused by the parser: one of these was chosen.
  return CliCommand(library, [commands] {
    const CliCommand* command = ChosenCommand(*commands);
    return command ? command->Run() : kExitOk;
  });
}
