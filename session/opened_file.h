// A file the user opened, read for the view: a dump file or WAV file as a Send reads it, another
// audio file as the voice a Send would make of it.
#pragma once

#include <string>

#include "session/view_content.h"

TransferView ReadOpenedFile(const std::string& path);
