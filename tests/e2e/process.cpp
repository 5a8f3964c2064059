/*
 * Runs a program as a child process and gathers its exit status, ending signal and output, along
 * with the file, path and line helpers the tests need around that. RunProcess builds the
 * environment and argument arrays, sends the child's output to temporary files, starts it through
 * posix_spawn or, under an address-space limit, through SpawnLimited, then waits and reads the
 * files back. OneSecondCourier uses the same route to run the configuring program. The string
 * vectors behind the pointer arrays have to outlive the start of the child.
 */
#include "tests/e2e/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

// A file that cannot be opened reads as an empty string, just as an empty file does.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id separates parallel test processes; within one process the same stem gives the
// same path again.
std::string UniqueTempPath(const std::string& stem) {
  return ::testing::TempDir() + stem + "_" + std::to_string(getpid()) + ".txt";
}

std::string OneSecondCourier(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path program = fs::path(folder) / "courier";
  // The configured program's presence marks the folder as done, so later calls skip both the copy
  // and the configuring run.
  if (!fs::exists(program)) {
    fs::copy_file(fs::path(COURIER_EXE).parent_path() / "libsteam_api.so",
                  fs::path(folder) / "libsteam_api.so", fs::copy_options::overwrite_existing);
    EXPECT_EQ(RunProcess(COURIER_CONFIGURE_EXE,
                         {"--result-timeout-seconds", "1", "--extras-timeout-seconds", "1",
                          "--output", program.string(), COURIER_EXE},
                         {})
                  .status,
              0);
  }
  return program.string();
}

namespace {

// posix_spawn's work by hand, for a child whose limits are set before it runs the program: its
// standard input from /dev/null, output and error to the two files, every signal at its default,
// then the address-space limit. Only async-signal-safe calls between fork and exec. Returns 0 and
// the child's id, or the errno of what failed (the exec's, passed back through a pipe that the
// exec closes).
int SpawnLimited(pid_t* pid, const char* program, char* const argv[], char* const envp[], int outFd,
                 int errFd, unsigned long long limitBytes) {
  // Close-on-exec is what signals success: a working exec closes the child's writing end, and the
  // parent reads end of file.
  int report[2] = {-1, -1};
  if (pipe2(report, O_CLOEXEC) != 0) {
    return errno;
  }
  *pid = fork();
  if (*pid < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return error;
  }
  if (*pid == 0) {
    close(report[0]);
    const int input = open("/dev/null", O_RDONLY);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    // Ignored signals stay ignored across exec, hence the reset; the calls for SIGKILL and SIGSTOP
    // fail, which does no harm.
    for (int signal = 1; signal < NSIG; ++signal) {
      sigaction(signal, &byDefault, nullptr);
    }
    // Soft and hard limit are equal, so an unprivileged child cannot raise its own limit again.
    const rlimit limit{static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
    if (input >= 0 && dup2(input, 0) == 0 && dup2(outFd, 1) == 1 && dup2(errFd, 2) == 2 &&
        setrlimit(RLIMIT_AS, &limit) == 0) {
      execve(program, argv, envp);
    }
    // Saved at once, since the write below may change errno.
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    // Unlike exit, _exit runs no atexit handlers and flushes no stdio buffers copied from the test
    // process.
    _exit(127);
  }
  // While the parent held this end open, the read below would never see end of file.
  close(report[1]);
  int error = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  // A whole int means the program never started; the child is reaped here because the caller will
  // not wait for it.
  if (got == static_cast<ssize_t>(sizeof error)) {
    waitpid(*pid, nullptr, 0);
    return error;
  }
  return 0;
}

}  // namespace

std::vector<std::string> ChildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& env) {
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    // rfind from position 0 tests the prefix only: "COURIER_SIM_PUMPS=50" gives 0 and is dropped.
    if (std::string(*e).rfind("COURIER_SIM_", 0) != 0) {
      envStrings.emplace_back(*e);
    }
  }
  for (const auto& [name, value] : env) {
    envStrings.push_back(name);
    envStrings.back() += '=';
    envStrings.back() += value;
  }
  return envStrings;
}

std::vector<char*> NullTerminated(std::vector<std::string>* strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings->size() + 1);
  for (std::string& s : *strings) {
    pointers.push_back(s.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const ChildSetup& setup) {
  std::vector<std::string> envStrings = ChildEnvironment(env);
  std::vector<char*> envp = NullTerminated(&envStrings);

  std::vector<std::string> argStrings = {program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv = NullTerminated(&argStrings);

  // mkstemp fills in the X's in place, so these are writable arrays. With files instead of pipes,
  // a child with much output cannot block while the parent only waits.
  char outPath[] = "/tmp/courier_e2e_out_XXXXXX";
  char errPath[] = "/tmp/courier_e2e_err_XXXXXX";
  const int outFd = mkstemp(outPath);
  const int errFd = mkstemp(errPath);
  if (outFd < 0 || errFd < 0) {
    throw std::runtime_error("cannot make temporary files");
  }
  int pipeFds[2] = {-1, -1};
  if (setup.output == ChildSetup::kClosedPipe) {
    if (pipe(pipeFds) != 0) {
      throw std::runtime_error("cannot make a pipe");
    }
    close(pipeFds[0]);  // no reader, ever
  }
  // SpawnLimited can only direct output to the capture file.
  if (setup.addressSpaceLimitBytes != 0 && setup.output != ChildSetup::kCaptured) {
    throw std::logic_error("an address-space limit only with the output captured");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  switch (setup.output) {
    case ChildSetup::kCaptured:
      posix_spawn_file_actions_adddup2(&actions, outFd, 1);
      break;
    case ChildSetup::kFile:
      // Without O_CREAT the file must already exist, as /dev/full does.
      posix_spawn_file_actions_addopen(&actions, 1, setup.outputPath.c_str(), O_WRONLY, 0);
      break;
    case ChildSetup::kClosedPipe:
      posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
      break;
  }
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  // Whatever this test process ignores, the child starts with every signal at its default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // The signal set takes effect only with this flag.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  // Both ways return 0 or an error number.
  const int spawned =
      setup.addressSpaceLimitBytes != 0
          ? SpawnLimited(&pid, program.c_str(), argv.data(), envp.data(), outFd, errFd,
                         setup.addressSpaceLimitBytes)
          : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(outFd);
  close(errFd);
  if (pipeFds[1] >= 0) {
    close(pipeFds[1]);
  }

  ProcessResult result;
  if (spawned == 0) {
    int wstatus = 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(setup.timeLimitSeconds);
    // WNOHANG returns 0 while the child runs; once it has ended, this call reaps it and fills
    // wstatus.
    while (setup.timeLimitSeconds > 0 && waitpid(pid, &wstatus, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid, SIGKILL);
        result.stopped = true;
        // Reaps the killed child, so the result shows status -1 and signal SIGKILL.
        waitpid(pid, &wstatus, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (setup.timeLimitSeconds <= 0) {
      waitpid(pid, &wstatus, 0);
    }
    // Exit status 17 gives status 17 and signal 0; death by a signal gives -1 and that signal's
    // number.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  }
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  std::remove(outPath);
  std::remove(errPath);
  // Thrown only after the temporary files are removed, so a failed start leaves none behind.
  if (spawned != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  return result;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // "a\nb" and "a\nb\n" both give two lines, "\n" gives one empty line and "" none; a CR stays in
  // its line.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}
