// tamblo library, run as a user runs it, on collections made in the test: the commands, their
// JSON, paths of any bytes, and catalogue files the program must refuse.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/simulated_sampler.h"
#include "tests/cli/run_tamblo.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

// Each test gets a work folder with five small files under disk, and a separate folder for the
// catalogue. Commands go through Run, which starts the program and returns its status and both
// outputs; Json builds on Run for commands that can answer in JSON. State passes from one command
// to the next only through the catalogue file and the folders.
class LibraryCli : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_work.Path() / "disk");
    SaveDumpFile(File("disk/sine.fzv"), MakeVoiceDump(4));
    SaveDumpFile(File("disk/kit.fzb"), MakeBankDump());
    SaveDumpFile(File("disk/all.fzf"), MakeFullDump());
    // A byte-for-byte copy under another name, which gives the dupes command a pair to find.
    fs::copy_file(File("disk/sine.fzv"), File("disk/again.fzv"));
    // Three bytes are too few for a file header, so this one is catalogued as damaged.
    WriteWholeFile(File("disk/broken.fze"), {1, 2, 3});
  }
  // Takes the arguments by value because it may add to them. The catalogue option goes last, after
  // whatever the test or Json supplied, so tests needn't name it themselves.
  TambloRun Run(Args args, const std::vector<std::string>& env = {}) {
    if (m_withLibrary)
      args.insert(args.end(), {"--library", m_library});
    return RunTamblo(args, m_work.Path().string(), m_config.Path().string(), env);
  }
  // Expects status 0 and a JSON array at the top level. These checks don't stop the test, and on
  // bad output the result is an empty array, so callers that index into it should check its size
  // first.
  QJsonArray Json(Args args) {
    args.push_back("--json");
    const TambloRun run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
    EXPECT_TRUE(doc.isArray()) << run.out;
    return doc.array();
  }
  // Keeps only the last part of each path, since the work folder's own path differs from run to
  // run. The order of the entries is kept, so comparisons also test the program's sorting.
  static std::vector<std::string> Names(const QJsonArray& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries)
      names.push_back(fs::path(e.toObject()["path"].toString().toStdString()).filename());
    return names;
  }
  std::string File(const std::string& name) const { return m_work.File(name); }

  TempDir m_work;
  TempDir m_config;
  // Initialised from m_config, so it has to be declared after it. The file lies outside the work
  // folder and can't turn up among the files a test scans.
  std::string m_library = m_config.File("library.sqlite");
  // Cleared by the test that lets the program choose where its catalogue goes.
  bool m_withLibrary = true;
};

TEST_F(LibraryCli, ScanThenListSearchTagNoteShowCheckAndDupes) {
  TambloRun scan = Run({"library", "scan", "disk"});
  // A damaged file is reported but doesn't fail the scan. It is also counted among the five added,
  // not left out of them.
  EXPECT_EQ(scan.status, 0) << scan.err;
  EXPECT_NE(scan.out.find("5 files: 5 added"), std::string::npos) << scan.out;
  EXPECT_NE(scan.out.find("1 damaged"), std::string::npos) << scan.out;
  EXPECT_NE(scan.err.find("broken.fze\": Can't read file header"), std::string::npos) << scan.err;

  const QJsonArray all = Json({"library", "list"});
  // Stops the test on a wrong size, because entries are picked by position below: sorted by name,
  // 2 is broken.fze and 4 is sine.fzv.
  ASSERT_EQ(all.size(), 5);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"again.fzv", "all.fzf", "broken.fze", "kit.fzb",
                                                  "sine.fzv"}));
  const QJsonObject sine = all[4].toObject();
  // Every field the manual page lists, with what the file holds.
  for (const char* field : {"path", "name", "kind", "style", "voice_name", "rate", "frames",
                            "seconds", "blocks", "wire_seconds", "size", "modified", "sha256",
                            "added", "origin", "state", "damage", "tags", "note"})
    EXPECT_TRUE(sine.contains(field)) << field;
  EXPECT_EQ(sine["kind"].toString(), "voice");
  EXPECT_EQ(sine["name"].toString(), "SINE");
  EXPECT_EQ(sine["rate"].toInt(), 36000);
  // The voice was made with 4 blocks of sound, and one more block goes ahead of them, which makes
  // 5.
  EXPECT_EQ(sine["blocks"].toInt(), 5);
  // That is 11440 bytes, or about 3.66 seconds, given as 4. The field must hold a whole number, as
  // toInt returns 0 for one with a fraction.
  EXPECT_EQ(sine["wire_seconds"].toInt(), 4);  // 5 x 16 x 143 bytes at 3125 a second
  EXPECT_EQ(sine["origin"].toString(), "found");
  EXPECT_EQ(all[2].toObject()["state"].toString(), "damaged");
  EXPECT_FALSE(all[2].toObject()["damage"].toString().isEmpty());

  EXPECT_EQ(Run({"library", "tag", "disk/sine.fzv", "Lead", "gig"}).status, 0);
  EXPECT_EQ(Run({"library", "note", "disk/kit.fzb", "from the \"red\" disk"}).status, 0);
  // The tag was added as "gig" and is taken away as "GIG", so untag must ignore case. The search
  // for it further down then finds nothing.
  EXPECT_EQ(Run({"library", "untag", "disk/sine.fzv", "GIG"}).status, 0);
  EXPECT_EQ(Names(Json({"library", "search", "lead"})), std::vector<std::string>{"sine.fzv"});
  EXPECT_EQ(Names(Json({"library", "search", "RED"})), std::vector<std::string>{"kit.fzb"});
  // Nothing in the name again.fzv says "sine"; it is found by the voice name inside the file,
  // which the copy shares.
  EXPECT_EQ(Names(Json({"library", "search", "sine", "--kind", "voice"})),
            (std::vector<std::string>{"again.fzv", "sine.fzv"}));
  EXPECT_EQ(Names(Json({"library", "search", "", "--tag", "lead"})),
            std::vector<std::string>{"sine.fzv"});
  EXPECT_TRUE(Json({"library", "search", "", "--tag", "gig"}).isEmpty());
  EXPECT_EQ(Json({"library", "show", "disk/kit.fzb"})[0].toObject()["note"].toString(),
            "from the \"red\" disk");
  // An unknown kind is a mistake in the command line and gives status 2, unlike the 1 given when a
  // command can't do what it was asked.
  EXPECT_EQ(Run({"library", "search", "x", "--kind", "piano"}).status, 2);

  const TambloRun dupes = Run({"library", "dupes"});
  EXPECT_NE(dupes.out.find("2 copies"), std::string::npos) << dupes.out;
  EXPECT_NE(dupes.out.find("again.fzv"), std::string::npos) << dupes.out;

  // Passes although broken.fze is in the catalogue: a file already known to be damaged isn't a
  // failure here, but the missing one in the next check is.
  EXPECT_EQ(Run({"library", "check"}).status, 0);
  fs::remove(File("disk/kit.fzb"));
  const TambloRun check = Run({"library", "check"});
  EXPECT_EQ(check.status, 1);
  // The scan was given the relative folder "disk", yet the report names the absolute path, which
  // is the form the catalogue keeps.
  EXPECT_NE(check.out.find("missing: " + fs::absolute(File("disk/kit.fzb")).string()),
            std::string::npos)
      << check.out;

  const TambloRun show = Run({"library", "show", "disk/none.fzv"});
  EXPECT_EQ(show.status, 1);
  EXPECT_NE(show.err.find("is not in the library"), std::string::npos) << show.err;
}

TEST_F(LibraryCli, PathsOfAnyBytesComeBackAsTheyWere) {
  // Not UTF-8 at all, and UTF-8 beyond ASCII.
  const std::vector<std::string> names = {"disk/\xff\xfe voice.fzv",
                                          "disk/Gr\xc3\xbc\xc3\x9f"
                                          "e.fzv"};
  for (const std::string& name : names)
    SaveDumpFile(File(name), MakeVoiceDump(2));
  ASSERT_EQ(Run({"library", "scan", "disk"}).status, 0);
  for (const std::string& name : names) {
    // Traced as hex because the first name has bytes that can't be shown as text.
    SCOPED_TRACE(HexDump(std::vector<uint8_t>(name.begin(), name.end())));
    const std::string path = fs::absolute(File(name)).string();
    ASSERT_EQ(Run({"library", "tag", File(name), "odd"}).status, 0);
    const QJsonArray shown = Json({"library", "show", File(name)});
    ASSERT_EQ(shown.size(), 1);
    const QJsonObject e = shown[0].toObject();
    // A JSON string holds Unicode text, so it can't carry arbitrary bytes. Such a path must come
    // with its exact bytes in hex, and path alone is enough for the rest.
    if (e.contains("path_hex")) {
      EXPECT_EQ(QByteArray::fromHex(e["path_hex"].toString().toLatin1()).toStdString(), path);
    } else {
      EXPECT_EQ(e["path"].toString().toStdString(), path);
    }
    // Index 5 is the first byte after "disk/": 0xff in the first name, 'G' in the second. So the
    // hex field must be there for the first and absent for the second, valid UTF-8 beyond ASCII
    // being no reason to add it.
    EXPECT_EQ(e.contains("path_hex"), name[5] == '\xff');
    // The table gives the bytes themselves.
    EXPECT_NE(Run({"library", "search", "", "--tag", "odd"}).out.find(path), std::string::npos);
  }
}

TEST_F(LibraryCli, ACatalogueFileThatIsNotOursIsRefusedAndLeftAsItWas) {
  WriteWholeFile(m_library, {'m', 'y', ' ', 'n', 'o', 't', 'e', 's'});
  // One command that would write to the catalogue and one that only reads it; both must refuse the
  // file with the same words.
  for (const Args& args : {Args{"library", "scan", "disk"}, Args{"library", "list"}}) {
    const TambloRun run = Run(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is not a tamblo library; it was left as it is"), std::string::npos)
        << run.err;
    EXPECT_EQ(ReadWholeFile(m_library),
              (std::vector<uint8_t>{'m', 'y', ' ', 'n', 'o', 't', 'e', 's'}));
  }
}

TEST_F(LibraryCli, TheArchiveCataloguesWhatItReceivesAndKnowsWhatTheLibraryHolds) {
  // Two different dumps are received, so both are written and both must be catalogued without any
  // scan.
  ASSERT_EQ(Run({"--simulator", "--yes", "archive", "got", "--count", "2", "--sim-dump",
                 "disk/sine.fzv", "--sim-dump", "effect"})
                .status,
            0);
  const QJsonArray archived = Json({"library", "search", "", "--tag", ""});
  std::vector<std::string> origins;
  for (const auto& e : archived)
    origins.push_back(e.toObject()["origin"].toString().toStdString());
  EXPECT_EQ(Names(archived).size(), 2u);
  EXPECT_EQ(origins, (std::vector<std::string>{"archived", "archived"}));

  // Known to the library, wherever it is: not written again into another folder either.
  ASSERT_EQ(Run({"library", "scan", "disk"}).status, 0);
  // The simulator sends the very file that the scan has just catalogued, so the archive must
  // recognise it by content although its own folder is a new one.
  const TambloRun again = Run(
      {"--simulator", "--yes", "archive", "other", "--count", "1", "--sim-dump", "disk/kit.fzb"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("Already held in \"" + fs::absolute(File("disk/kit.fzb")).string()),
            std::string::npos)
      << again.out;
  // is_empty throws when the path doesn't exist, so this also requires that the folder was made.
  EXPECT_TRUE(fs::is_empty(File("other")));

  // A catalogue that cannot be used stops the archive before it waits for anything.
  WriteWholeFile(m_library, {'x'});
  const TambloRun refused = Run({"--simulator", "--yes", "archive", "third", "--count", "1"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("is not a tamblo library"), std::string::npos) << refused.err;
}

TEST_F(LibraryCli, TheDefaultCatalogueIsInTheUsersDataFolder) {
  m_withLibrary = false;
  const std::string data = m_config.File("data");
  // Nothing in the test makes the data folder, so the program has to create the whole path itself.
  ASSERT_EQ(Run({"library", "scan", "disk"}, {"XDG_DATA_HOME=" + data}).status, 0);
  EXPECT_TRUE(fs::is_regular_file(data + "/tamblo/library.sqlite"));
  fs::create_directories(m_config.Path() / "home");
  // XDG_DATA_HOME is named here without a value, and the catalogue is then expected under
  // .local/share in the home folder, the usual fallback on Linux.
  ASSERT_EQ(
      Run({"library", "scan", "disk"}, {"XDG_DATA_HOME", "HOME=" + m_config.File("home")}).status,
      0);
  EXPECT_TRUE(fs::is_regular_file(m_config.File("home") + "/.local/share/tamblo/library.sqlite"));
}

}  // namespace
