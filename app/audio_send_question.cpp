#include "app/audio_send_question.h"

#include <cctype>
#include <cstdio>

#include "audio/audio_info.h"
#include "audio/prepare_to_wav.h"
#include "files/byte_reader.h"
#include "files/channels_text.h"
#include "files/file_naming.h"
#include "files/rate_hint.h"
#include "files/wav_parser.h"
#include "platform/ui/user_interface.h"

namespace {

// The extension after the last "." of the file's own name, in lower case.
std::string LastExtension(const std::string& path) {
  const std::string name = path.substr(FileNameStart(path));
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos)
    return "";
  std::string extension = name.substr(dot + 1);
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

bool IsAudioExtension(const std::string& extension) {
  for (const char* audio : {"wav", "aif", "aiff", "flac", "ogg", "mp3"})
    if (extension == audio)
      return true;
  return false;
}

// A WAV file that the Send takes and that plays as it sounds needs no question.
bool PlaysAsItIs(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
    return true;  // the Send says why it cannot be opened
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

std::string AudioSendQuestionFor(const std::string& path) {
  const std::string extension = LastExtension(path);
  if (!IsAudioExtension(extension))
    return "";
  // What libsndfile cannot read goes as it is, and the Send says what it says about it.
  AudioInfo info;
  std::string error;
  if (!ReadAudioInfo(path, info, error))
    return "";
  if (extension == "wav" && PlaysAsItIs(path))
    return "";
  return "Convert \"" + path.substr(FileNameStart(path)) + "\" (" +
         std::to_string(info.sampleRate) + " Hz, " + ChannelsText(info.channels) + ", " +
         info.encoding + ") to a 36000 Hz mono voice for the FZ-1?";
}

SourcePreparer::Outcome AudioSendQuestion::Prepare(const std::string& path,
                                                   std::vector<uint8_t>& wavImage) {
  const std::string question = AudioSendQuestionFor(path);
  if (question.empty() || !CurrentUserInterface().AskYesNo(question))
    return Outcome::kAsItIs;
  PrepareReport report;
  std::string error;
  if (!PrepareWavImage(path, PrepareOptions{}, wavImage, report, error)) {
    ShowMessage(UnreadableAudioText(path.substr(FileNameStart(path)), error));
    return Outcome::kFailed;
  }
  if (report.clipped > 0) {
    // Appended piece by piece: GCC 12 at -O3 takes "literal" + a temporary for an overlapping copy.
    std::string text = "\"";
    text += path.substr(FileNameStart(path));
    text += "\": ";
    text += std::to_string(report.clipped) + " samples beyond full scale were clipped.";
    ShowMessage(text);
  }
  return Outcome::kPrepared;
}
