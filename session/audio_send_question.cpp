#include "session/audio_send_question.h"

#include <cstdio>

#include "audio/audio_engine.h"
#include "audio/audio_info.h"
#include "audio/prepare_to_wav.h"
#include "files/byte_reader.h"
#include "files/channels_text.h"
#include "files/file_kind.h"
#include "files/file_naming.h"
#include "files/path_checks.h"
#include "files/rate_hint.h"
#include "files/voice_name.h"
#include "files/wav_parser.h"
#include "platform/files/system_file.h"
#include "platform/ui/user_interface.h"
#include "session/audio_choices.h"
#include "session/audio_send_box.h"

namespace {

// A WAV file that the Send takes and that plays as it sounds needs no question.
bool PlaysAsItIs(const std::string& path) {
  std::FILE* file = OpenFileStream(path, "rb");
  if (!file)
    return true;  // the Send says why it cannot be opened
  if (!SpecialStreamKind(file).empty()) {
    std::fclose(file);
    return true;  // nor is a pipe or a device read
  }
  FileByteReader reader(file);
  const WavParse parse = ParseWavHeader(reader);
  std::fclose(file);
  if (parse.problem != WavProblem::kNone)
    return false;
  const WavFormatFacts facts{parse.format.formatTag, parse.format.channels, parse.format.sampleRate,
                             parse.format.bitsPerSample};
  return RateHint(path, facts).empty();
}

}  // namespace

std::string AudioSendQuestionAt(const AudioSendFacts& facts, int32_t rate) {
  return "Convert " + facts.subject + " to a " + std::to_string(rate) +
         " Hz mono voice for the FZ-1?";
}

namespace {

std::string WhatYesAndNoDo(const AudioSendFacts& facts) {
  std::string text = "Yes makes a voice at the rate chosen below";
  if (facts.channels == 2)
    text += ", from the channel chosen";
  if (!facts.canSendAsItIs)
    return text +
           ". The sampler does not take this file as it is (only a mono 8- or 16-bit WAV "
           "file): Cancel sends nothing.";
  text += ". No sends the file as it is";
  if (!facts.asItIs.empty())
    text += ": it then " + facts.asItIs;
  return text + ".";
}

}  // namespace

std::string AudioSendNote(const AudioSendFacts& facts) {
  std::string text = WhatYesAndNoDo(facts);
  // A long file name is cut to the sampler's 12 bytes: the name the voice gets says so.
  if (!facts.voiceName.empty())
    text += " The voice is named \"" + facts.voiceName + "\" on the sampler.";
  return text;
}

std::vector<AudioSendRateItem> AudioSendRateItems(const AudioSendFacts& facts) {
  std::vector<AudioSendRateItem> items;
  for (const int32_t rate : kSamplerRates)
    items.push_back({rate, RateChoiceText(RateChoiceFor(rate, facts.sampleRate, facts.frames))});
  return items;
}

std::vector<AudioSendChannelItem> AudioSendChannelItems(const AudioSendFacts& facts) {
  if (facts.channels != 2)
    return {};
  return {{ChannelChoice::kMix, "Both, mixed"},
          {ChannelChoice::kLeft, "Left"},
          {ChannelChoice::kRight, "Right"}};
}

namespace {

// The file the question is about, with what libsndfile read of it in `info`; empty when no
// question is asked.
std::string SubjectOf(const std::string& path, AudioInfo& info) {
  if (!NamesAudioFile(path))
    return "";
  // What libsndfile cannot read goes as it is, and the Send says what it says about it.
  std::string error;
  if (!AudioReadInfo(path, info, error))
    return "";
  if (NamesWavAudioFile(path) && PlaysAsItIs(path))
    return "";
  std::string text(1, '"');  // not "\"" + a string: GCC 12 warns falsely of it at -O3
  text += path.substr(FileNameStart(path));
  return text + "\" (" + std::to_string(info.sampleRate) + " Hz, " + ChannelsText(info.channels) +
         ", " + info.encoding + ")";
}

}  // namespace

std::string AudioSendQuestionFor(const std::string& path) {
  AudioInfo info;
  AudioSendFacts facts;
  facts.subject = SubjectOf(path, info);
  return facts.subject.empty() ? "" : AudioSendQuestionAt(facts, kSamplerRates[0]);
}

SourcePreparer::Outcome AudioSendQuestion::Prepare(const std::string& path,
                                                   std::shared_ptr<PreparedWav>& wav) {
  m_offPitch.clear();
  AudioInfo info;
  AudioSendFacts facts;
  facts.subject = SubjectOf(path, info);
  if (facts.subject.empty())
    return Outcome::kAsItIs;
  std::string error;
  facts.question = AudioSendQuestionAt(facts, kSamplerRates[0]);
  facts.sampleRate = info.sampleRate;
  facts.channels = info.channels;
  facts.frames = info.frames;
  facts.path = path;
  facts.voiceName = VoiceNameText(VoiceNameOf(path));
  // A mono WAV file of 8 or 16 bits goes as it is at the rate the sampler makes of it; any other
  // would only be refused by the Send, so the box does not offer it.
  facts.canSendAsItIs =
      NamesWavAudioFile(path) && info.channels == 1 && (info.pcmBits == 8 || info.pcmBits == 16);
  if (facts.canSendAsItIs)
    facts.asItIs = OffPitchText(SemitonesLowAsItIs(info.sampleRate));
  const AudioSendAnswer answer = m_box.Ask(facts);
  if (answer.action == AudioSendAction::kCancel ||
      (answer.action == AudioSendAction::kAsItIs && !facts.canSendAsItIs))
    return Outcome::kCancelled;
  if (answer.action == AudioSendAction::kAsItIs) {
    m_offPitch = facts.asItIs;
    return Outcome::kAsItIs;
  }
  PrepareReport report;
  if (!AudioPrepareTemporaryWav(path, answer.options, wav, report, error)) {
    m_ui.ShowMessage(UnreadableAudioText(path.substr(FileNameStart(path)), error));
    return Outcome::kFailed;
  }
  if (report.clipped > 0) {
    // Appended piece by piece: GCC 12 at -O3 takes "literal" + a temporary for an overlapping copy.
    std::string text = "\"";
    text += path.substr(FileNameStart(path));
    text += "\": ";
    text += std::to_string(report.clipped) + " samples beyond full scale were clipped.";
    m_ui.ShowMessage(text);
  }
  return Outcome::kPrepared;
}
