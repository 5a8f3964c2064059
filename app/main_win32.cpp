// The entry on Windows: a GUI-subsystem program, so a game that starts it opens no console.
//
// lpCmdLine is not used. The C runtime computes it with a scan that compares bytes as signed
// char, so a byte 0x80-0xFF in an unquoted program name, or first in the tail, counts as a blank
// there; CommandArguments follows the unsigned rule on the full command line instead, and takes
// paths from the wide one (protocol/command_line.h).
//
// Standard output, when the game gave courier one, is put in binary mode: the C runtime opens it
// in text mode, which would turn each LF of an answer written there (-read -) into CR LF, and the
// answer's lines end with LF alone on every system. Without a handle the C runtime has no open
// descriptor to change (asking it to would be an invalid parameter), and writing there fails.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/run.h"
#include "protocol/command_line.h"

int WINAPI WinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/,
                   int /*nShowCmd*/) try {
  const int output = _fileno(stdout);
  if (output >= 0 && GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN) {
    _setmode(output, _O_BINARY);
  }
  std::exit(Run(CommandArguments(0, nullptr)));
} catch (const std::bad_alloc&) {
  return OutOfMemory();
}
