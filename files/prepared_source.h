// A file read in place of the one the user chose: a front end may hand the file endpoint, in the
// transfer's context, a 16-bit mono WAV file made from the chosen file (an audio file prepared
// for the sampler). The endpoint reads it as it would such a WAV file, under the chosen file's
// name, so the voice is named after the original file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

// The WAV file made, in a temporary file that no name reaches and that goes with this object (or
// with the program): a voice may be many megabytes, and none of it is held in memory. Each reader
// reads it from its start.
class PreparedWav {
 public:
  explicit PreparedWav(std::FILE* stream) : m_stream(stream) {}
  ~PreparedWav() {
    if (m_stream)
      std::fclose(m_stream);
  }
  PreparedWav(const PreparedWav&) = delete;
  PreparedWav& operator=(const PreparedWav&) = delete;
  std::FILE* Stream() const { return m_stream; }

 private:
  std::FILE* m_stream;
};

class SourcePreparer {
 public:
  enum class Outcome {
    kAsItIs,     // read the chosen file itself
    kPrepared,   // read `wav` instead
    kFailed,     // the reason has been shown
    kCancelled,  // the user chose not to go on
  };
  virtual ~SourcePreparer() = default;
  // Asked once a source's path is chosen, before anything else is opened.
  virtual Outcome Prepare(const std::string& path, std::shared_ptr<PreparedWav>& wav) = 0;
};

// Hands over a file made before the transfer, for the one path it was made from.
class ReadyWav : public SourcePreparer {
 public:
  ReadyWav(std::string path, std::shared_ptr<PreparedWav> wav)
      : m_path(std::move(path)), m_wav(std::move(wav)) {}
  Outcome Prepare(const std::string& path, std::shared_ptr<PreparedWav>& wav) override;

 private:
  std::string m_path;
  std::shared_ptr<PreparedWav> m_wav;
};
