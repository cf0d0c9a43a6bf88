// What a path names on disk, as the file endpoint and the command line judge a destination.
#pragma once

#include <cstdio>
#include <string>

// True when something of that name exists, judged without following a link at the end of the
// path: a dangling link exists.
bool PathExists(const std::string& path);

// True when the path can only mean a folder: it ends in "/", its file name is "." or "..", or it
// names a folder (through a link too). A received dump is never written there.
bool NamesAFolder(const std::string& path);

// True when the path's form alone makes it a folder: it ends in "/", or its file name is "." or
// "..". A typed name that is a folder on disk may still get an extension and name a file.
bool HasTheFormOfAFolder(const std::string& path);

// The line that refuses such a destination.
std::string FolderRefusalText(const std::string& path);

// Why no file could be made at `path`: an errno value for its folder (ENOENT when the folder is
// missing, ENOTDIR when it is not a folder, EACCES or EROFS when it cannot be written), or 0 when
// one could. Asked of the folder, not by making a file there, so that nothing is left behind
// and nothing watching the folder sees a file come and go.
[[nodiscard]] int FolderWriteProblem(const std::string& path);

// What kind of special file is at the name, a link at its end not followed: "a named pipe
// (FIFO)", "a character device", "a block device", "a socket"; empty for nothing, a regular
// file, a link or a folder (which has a refusal of its own). A file written never replaces one,
// whatever the options.
std::string SpecialFileKindAt(const std::string& path);

// The line that refuses such a destination.
std::string SpecialFileRefusalText(const std::string& path, const std::string& kind);

// The line that says a finished file's name was taken while it was written (by another program or
// another transfer), and under which free name the file was kept instead.
std::string TakenMeanwhileText(const std::string& path, const std::string& placedPath);

// The kind of special file a stream opened for reading reads (as SpecialFileKindAt names it);
// empty for a regular file or a folder. What such a file holds has no size that can be known (a
// device may never end, a pipe waits for its writer): it is never read.
std::string SpecialStreamKind(std::FILE* stream);

// The line that refuses to read such a file.
std::string SpecialInputRefusalText(const std::string& path, const std::string& kind);
