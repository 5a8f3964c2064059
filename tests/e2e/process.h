#pragma once

#include <string>
#include <utility>
#include <vector>

// What a finished child process left behind.
struct ProcessResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs program with args (argv[1..]) and no standard input. Its environment is ours without any
// COURIER_SIM_* variable, plus env.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env);

std::string ReadFile(const std::string& path);

// The lines of text, without their LF; a last line without one counts too.
std::vector<std::string> SplitLines(const std::string& text);

// A path in the temporary folder that no other test process uses: ctest runs tests in parallel.
std::string UniqueTempPath(const std::string& stem);
