// The text of each printf, fputs or fwrite to a console (or to NUL) goes out in one write.
//
// The C runtime gives stdout and stderr no buffer when they are a character device, and
// mingw-w64's printf (like the runtime's own fputs and fwrite under wine) hands a stream without
// a buffer its text one character at a time: every character was a system call of its own, under
// wine a round trip to its server (about 50 µs, more on a busy machine), on a console a UTF-8
// character cut into bytes. Each call still reaches the system before it returns, so what a user
// sees, when and in what order on stdout and stderr, is as it was; only the pieces are larger.
// The program is linked with -Wl,--wrap for each of these functions (platform/CMakeLists.txt).
#include <io.h>
#include <stdarg.h>
#include <stdio.h>

#include <cstddef>
#include <cstring>
#include <memory>

extern "C" {
int __real___mingw_vfprintf(FILE* stream, const char* format, va_list arguments);
int __real_fputs(const char* text, FILE* stream);
size_t __real_fwrite(const void* data, size_t size, size_t count, FILE* stream);
int __wrap___mingw_vfprintf(FILE* stream, const char* format, va_list arguments);
int __wrap_fputs(const char* text, FILE* stream);
size_t __wrap_fwrite(const void* data, size_t size, size_t count, FILE* stream);
}

namespace {

// stdout or stderr on a console or NUL: what the runtime writes without a buffer. Every fwrite
// of the program comes here (a file's too, piece by piece), so the streams are looked up once:
// stdout and stderr are each a call into the runtime. Whether one is a character device is the
// runtime's own note of the descriptor, made when the program started: no system call.
bool WrittenWhole(FILE* stream) {
  static FILE* const out = stdout;
  static FILE* const err = stderr;
  return (stream == out || stream == err) && _isatty(_fileno(stream));
}

// Whatever the stream still holds goes first, then the text in one piece (text mode's line ends
// as the runtime makes them). False, with the stream's error set as the runtime would, on failure.
bool WriteWhole(FILE* stream, const char* text, size_t size) {
  _lock_file(stream);
  bool ok = fflush(stream) == 0;
  while (ok && size > 0) {
    const unsigned piece = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    const int written = _write(_fileno(stream), text, piece);
    ok = written > 0;
    if (ok) {
      text += written;
      size -= static_cast<size_t>(written);
    }
  }
  if (!ok)
    stream->_flag |= _IOERR;
  _unlock_file(stream);
  return ok;
}

}  // namespace

int __wrap___mingw_vfprintf(FILE* stream, const char* format, va_list arguments) {
  if (!WrittenWhole(stream))
    return __real___mingw_vfprintf(stream, format, arguments);
  char small[1024];
  va_list again;
  va_copy(again, arguments);
  const int length = __mingw_vsnprintf(small, sizeof small, format, arguments);
  const char* text = small;
  std::unique_ptr<char[]> large;
  if (length >= static_cast<int>(sizeof small)) {
    large = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
    __mingw_vsnprintf(large.get(), static_cast<size_t>(length) + 1, format, again);
    text = large.get();
  }
  va_end(again);
  if (length < 0)
    return length;
  return WriteWhole(stream, text, static_cast<size_t>(length)) ? length : -1;
}

int __wrap_fputs(const char* text, FILE* stream) {
  if (!WrittenWhole(stream))
    return __real_fputs(text, stream);
  return WriteWhole(stream, text, std::strlen(text)) ? 0 : EOF;
}

size_t __wrap_fwrite(const void* data, size_t size, size_t count, FILE* stream) {
  if (!WrittenWhole(stream) || size == 0 || count == 0)
    return __real_fwrite(data, size, count, stream);
  return WriteWhole(stream, static_cast<const char*>(data), size * count) ? count : 0;
}
