// The document's Save in the GUIs: the chosen file ends with zero bytes; what is not a plain file
// is refused with the file and the reason under the text, and left as it was.
#include "session/document_save.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include "platform/midi/midi_services.h"
#include "session/message_note.h"
#include "settings/device_selection.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(DocumentSave, MakesOrEmptiesAPlainFileAndThroughALinkToOne) {
  TempDir dir;
  const std::string made = dir.File("new.fzv");
  const std::string full = dir.File("full.fzv");
  const std::string target = dir.File("target.fzv");
  const std::string link = dir.File("link.fzv");
  WriteWholeFile(full, std::vector<uint8_t>(1000, 0x55));
  WriteWholeFile(target, {1, 2, 3});
  std::vector<std::string> paths = {made, full};
#ifndef _WIN32
  fs::create_symlink(target, link);
  paths.push_back(link);
#endif
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ScriptedUserInterface ui;
    EXPECT_TRUE(SaveEmptyDocument(path, ui));
    EXPECT_TRUE(ui.Shown().empty());
    ASSERT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::file_size(path), 0u);
  }
#ifndef _WIN32
  EXPECT_TRUE(fs::is_symlink(link));
#endif
}

TEST(DocumentSave, RefusesWhatIsNotAPlainFileSayingWhichAndWhy) {
  TempDir dir;
  const std::string folder = dir.File("folder");
  fs::create_directory(folder);
  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases = {
      {folder, "Is a directory"},
      {dir.File("no-such-folder/x.fzv"), "No such file or directory"},
  };
#ifndef _WIN32
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string dangling = dir.File("dangling");
  fs::create_symlink(dir.File("nothing-there"), dangling);
  cases.push_back({pipe, "not a plain file"});
  cases.push_back({dangling, "not a plain file"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ScriptedUserInterface ui;
    // A pipe without a reader would hold the open up: the call must come back.
    EXPECT_FALSE(SaveEmptyDocument(c.path, ui));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].kind, MessageKind::kFileProblem);
    EXPECT_EQ(ui.Shown()[0].text, "Failed to save document.");
    EXPECT_EQ(ui.Shown()[0].note, c.path + ": " + c.reason);
  }
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(dir.File("nothing-there")));
}

// The line a GUI's box shows under a message: its own note, or for a device error without one
// what the device lists say, in the dialog's words.
TEST(MessageNote, IsTheNoteOrWhatTheDeviceListsSayOfADeviceError) {
  g_midiInNames.clear();
  g_midiOutNames.clear();
  const std::string none =
      "no MIDI input or output device was found; connect one and choose it in Transfer, MIDI "
      "Settings..., or start the program with --simulator to use the built-in simulated "
      "sampler.";
  EXPECT_EQ(NoteUnderMessage(UserMessage(MessageKind::kMidiError, "out of range", "",
                                         static_cast<uint32_t>(MIDI_ERR_BADDEVICEID))),
            none);
  EXPECT_EQ(NoteUnderMessage(UserMessage(MessageKind::kMidiError, "busy", "",
                                         static_cast<uint32_t>(MIDI_ERR_ALLOCATED))),
            "");
  EXPECT_EQ(NoteUnderMessage(UserMessage(MessageKind::kMidiError, "gone", "check the cable",
                                         static_cast<uint32_t>(MIDI_ERR_BADDEVICEID))),
            "check the cable");
  EXPECT_EQ(NoteUnderMessage(UserMessage(MessageKind::kFileProblem, "text", "f.fzv: why")),
            "f.fzv: why");
  EXPECT_EQ(NoteUnderMessage(UserMessage(MessageKind::kPlain, "text")), "");
}

}  // namespace
