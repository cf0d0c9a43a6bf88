// The transfer endpoint that stands for a file on disk: a dump file (new or old style) or a WAV
// file, chosen through the file dialog.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/partial_file.h"
#include "files/prepared_source.h"
#include "transfer/dump_endpoint.h"
#include "transfer/transfer_context.h"

struct WavParse;

class CFileEndpoint : public CDumpEndpoint {
 public:
  // As destination the file receives the dump (save dialog); as source it supplies it (open
  // dialog).
  // The dialogs and messages go through the context's user interface; a source is read as the
  // context's preparer makes it. The context outlives the endpoint.
  CFileEndpoint(EndpointRole bDestination, const TransferContext& context);
  ~CFileEndpoint() override;

  DumpStatus Open() override;
  // As destination, puts the received file in place of its name; as source, does nothing.
  DumpStatus Close() override;
  DumpStatus ReadHeader(DumpHeader* header) override;
  DumpStatus WriteHeader(DumpHeader header) override;
  DumpStatus ReadBlock(DumpBlock* block) override;
  DumpStatus WriteBlock(DumpBlock* block) override;

  // For a destination that waits for nothing (a file-to-file convert, which can be run again):
  // blocks are collected and written in large pieces instead of each being in the file before
  // the next is taken, and the folder is not synced after the rename. Before WriteHeader.
  void SetWriteBehind(bool on) { m_bWriteBehind = on; }
  // For a destination that can be made again from its source (a convert): a run ended by a
  // signal before it could end by itself removes the partial file instead of keeping it.
  void SetRemovedWhenStopped(bool on) { m_bRemovedWhenStopped = on; }
  // The partial file that holds what a destination received, if the endpoint were destroyed now
  // after a transfer that did not end well; empty when there is none (nothing arrived, or the
  // file was put in place).
  std::string KeptPartialPath() const;

  // The path as ReadHeader or WriteHeader settled it (".fzb" appended, the kind's extension).
  const std::string& Path() const { return m_szName; }
  bool IsWav() const { return m_bWav != 0; }
  // The dump file read had the 16-byte header in front instead of the trailer in block 0.
  bool IsOldStyle() const { return m_bOldStyle; }
  // The WAV format fields, as ReadHeader found them in the fmt chunk.
  uint16_t FormatTag() const { return m_wFormatTag; }
  uint16_t Channels() const { return m_nChannels; }
  int32_t SampleRate() const { return m_nSampleRate; }
  int32_t ByteRate() const { return m_nByteRate; }
  int16_t BlockAlign() const { return m_nBlockAlign; }
  int16_t BitsPerSample() const { return m_nBitsPerSample; }
  int32_t Frames() const { return m_nFrames; }

 private:
  // The common file dialog through the context's user interface: 0 with the chosen path in
  // `path`, 1 when the user did not choose one (and `path` is left as it was).
  DumpStatus ChooseFileName(std::string& path, bool bOpen) const;

  // The line after the unsupported-type refusal: why, and what to do.
  std::string UnsupportedTypeNote() const;

  // dump_file.cpp
  DumpStatus ReadDumpHeader(DumpHeader* header);
  void ReadDumpBlock(DumpBlock* block);
  DumpStatus WriteDumpBlock(DumpBlock* block);
  // wav_reader.cpp
  DumpStatus ReadWavHeader(DumpHeader* header);
  // The program's message for what the parser found wrong; DUMP_OK when nothing.
  DumpStatus ShowWavProblem(const WavParse& parse);
  void ReadWavBlock(DumpBlock* block);
  // wav_writer.cpp
  DumpStatus WriteWavBlock(DumpBlock* block);

  const TransferContext& m_context;
  // The file a source reads.
  std::FILE* m_pFile = nullptr;
  // The stream's buffer; it outlives the stream, which the destructor closes first.
  std::vector<char> m_streamBuffer;
  // What a destination writes until Close puts it in place of m_szName.
  std::unique_ptr<PartialFile> m_partial;
  bool m_bWriteBehind = false;
  bool m_bRemovedWhenStopped = false;
  // A file was at the chosen name when it was chosen: the file dialog asked, and the user allowed
  // replacing it.
  bool m_bChosenNameTaken = false;
  int16_t m_bWav = 0;
  // Blocks handled since Open; the call that finds it at 0 handles the first block. Wide enough
  // that 65535 blocks never bring it back to 0.
  int32_t m_nBlock = 0;
  // The chosen path, at any length.
  std::string m_szName;
  uint16_t m_wFormatTag = 0;
  uint16_t m_nChannels = 0;
  int16_t m_nBlockAlign = 0;
  int16_t m_nBitsPerSample = 0;
  int32_t m_nSampleRate = 0;
  int32_t m_nByteRate = 0;
  int32_t m_nFrames = 0;
  DumpHeader m_header;
  bool m_bOldStyle = false;
  // A source the context's preparer made ready: read from m_prepared's stream under m_szName.
  // The stream is the prepared file's own, never closed here.
  bool m_bPrepared = false;
  std::shared_ptr<PreparedWav> m_prepared;
};
