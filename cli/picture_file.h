// tamblo info FILE --picture OUT: the voice's waveform as a PNG file, written as every output of
// the program is: into OUT.partial, put in place only when whole, an existing OUT replaced only
// with --force.
#pragma once

#include <string>

// An exit status; the reason has been printed when it is not kExitOk.
int WritePictureFile(const std::string& voicePath, const std::string& picturePath, bool force);
