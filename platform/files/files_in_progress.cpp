/*
 * Keeps a table, under one mutex, of the files being written, keyed by an id that counts up.
 * Writers enter a file and take it out by its id; settling goes through what is left in id order,
 * keeps or removes each by its rule, and empties the table.
 */
#include "platform/files/files_in_progress.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/files/system_file.h"
#include "platform/files/utf8_path.h"

namespace {

struct Entry {
  std::string path;
  AtForcedStop rule;
  bool madeByThisRun;
};

std::mutex g_mutex;
std::map<int, Entry> g_files;
int g_nextId = 0;

void WriteLine(const std::string& line) {
  const std::string text = "tamblo: " + line + "\n";
#ifdef _WIN32
  [[maybe_unused]] const int written = _write(2, text.data(), static_cast<unsigned>(text.size()));
#else
  [[maybe_unused]] const ssize_t written = write(2, text.data(), text.size());
#endif
}

}  // namespace

int RememberFileInProgress(const std::string& path, AtForcedStop rule, bool madeByThisRun) {
  // A failed allocation becomes -1 instead of an exception, and ForgetFileInProgress takes -1 as
  // nothing to do.
  try {
    std::lock_guard<std::mutex> lock(g_mutex);
    const int id = g_nextId++;
    g_files.emplace(id, Entry{path, rule, madeByThisRun});
    return id;
  } catch (...) {
    return -1;
  }
}

void ForgetFileInProgress(int id) {
  if (id < 0)
    return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_files.erase(id);
}

void SettleFilesInProgress() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const auto& [id, entry] : g_files) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(Utf8Path(entry.path), error);
    // On failure file_size gives the largest uintmax_t, so the error is tested before the size.
    const bool holds = !error && size > 0;
    if (entry.rule == AtForcedStop::kKeepIfWritten && holds) {
      WriteLine("stopped: what arrived is kept in \"" + entry.path + "\"");
      continue;
    }
    // Here the file is empty or its size unknown: one that was there before this run stays.
    if (entry.rule == AtForcedStop::kKeepIfWritten && !entry.madeByThisRun)
      continue;
    if (error && !SomethingIsAt(entry.path))
      continue;
    // "removed" only when it is gone.
    const int removeError = RemoveFile(entry.path);
    // ENOENT counts as gone too; an empty file goes without a line.
    if (holds && (removeError == 0 || removeError == ENOENT))
      WriteLine("stopped: \"" + entry.path + "\", the part written, removed");
  }
  g_files.clear();
}
