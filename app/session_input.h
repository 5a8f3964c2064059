#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// What a session reads from: its standard input, never waited on longer than it is told (so that
// the platform's callbacks are pumped meanwhile), and the process that started it, which the game
// is. The pair session_input_posix.cpp and session_input_win32.cpp is chosen by the build.
class SessionInput {
 public:
  // Notes the process that started this one.
  SessionInput();
  SessionInput(const SessionInput&) = delete;
  SessionInput& operator=(const SessionInput&) = delete;
  ~SessionInput() { Release(); }

  enum Read {
    kBytes,    // *count bytes (at least one) are in buffer
    kNothing,  // none came within limit
    kEnded,    // the input has ended: the game closed its end of the pipe, or it cannot be read
  };
  // Waits at most limit for bytes on standard input and takes what is there, at most capacity.
  Read Take(char* buffer, std::size_t capacity, std::size_t* count,
            std::chrono::milliseconds limit);

  // Whether the process that started this one still runs; true when that cannot be told.
  bool StarterRunning() const;

 private:
  void Release();              // gives back what the constructor took
  std::intptr_t starter_ = 0;  // its process id (POSIX) or a handle to it (Windows); 0 for none
};
