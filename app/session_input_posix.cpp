#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "app/session_input.h"

SessionInput::SessionInput() : starter_(getppid()) {}

void SessionInput::Release() {}

SessionInput::Read SessionInput::Take(char* buffer, std::size_t capacity, std::size_t* count,
                                      std::chrono::milliseconds limit) {
  pollfd input{};
  input.fd = STDIN_FILENO;
  input.events = POLLIN;
  const int ready = poll(&input, 1, static_cast<int>(limit.count()));
  if (ready == 0 || (ready < 0 && errno == EINTR)) {
    return kNothing;
  }
  if (ready < 0 || (input.revents & POLLNVAL) != 0) {
    return kEnded;
  }
  const ssize_t read = ::read(STDIN_FILENO, buffer, capacity);
  if (read < 0 && (errno == EINTR || errno == EAGAIN)) {
    return kNothing;
  }
  if (read <= 0) {
    return kEnded;
  }
  *count = static_cast<std::size_t>(read);
  return kBytes;
}

bool SessionInput::StarterRunning() const {
  // A process whose parent has ended is handed to another (init, or a subreaper).
  return getppid() == static_cast<pid_t>(starter_);
}
