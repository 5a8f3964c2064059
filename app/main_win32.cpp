// The entry on Windows: a GUI-subsystem program, so a game that starts it opens no console.
//
// lpCmdLine is not used. The C runtime computes it with a scan that compares bytes as signed
// char, so a byte 0x80-0xFF in an unquoted program name, or first in the tail, counts as a blank
// there; CommandLineTail follows the unsigned rule on the full command line instead.

#include <windows.h>

#include <cstdlib>

#include "app/command_tail.h"
#include "app/run.h"

int WINAPI WinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/,
                   int /*nShowCmd*/) {
  std::exit(Run(CommandLineTail(GetCommandLineA())));
}
