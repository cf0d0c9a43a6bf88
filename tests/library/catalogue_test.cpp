// The catalogue file: what it refuses (and leaves as it was), and what a search finds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "library/catalogue.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Works through a connection of its own and closes it before returning, so no handle from here is
// left open when the catalogue code opens the same file. It returns void because the ASSERT macros
// need that; a failed one ends only this helper, and the calling test carries on.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Makes the file when the path is new, which the tests use to get a genuine catalogue to spoil
// afterwards. A refusal is only recorded, since ASSERT can't be used in a function that returns a
// value, and the caller then gets a null pointer.
std::unique_ptr<Catalogue> OpenForWrite(const std::string& path) {
  CatalogueResult result;
  auto catalogue = Catalogue::Open(path, CatalogueAccess::kWrite, result);
  EXPECT_TRUE(result.Ok()) << result.text;
  return catalogue;
}

TEST(CatalogueFile, RefusesWhatIsNotOneOfOursAndLeavesItAsItWas) {
  TempDir dir;
  const std::string notSqlite = dir.File("notes.sqlite");
  WriteWholeFile(notSqlite, Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
  const std::string otherProgram = dir.File("other.sqlite");
  // This is a sound SQLite database with a table of its own, so it can only be refused for what it
  // holds, not for failing to open as SQLite.
  Exec(otherProgram, "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
  const std::string newer = dir.File("newer.sqlite");
  // The returned pointer is dropped at the end of the statement, which closes the catalogue again.
  // Only then does the next line change the file from outside.
  OpenForWrite(newer);
  // SQLite keeps user_version in the database header for the application and gives it no meaning
  // itself. The 9 set here must come back in the refusal text as "its version 9".
  Exec(newer, "PRAGMA user_version = 9;");
  const std::string readOnly = dir.File("readonly.sqlite");
  OpenForWrite(readOnly);
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);

  // One file appears in several rows. That works only because a refused open changes nothing, so
  // each row finds the file as the setup left it.
  const struct {
    std::string path;
    CatalogueAccess access;
    CatalogueStatus status;
    const char* textPart;
  } cases[] = {
      {notSqlite, CatalogueAccess::kRead, CatalogueStatus::kNotLibrary, "is not a tamblo library"},
      {notSqlite, CatalogueAccess::kWrite, CatalogueStatus::kNotLibrary, "left as it is"},
      {otherProgram, CatalogueAccess::kWrite, CatalogueStatus::kNotLibrary, "not a tamblo"},
      {newer, CatalogueAccess::kRead, CatalogueStatus::kNewerVersion, "made by a newer tamblo"},
      {newer, CatalogueAccess::kWrite, CatalogueStatus::kNewerVersion, "its version 9"},
      {readOnly, CatalogueAccess::kWrite, CatalogueStatus::kReadOnly, "read-only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.access == CatalogueAccess::kWrite ? " for writing" : ""));
    // Read afresh for every row, just before the open, so the comparison at the end of the loop
    // covers that one attempt.
    const Bytes before = ReadWholeFile(c.path);
    CatalogueResult result;
    EXPECT_EQ(Catalogue::Open(c.path, c.access, result), nullptr);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.text.find(c.textPart), std::string::npos) << result.text;
    EXPECT_NE(result.text.find(c.path), std::string::npos) << result.text;
    // Comparing dumps instead of raw bytes makes a failure show readable text.
    EXPECT_EQ(HexDump(ReadWholeFile(c.path)), HexDump(before));
  }
  // A read-only catalogue can still be read.
  CatalogueResult result;
  EXPECT_NE(Catalogue::Open(readOnly, CatalogueAccess::kRead, result), nullptr) << result.text;
}

TEST(CatalogueFile, AWriterIsRefusedWhileAnotherHoldsTheFileAndTheFileIsUntouched) {
  TempDir dir;
  const std::string path = dir.File("library.sqlite");
  LibraryEntry entry;
  entry.path = "/a/PIANO.fzv";
  {
    // The inner block closes this catalogue before the second connection asks for its lock. Left
    // open, the test's own writer could be what stands in the way of BEGIN EXCLUSIVE.
    auto catalogue = OpenForWrite(path);
    ASSERT_TRUE(catalogue->Put(entry).Ok());
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes the lock at once. A plain BEGIN would wait for the first statement that
  // touches the database, and the open below would meet no lock.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const Bytes before = ReadWholeFile(path);

  CatalogueResult result;
  EXPECT_EQ(Catalogue::Open(path, CatalogueAccess::kWrite, result), nullptr);
  EXPECT_EQ(result.status, CatalogueStatus::kLocked);
  EXPECT_NE(result.text.find("another tamblo"), std::string::npos) << result.text;
  EXPECT_EQ(HexDump(ReadWholeFile(path)), HexDump(before));

  // Ends the transaction, which wrote nothing, and so frees the lock. The same open that was
  // refused must now succeed and still show the one entry stored at the start.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  auto catalogue = Catalogue::Open(path, CatalogueAccess::kWrite, result);
  ASSERT_NE(catalogue, nullptr) << result.text;
  EXPECT_EQ(catalogue->All(result).size(), 1u);
}

// The parent folder is missing too. Opening for reading must still give a usable catalogue with no
// entries, not an error, and the check is on the folder so that creating even that much fails the
// test.
TEST(CatalogueFile, ReadingAMissingCatalogueMakesNoFile) {
  TempDir dir;
  const std::string path = dir.File("none/library.sqlite");
  CatalogueResult result;
  auto catalogue = Catalogue::Open(path, CatalogueAccess::kRead, result);
  ASSERT_NE(catalogue, nullptr) << result.text;
  EXPECT_TRUE(catalogue->All(result).empty());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none"));
}

// Four entries that differ in just the ways the queries need: "piano" is in one entry's name and
// another's note, three paths share the folder Strings, and a percent sign and an underscore occur
// in one path each. The entries exist only in the catalogue; no such files are made.
class CatalogueSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    m_catalogue = OpenForWrite(m_dir.File("library.sqlite"));
    Add("/music/Strings/PIANO.fzv", kKindVoice, "PIANO", {"Keys"}, "");
    Add("/music/Strings/pad 100%.fzv", kKindVoice, "WARM PAD", {}, "from disk 3");
    Add("/music/Strings/kit.fzb", kKindBank, "", {"drums", "gig"}, "");
    Add("/music/take_1.wav", kKindWav, "", {}, "Piano, live");
  }
  void Add(const std::string& path, const char* kind, const std::string& name,
           const std::vector<std::string>& tags, const std::string& note) {
    LibraryEntry e;
    e.path = path;
    e.kind = kind;
    e.voiceName = name;
    e.tags = tags;
    e.note = note;
    ASSERT_TRUE(m_catalogue->Put(e).Ok());
  }
  // Returns the paths in the order Find gives them, and the callers compare whole vectors, so the
  // order is tested as well. The result is checked here because a failed query would otherwise
  // pass wherever no match is expected.
  std::vector<std::string> Found(const CatalogueQuery& query) {
    CatalogueResult result;
    std::vector<std::string> paths;
    for (const LibraryEntry& e : m_catalogue->Find(query, result))
      paths.push_back(e.path);
    EXPECT_TRUE(result.Ok()) << result.text;
    return paths;
  }
  // Members are destroyed in reverse order, so the catalogue is closed before the folder object
  // holding its file goes. Keep this one declared first.
  TempDir m_dir;
  std::unique_ptr<Catalogue> m_catalogue;
};

TEST_F(CatalogueSearch, FindsByNameFileNameTagAndNoteInAnyCaseAndByKindAndTag) {
  using V = std::vector<std::string>;
  // Text may match a part of a field, but a tag must match whole apart from case: "GIG" finds the
  // kit tagged "gig", while "gi" finds nothing. An underscore taken as a LIKE wildcard would match
  // any character and so return all four entries instead of one.
  const struct {
    CatalogueQuery query;
    V paths;
  } cases[] = {
      {{"piano", "", ""}, {"/music/Strings/PIANO.fzv", "/music/take_1.wav"}},  // name, note
      {{"KEYS", "", ""}, {"/music/Strings/PIANO.fzv"}},                        // a tag
      {{"disk 3", "", ""}, {"/music/Strings/pad 100%.fzv"}},                   // the note
      {{"kit.fz", "", ""}, {"/music/Strings/kit.fzb"}},                        // the file name
      // A folder's name is not the file's.
      {{"strings", "", ""}, {}},
      // LIKE's wildcards are only characters.
      {{"0%", "", ""}, {"/music/Strings/pad 100%.fzv"}},
      {{"_", "", ""}, {"/music/take_1.wav"}},
      {{"", kKindBank, ""}, {"/music/Strings/kit.fzb"}},
      {{"piano", kKindWav, ""}, {"/music/take_1.wav"}},
      {{"", "", "GIG"}, {"/music/Strings/kit.fzb"}},
      {{"", "", "gi"}, {}},
      // Quotes and SQL are only text.
      {{"' OR 1=1 --", "", ""}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.query.text + "\" kind " + c.query.kind + " tag " + c.query.tag);
    EXPECT_EQ(Found(c.query), c.paths);
  }
}

TEST_F(CatalogueSearch, TagsAreKeptOnceInAnyCaseAndTakenAway) {
  CatalogueResult result;
  const int64_t id = m_catalogue->FindByPath("/music/Strings/PIANO.fzv", result)->id;
  // Adding a tag that is there in another case succeeds and changes nothing; the first spelling,
  // "Keys", is the one kept.
  ASSERT_TRUE(m_catalogue->AddTag(id, "keys").Ok());  // already there as "Keys"
  ASSERT_TRUE(m_catalogue->AddTag(id, "gig").Ok());
  // The expected order is neither that of adding, which would put "Keys" first, nor plain byte
  // order, where capitals come before small letters. Tags come back sorted without regard to case.
  EXPECT_EQ(m_catalogue->FindByPath("/music/Strings/PIANO.fzv", result)->tags,
            (std::vector<std::string>{"gig", "Keys"}));
  ASSERT_TRUE(m_catalogue->RemoveTag(id, "KEYS").Ok());
  EXPECT_EQ(m_catalogue->FindByPath("/music/Strings/PIANO.fzv", result)->tags,
            (std::vector<std::string>{"gig"}));
}

}  // namespace
