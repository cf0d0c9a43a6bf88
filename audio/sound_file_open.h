// Opens an audio file by its UTF-8 path for reading with libsndfile.
#pragma once

#include <sndfile.h>

#include <string>

SNDFILE* OpenSoundFile(const std::string& path, SF_INFO& info);
