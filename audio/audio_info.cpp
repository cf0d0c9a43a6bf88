/*
 * Turns the format word that libsndfile reports into the names and numbers of AudioInfo.
 * ReadAudioInfo opens the file; the word's type bits then pick the container name, and its subtype
 * bits the encoding name, the PCM bits and the float flag. A file that does not open leaves `info`
 * untouched and gives its reason in `error`.
 */
#include "audio/audio_info.h"

#include <sndfile.h>

#include "audio/sound_file.h"

namespace {

std::string ContainerName(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
      return "WAV";
    case SF_FORMAT_RF64:
      return "RF64";
    case SF_FORMAT_W64:
      return "W64";
    case SF_FORMAT_AIFF:
      return "AIFF";
    case SF_FORMAT_AU:
      return "AU";
    case SF_FORMAT_CAF:
      return "CAF";
    case SF_FORMAT_FLAC:
      return "FLAC";
    case SF_FORMAT_OGG:
      return "Ogg";
    case SF_FORMAT_MPEG:
      // Said once: "MP3, Layer III", not "MPEG, MPEG audio".
      return (format & SF_FORMAT_SUBMASK) == SF_FORMAT_MPEG_LAYER_III ? "MP3" : "MPEG";
    // A type not listed above is looked up in libsndfile's own table; the handle may be null
    // because the query is about the library and not about an open file.
    default: {
      SF_FORMAT_INFO formatInfo{};
      formatInfo.format = format & SF_FORMAT_TYPEMASK;
      if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &formatInfo, sizeof formatInfo) == 0 &&
          formatInfo.name)
        return formatInfo.name;
      return "audio";
    }
  }
}

// The bits of a PCM subtype; 0 for the others.
int32_t PcmBits(int subtype) {
  switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
      return 8;
    case SF_FORMAT_PCM_16:
      return 16;
    case SF_FORMAT_PCM_24:
      return 24;
    case SF_FORMAT_PCM_32:
      return 32;
    default:
      return 0;
  }
}

std::string EncodingName(int format) {
  const int subtype = format & SF_FORMAT_SUBMASK;
  // PCM is settled first, so the switch below handles only subtypes for which PcmBits gives 0.
  // Signed and unsigned 8-bit samples both become "8-bit".
  if (const int32_t bits = PcmBits(subtype); bits != 0)
    return std::to_string(bits) + "-bit";
  switch (subtype) {
    case SF_FORMAT_FLOAT:
      return "32-bit float";
    case SF_FORMAT_DOUBLE:
      return "64-bit float";
    case SF_FORMAT_VORBIS:
      return "Vorbis";
    case SF_FORMAT_OPUS:
      return "Opus";
    case SF_FORMAT_MPEG_LAYER_I:
      return "Layer I";
    case SF_FORMAT_MPEG_LAYER_II:
      return "Layer II";
    case SF_FORMAT_MPEG_LAYER_III:
      return "Layer III";
    default: {
      SF_FORMAT_INFO formatInfo{};
      formatInfo.format = subtype;
      if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &formatInfo, sizeof formatInfo) == 0 &&
          formatInfo.name)
        return formatInfo.name;
      return "encoded";
    }
  }
}

}  // namespace

bool ReadAudioInfo(const std::string& path, AudioInfo& info, std::string& error) {
  const SoundFile file(path);
  if (!file.File()) {
    error = file.Problem();
    return false;
  }
  const SF_INFO& sfInfo = file.Info();
  info.container = ContainerName(sfInfo.format);
  info.encoding = EncodingName(sfInfo.format);
  info.sampleRate = sfInfo.samplerate;
  info.channels = sfInfo.channels;
  info.frames = sfInfo.frames;
  const int subtype = sfInfo.format & SF_FORMAT_SUBMASK;
  info.pcmBits = PcmBits(subtype);
  // pcmBits is 0 for float as well as for compressed encodings, so this flag is what tells a float
  // file from a Vorbis one.
  info.isFloat = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
  return true;
}
