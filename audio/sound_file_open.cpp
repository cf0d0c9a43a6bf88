// libsndfile takes the system's narrow path, which on Windows is the code page's and not UTF-8:
// there it is given the wide path.
#ifdef _WIN32
#include <windows.h>
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif

#include "audio/sound_file_open.h"

#ifdef _WIN32
#include "platform/files/wide_path.h"
#endif

SNDFILE* OpenSoundFile(const std::string& path, SF_INFO& info) {
#ifdef _WIN32
  return sf_wchar_open(FileSystemPath(path).c_str(), SFM_READ, &info);
#else
  return sf_open(path.c_str(), SFM_READ, &info);
#endif
}
