#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console/console_input.h"

bool IsTerminal(std::FILE* stream) {
  return stream && isatty(fileno(stream));
}

void PrepareInputForWaits(std::FILE* in) {
  // Read a byte at a time, so that what poll() says of the descriptor is all there is to read.
  std::setvbuf(in, nullptr, _IONBF, 0);
}

bool WaitForInputOrCancel(std::FILE* in, int cancelled) {
  if (cancelled < 0)
    return true;
  pollfd fds[2] = {{fileno(in), POLLIN, 0}, {cancelled, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) >= 0)
      return (fds[1].revents & POLLIN) == 0;
    if (errno != EINTR)
      return true;
  }
}
