// The entry outside Windows (protocol/command_line.h says how the command is read).
//
// A pipe whose reader has gone would kill courier with SIGPIPE as it writes an answer to standard
// output (-read -); ignored, the write fails with EPIPE instead and the run ends with the status
// for an answer not written, as every other failure to write does. A file-size limit (ulimit -f)
// would kill it with SIGXFSZ in the same way: ignored, the write fails with EFBIG, and the file
// being written, always a part file (files/part_file.h), is removed.

#include <csignal>
#include <cstdlib>
#include <new>

#include "app/run.h"
#include "courier_version.h"
#include "protocol/command_line.h"

// "courier VERSION", kept in the program where `strings courier` finds it: courier takes verbs
// only, and a Linux program has no version resource, so this is how a game developer tells which
// courier a Linux game ships.
[[gnu::used]] static const char kVersionText[] = "courier " COURIER_VERSION;

int main(int argc, char** argv) try {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  std::exit(Run(CommandArguments(argc, argv)));
} catch (const std::bad_alloc&) {
  return OutOfMemory();
}
