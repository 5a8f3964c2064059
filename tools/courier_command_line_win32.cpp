#include <windows.h>

#include "app/command_tail.h"
#include "tools/courier_command_line.h"

// The C runtime's argv has lost the quotes and read backslashes before them as escapes; courier
// reads neither, so the doctor reads the line courier would read.
std::string CourierCommandLine(int /*argc*/, char** /*argv*/) {
  return CommandLineTail(GetCommandLineA());
}
