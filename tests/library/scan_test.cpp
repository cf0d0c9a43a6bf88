// What a scan reads of each kind of file, and how it keeps the catalogue up with the folders:
// unchanged files left alone, changed ones read again, moved ones found, gone ones missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/sha256.h"
#include "library/catalogue.h"
#include "library/file_facts.h"
#include "library/library_location.h"
#include "library/library_scan.h"
#include "session/catalogue_archive_index.h"
#include "sim/simulated_sampler.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Gets the bytes by saving the dump with the program's own writer and reading them back. The
// temporary file is removed at once, so the same name can serve the next call and nothing extra
// stays in the folder.
Bytes DumpFileBytes(const SimDump& dump, const TempDir& dir) {
  const std::string path = dir.File("made.tmp");
  EXPECT_TRUE(SaveDumpFile(path, dump));
  Bytes bytes = ReadWholeFile(path);
  fs::remove(path);
  return bytes;
}

// The array type fixes the length at compile time: 12 characters and the terminator, so a shorter
// name must be padded by the caller or it won't compile. The 12 bytes replace the name in the
// voice's first block, starting at offset 178.
SimDump NamedVoice(const char (&name)[13]) {
  SimDump voice = MakeVoiceDump(8);
  std::copy(name, name + 12, voice.blocks[0].bytes.begin() + 178);
  return voice;
}

std::string HashOf(const Bytes& bytes) {
  Sha256 hash;
  hash.Update(bytes.data(), bytes.size());
  return Sha256Hex(hash.Finish());
}

TEST(FileFacts, EachKindAndEachDamageAsTheReaderSeesIt) {
  TempDir dir;
  const Bytes piano = DumpFileBytes(NamedVoice("PIANO       "), dir);
  // Builds an old-style file around the same voice: the first 16 bytes of the fixture are kept as
  // its header and the whole new-style file is appended. The reader must then report the same
  // name, rate, frames and blocks as for the plain file, with only the style differing.
  Bytes oldVoice = OldStyleFile(DumpFixture{kDataTypeVoice, 0, 1, 9, 8}, 0, 1);
  oldVoice.resize(16);
  oldVoice.insert(oldVoice.end(), piano.begin(), piano.end());
  Bytes badType = NewStyleFile(DumpFixture{});
  // This byte holds the data type, as the expected damage text "dt=9" shows. With an unknown type,
  // the kind can't be told either.
  badType[1006] = 9;
  // A voice of 8 sound blocks has 8 x 512 = 4096 frames and 9 blocks with its header. The WAV of
  // 1000 frames needs 2 such blocks and the header, so 3. The stereo one has 800 samples, hence
  // 400 frames. The voice cut to 3 x 1024 bytes still reports 9 blocks, since that count comes
  // from its header and not from its length.
  const struct {
    const char* name;
    Bytes bytes;
    const char* kind;
    const char* state;
    const char* damagePart;
    bool oldStyle;
    const char* voiceName;
    int32_t rate;
    uint32_t frames;
    uint32_t blocks;
  } cases[] = {
      // The name's padding is not part of it.
      {"PIANO.fzv", piano, kKindVoice, kStateOk, "", false, "PIANO", 36000, 8 * 512, 9},
      {"OLD.FZV", oldVoice, kKindVoice, kStateOk, "", true, "PIANO", 36000, 8 * 512, 9},
      {"kit.fzb", DumpFileBytes(MakeBankDump(), dir), kKindBank, kStateOk, "", false, "", 0, 0, 6},
      {"all.fzf", DumpFileBytes(MakeFullDump(), dir), kKindFull, kStateOk, "", false, "", 0, 0, 14},
      {"take.wav", Mono16(18000, 1000), kKindWav, kStateOk, "", false, "", 18000, 1000, 3},
      // One a Send takes only with --resample is audio all the same, with no blocks yet.
      {"cd.wav", RiffWave({PcmFmt(2, 44100, 16), DataChunk(Ramp16(800))}), kKindWav, kStateOk, "",
       false, "", 44100, 400, 0},
      {"empty.fzv", {}, "", kStateDamaged, "the file is empty", false, "", 0, 0, 0},
      {"cut.fzv", Bytes(piano.begin(), piano.begin() + 3 * 1024), kKindVoice, kStateDamaged,
       "ends after 3 of 9 blocks", false, "", 0, 0, 9},
      {"type9.fzv", badType, "", kStateDamaged, "bad header,dt=9", false, "", 0, 0, 0},
      {"noise.wav", Bytes{'R', 'I', 'F', 'F', 1, 2, 3}, kKindWav, kStateDamaged, "", false, "", 0,
       0, 0},
  };
  // One buffer serves all the files, so what a longer file left in it must not leak into the facts
  // of a shorter one, such as the empty file.
  std::vector<uint8_t> buffer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    WriteWholeFile(path, c.bytes);
    LibraryEntry e;
    std::string error;
    // Damage isn't an error: the call succeeds for every row, and a broken file is described by
    // its state and damage text.
    ASSERT_TRUE(ReadFileFacts(path, e, buffer, error)) << error;
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.state, c.state);
    EXPECT_NE(e.damage.find(c.damagePart), std::string::npos) << e.damage;
    // Holds in both directions: a damaged entry must say why, and a good one must carry no damage
    // text.
    EXPECT_EQ(e.state == kStateDamaged, !e.damage.empty()) << e.damage;
    EXPECT_EQ(e.oldStyle, c.oldStyle);
    EXPECT_EQ(e.voiceName, c.voiceName);
    EXPECT_EQ(e.rate, c.rate);
    EXPECT_EQ(e.frames, c.frames);
    EXPECT_EQ(e.blocks, c.blocks);
    // Size and hash cover the whole file as it lies on disk, for damaged files as well.
    EXPECT_EQ(e.size, c.bytes.size());
    EXPECT_EQ(e.sha256, HashOf(c.bytes));
  }
}

// Keeps the catalogue and the scanned files in separate folders. Tests lay out files with Put,
// scan one folder with Run, and look at what was recorded with At.
class Scan : public ::testing::Test {
 protected:
  void SetUp() override {
    CatalogueResult result;
    m_catalogue = Catalogue::Open(m_db.File("library.sqlite"), CatalogueAccess::kWrite, result);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the
    // catalogue without checking it again.
    ASSERT_NE(m_catalogue, nullptr) << result.text;
    fs::create_directories(m_files.Path() / "disk1" / "sub");
    fs::create_directories(m_files.Path() / "disk10");
  }
  // Returns the path in the form the catalogue stores, which is what At and FindByPath need for a
  // lookup.
  std::string Put(const std::string& name, const Bytes& bytes) {
    WriteWholeFile(m_files.File(name), bytes);
    return LibraryPathOf(m_files.File(name));
  }
  // Moves the clock on by one before each scan, so the first scan in a test happens at 1001. Notes
  // are added to m_notes and never cleared, so they pile up over several runs.
  ScanCounts Run(const std::string& folder) {
    ScanCounts counts;
    const CatalogueResult r = ScanFolders(*m_catalogue, {m_files.File(folder)}, ++m_now, counts,
                                          [this](const std::string& path, const std::string& text) {
                                            m_notes.push_back(path + ": " + text);
                                          });
    EXPECT_TRUE(r.Ok()) << r.text;
    return counts;
  }
  // A missing entry fails the test but gives back a blank one, so the caller's next comparison
  // fails cleanly instead of reading an empty optional.
  LibraryEntry At(const std::string& path) {
    CatalogueResult r;
    std::optional<LibraryEntry> e = m_catalogue->FindByPath(path, r);
    EXPECT_TRUE(e.has_value()) << path;
    return e.value_or(LibraryEntry{});
  }
  TempDir m_db;
  TempDir m_files;
  std::unique_ptr<Catalogue> m_catalogue;
  std::vector<std::string> m_notes;
  int64_t m_now = 1000;
};

TEST_F(Scan, AddsReadsOnlyWhatChangedFindsMovedFilesAndMarksGoneOnes) {
  const Bytes voice = DumpFileBytes(NamedVoice("PIANO\0\0\0\0\0\0\0"), m_files);
  const Bytes bank = DumpFileBytes(MakeBankDump(), m_files);
  const std::string a = Put("disk1/a.fzv", voice);
  const std::string b = Put("disk1/sub/b.fzb", bank);
  const std::string copy = Put("disk1/copy.fzv", voice);
  Put("disk1/notes.txt", {'x'});
  Put("disk1/damaged.fze", {1, 2, 3});
  // Where the system makes links (not under wine).
  std::error_code noLinks;
  // With an error code passed, a system that can't make links doesn't throw. The count of files
  // seen is 4 either way, because a link is not to be followed.
  fs::create_symlink(m_files.Path() / "disk1" / "a.fzv", m_files.Path() / "disk1" / "link.fzv",
                     noLinks);

  // A time set, not the one the writing left: set again the same way later, it is the same.
  const fs::file_time_type time = fs::last_write_time(a) - std::chrono::hours(1);
  fs::last_write_time(a, time);
  ScanCounts first = Run("disk1");
  EXPECT_EQ(first.seen, 4u);  // neither the text file nor the link
  // The two voices have the same content but both are there, so each gets its own entry; equal
  // hashes alone don't make a move.
  EXPECT_EQ(first.added, 4u);
  EXPECT_EQ(first.damaged, 1u);
  ASSERT_EQ(m_notes.size(), 1u);
  EXPECT_NE(m_notes[0].find("damaged.fze"), std::string::npos);
  EXPECT_EQ(At(a).sha256, At(copy).sha256);
  EXPECT_EQ(At(a).added, 1001);
  EXPECT_EQ(At(a).origin, kOriginFound);

  // Same size and time: not read again, so not even a change of content is seen.
  Bytes other = voice;
  // Flips one byte in place, so the size stays the same and only the time or the content could
  // give the change away.
  other[5000] ^= 0xFF;
  WriteWholeFile(a, other);
  // Writing the file gave it a new time. Putting the old one back is what makes the scan take it
  // for unchanged.
  fs::last_write_time(a, time);
  ScanCounts second = Run("disk1");
  EXPECT_EQ(second.unchanged, 4u);
  EXPECT_EQ(At(a).sha256, HashOf(voice));
  // Another time: read again.
  fs::last_write_time(a, time + std::chrono::seconds(5));
  EXPECT_EQ(Run("disk1").updated, 1u);
  EXPECT_EQ(At(a).sha256, HashOf(other));

  // Moved: the same entry, tags and all, at its new path.
  const int64_t bId = At(b).id;
  ASSERT_TRUE(m_catalogue->AddTag(bId, "drums").Ok());
  fs::rename(m_files.File("disk1/sub/b.fzb"), m_files.File("disk1/kit.fzb"));
  ScanCounts moved = Run("disk1");
  EXPECT_EQ(moved.moved, 1u);
  // The old path is gone from the folder, but a file matched to its new place must not be counted
  // as missing too.
  EXPECT_EQ(moved.missing, 0u);
  const LibraryEntry kit = At(LibraryPathOf(m_files.File("disk1/kit.fzb")));
  EXPECT_EQ(kit.id, bId);
  EXPECT_EQ(kit.tags, std::vector<std::string>{"drums"});
  CatalogueResult r;
  EXPECT_FALSE(m_catalogue->FindByPath(b, r).has_value());

  // Gone: missing, once; back again: found at its path.
  fs::remove(copy);
  EXPECT_EQ(Run("disk1").missing, 1u);
  EXPECT_EQ(At(copy).state, kStateMissing);
  // Only the change to missing is counted. A second scan finds the entry already in that state and
  // reports nothing new.
  EXPECT_EQ(Run("disk1").missing, 0u);
  Put("disk1/copy.fzv", voice);
  // The entry stayed in the catalogue while its file was away, so the return counts as an update
  // and not as an addition.
  EXPECT_EQ(Run("disk1").updated, 1u);
  EXPECT_EQ(At(copy).state, kStateOk);
}

TEST_F(Scan, AFolderScannedLeavesOthersAloneEvenWhenItsNameBeginsTheirs) {
  const Bytes voice = DumpFileBytes(MakeVoiceDump(2), m_files);
  const std::string one = Put("disk1/a.fzv", voice);
  // The content differs from disk1/a.fzv, so when this file goes it can't be taken for one that
  // moved there.
  const std::string ten = Put("disk10/a.fzv", DumpFileBytes(MakeEffectDump(), m_files));
  Run("disk1");
  Run("disk10");
  fs::remove(ten);
  // "disk1" is also the beginning of "disk10". Choosing entries by a bare text prefix would take
  // in disk10/a.fzv here and mark it missing, though that folder wasn't scanned.
  EXPECT_EQ(Run("disk1").missing, 0u);
  EXPECT_EQ(At(ten).state, kStateOk);
  EXPECT_EQ(Run("disk10").missing, 1u);
  EXPECT_EQ(At(one).state, kStateOk);
}

}  // namespace

namespace {

TEST_F(Scan, TheArchivesIndexKnowsFilesThatAreThereAndCataloguesWhatItAdds) {
  const Bytes voice = DumpFileBytes(MakeVoiceDump(2), m_files);
  const std::string kept = Put("disk1/kept.fzv", voice);
  Run("disk1");
  std::vector<std::string> told;
  // The index gets its clock and a callback from outside. The fixed 42 is far from the fixture's
  // times, which start at 1001, so the time recorded for an added file shows which clock was used.
  auto index = MakeCatalogueArchiveIndex(
      *m_catalogue, [] { return int64_t{42}; },
      [&told](const std::string& path) { told.push_back(path); });
  Sha256 hash;
  hash.Update(voice.data(), voice.size());
  const Sha256Digest digest = hash.Finish();
  EXPECT_EQ(index->FindByHash(digest), kept);

  // Gone, or changed since it was read: those bytes are not held any more.
  fs::remove(kept);
  // No scan has run since the file was removed and its entry is still there, so the index must
  // look at the disk before it answers.
  EXPECT_EQ(index->FindByHash(digest), "");
  const std::string received = Put("disk1/received.fzv", voice);
  std::string error;
  // Catalogues the file under the digest the caller already has. The callback must then have been
  // told of this one path, and the entry must be marked as archived rather than found.
  ASSERT_TRUE(index->Add(received, digest, error)) << error;
  EXPECT_EQ(told, std::vector<std::string>{received});
  EXPECT_EQ(At(received).origin, kOriginArchived);
  EXPECT_EQ(At(received).added, 42);
  EXPECT_EQ(index->FindByHash(digest), received);
  WriteWholeFile(received, {1, 2, 3});
  // The entry still carries the old hash, but the file now holds three other bytes. Returning its
  // path would claim that the received bytes are still kept.
  EXPECT_EQ(index->FindByHash(digest), "");
}

}  // namespace
