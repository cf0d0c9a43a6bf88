// A file read in place of the one the user chose: a front end may hand the file endpoint, in the
// transfer's context, a 16-bit mono WAV image made from the chosen file (an audio file prepared
// for the sampler). The endpoint reads the image as it would such a WAV file, under the chosen
// file's name, so the voice is named after the original file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SourcePreparer {
 public:
  enum class Outcome {
    kAsItIs,     // read the chosen file itself
    kPrepared,   // read `wavImage` instead
    kFailed,     // the reason has been shown
    kCancelled,  // the user chose not to go on
  };
  virtual ~SourcePreparer() = default;
  // Asked once a source's path is chosen, before anything else is opened.
  virtual Outcome Prepare(const std::string& path, std::vector<uint8_t>& wavImage) = 0;
};

// Hands over an image made before the transfer, for the one path it was made from, once (it is
// moved, not copied: a voice may be many megabytes).
class ReadyWavImage : public SourcePreparer {
 public:
  ReadyWavImage(std::string path, std::vector<uint8_t> wavImage)
      : m_path(std::move(path)), m_image(std::move(wavImage)) {}
  Outcome Prepare(const std::string& path, std::vector<uint8_t>& wavImage) override;

 private:
  std::string m_path;
  std::vector<uint8_t> m_image;
};
