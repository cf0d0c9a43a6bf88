// What each way of sending an audio file comes to: the voice at each of the sampler's rates, the
// time on the wire, and how far off pitch a file sent as it is plays.
#include "session/audio_choices.h"

#include <gtest/gtest.h>

#include "session/wire_time.h"

namespace {

TEST(RateChoice, LengthMemoryAndWireTimeAtEachRate) {
  struct Case {
    const char* name;
    int32_t rate, fileRate;
    int64_t fileFrames;
    uint32_t frames, waveBlocks;
    uint64_t sendSeconds;
    const char* text;
  };
  const Case cases[] = {
      {"half a second up to 36000", 36000, 22050, 11025, 18000, 36, 28,
       "36000 Hz: 0.50 s, 36 KB (3.5% of the memory), sent in 0:00:28"},
      {"the same at 9000", 9000, 22050, 11025, 4500, 9, 8,
       "9000 Hz: 0.50 s, 9 KB (0.9% of the memory), sent in 0:00:08"},
      // 10 minutes: more than the memory holds, and most of a working day on the wire.
      {"ten minutes of CD audio", 36000, 44100, 26460000, 21600000, 42188, 30890,
       "36000 Hz: 600.00 s, 42188 KB (4119.9% of the memory), sent in 8:34:50"},
      {"an empty file", 18000, 44100, 0, 0, 0, 0,
       "18000 Hz: 0.00 s, 0 KB (0.0% of the memory), sent in 0:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RateChoice choice = RateChoiceFor(c.rate, c.fileRate, c.fileFrames);
    EXPECT_EQ(choice.frames, c.frames);
    EXPECT_EQ(choice.waveBlocks, c.waveBlocks);
    EXPECT_EQ(choice.sendSeconds, c.sendSeconds);
    EXPECT_EQ(RateChoiceText(choice), c.text);
  }
}

TEST(WireTime, A143ByteMessageAndItsAnswerSixteenTimesABlockAt3125BytesASecond) {
  const WireTime one = WireTimeOf(1);
  EXPECT_EQ(one.bytes, 1024u);
  EXPECT_EQ(one.seconds, 1u);  // 2288 bytes: 0.73 s, rounded up
  EXPECT_EQ(WireTimeOf(3125).seconds, 2288u);
  EXPECT_EQ(WireTimeOf(0).seconds, 0u);
  EXPECT_EQ(ClockText(0), "0:00:00");
  EXPECT_EQ(ClockText(3599), "0:59:59");
  EXPECT_EQ(ClockText(31210), "8:40:10");
  EXPECT_EQ(WireTimeText(WireTimeOf(1)), "1 block, 1 KB, 0:00:01");
}

TEST(LongSendQuestion, OnlyASendOfMoreThanTenMinutesIsQuestioned) {
  EXPECT_EQ(LongSendQuestion("piano.fzv", 819), "");  // 599.6 s
  EXPECT_EQ(LongSendQuestion("piano.fzv", 820),       // 600.4 s
            "\"piano.fzv\" is 820 blocks, 820 KB: 0:10:01 at the MIDI wire's speed. Send it?");
  EXPECT_EQ(LongSendQuestion("Song.flac", 42189),
            "\"Song.flac\" is 42189 blocks, 42189 KB: 8:34:50 at the MIDI wire's speed. Send it?");
  // Samples beyond the sampler's memory are said to be, and samples that fit are not.
  EXPECT_EQ(
      LongSendQuestion("Song.flac", 42189, 42188),
      "\"Song.flac\" is 42189 blocks, 42189 KB: 8:34:50 at the MIDI wire's speed. 42188 KB of "
      "samples: 41.2 times the sampler's memory (1024 KB), more than it can hold. Send it?");
  EXPECT_EQ(LongSendQuestion("piano.fzv", 1025, 1024),
            "\"piano.fzv\" is 1025 blocks, 1025 KB: 0:12:31 at the MIDI wire's speed. Send it?");
}

TEST(OffPitch, AFileSentAsItIsPlaysAtTheNearestRateOfTheSampler) {
  const struct {
    int32_t fileRate;
    const char* text;
  } cases[] = {
      {22050, "plays 3.5 semitones low"},   // played at 18000
      {44100, "plays 3.5 semitones low"},   // at 36000
      {30000, "plays 3.2 semitones high"},  // at 36000
      {36000, ""},
      {36100, ""},                         // within a tenth of a semitone
      {8000, "plays 2.0 semitones high"},  // at 9000
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileRate);
    EXPECT_EQ(OffPitchText(SemitonesLowAsItIs(c.fileRate)), c.text);
  }
}

}  // namespace
