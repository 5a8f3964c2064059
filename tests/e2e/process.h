#pragma once

#include <string>
#include <utility>
#include <vector>

// What a finished child process left behind.
struct ProcessResult {
  int status = -1;       // exit status, or -1 when it did not exit normally
  int signal = 0;        // the signal that ended it, if one did
  bool stopped = false;  // it was still running at the time limit, and was killed
  std::string out;
  std::string err;
};

// How a child is started beyond its arguments and environment.
struct ChildSetup {
  enum Output {
    kCaptured,    // ProcessResult::out
    kFile,        // the file at outputPath, opened for writing
    kClosedPipe,  // a pipe whose reading end is already closed
  };
  Output output = kCaptured;
  std::string outputPath;
  int timeLimitSeconds = 0;  // 0: none; else killed once it has run this long
  // 0: none; else the child's address space is limited to this (RLIMIT_AS, set in the child
  // before it runs the program), so that its allocations fail past it. Only with kCaptured.
  unsigned long long addressSpaceLimitBytes = 0;
};

// Runs program with args (argv[1..]) and no standard input, every signal at its default action
// (as a game's child would start). Its environment is ours without any COURIER_SIM_* variable,
// plus env.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const ChildSetup& setup = ChildSetup());

// The environment of a child: ours without any COURIER_SIM_* variable, plus env, each "NAME=VALUE".
std::vector<std::string> ChildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& env);

// Pointers to each of strings' bytes and a null after them, as execve and posix_spawn take them;
// valid while strings is.
std::vector<char*> NullTerminated(std::vector<std::string>* strings);

std::string ReadFile(const std::string& path);

// The lines of text, without their LF; a last line without one counts too.
std::vector<std::string> SplitLines(const std::string& text);

// A path in the temporary folder that no other test process uses: ctest runs tests in parallel.
std::string UniqueTempPath(const std::string& stem);

// A copy of courier in folder, beside its own simulated platform, set by courier-configure to wait
// one second for a result and for the extras: for the cases whose answer never comes. Made once
// per folder; the copy's path.
std::string OneSecondCourier(const std::string& folder);
