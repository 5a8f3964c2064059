/* Starts a program with an exact command line and returns its exit code.
 *
 *   launch.exe APPLICATION HEX
 *
 * HEX is the command line, two hex digits a byte, so that quotes, tabs and bytes 0x80-0xFF reach
 * the child exactly as written: neither a Linux shell nor wine's own start-up can be trusted to
 * pass such a line unchanged. Status 120 and up are the launcher's own failures.
 *
 * The child's exit code is also printed, whole, as the last line on stderr ("launch: exit code N"):
 * a Linux exit status keeps only its low byte, so a crash (0xC0000005) would read as status 5, and
 * the status of the Wine process that ran the launcher could be Wine's own rather than the
 * child's. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: launch.exe APPLICATION HEX_COMMAND_LINE\n");
    return 120;
  }
  const char* hex = argv[2];
  size_t length = strlen(hex);
  if (length % 2 != 0) {
    fprintf(stderr, "launch: odd number of hex digits\n");
    return 121;
  }
  char* commandLine = malloc(length / 2 + 1);
  if (commandLine == NULL) return 122;
  for (size_t i = 0; i < length / 2; ++i) {
    int high = HexValue(hex[2 * i]);
    int low = HexValue(hex[2 * i + 1]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) {
      fprintf(stderr, "launch: bad hex digit or NUL byte at byte %u\n", (unsigned)i);
      return 121;
    }
    commandLine[i] = (char)(high * 16 + low);
  }
  commandLine[length / 2] = '\0';

  STARTUPINFOA startup;
  PROCESS_INFORMATION process;
  memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  if (!CreateProcessA(argv[1], commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
    fprintf(stderr, "launch: CreateProcessA failed with error %lu\n", GetLastError());
    return 123;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 124;
  if (!GetExitCodeProcess(process.hProcess, &exitCode)) {
    fprintf(stderr, "launch: GetExitCodeProcess failed with error %lu\n", GetLastError());
    return 124;
  }
  fprintf(stderr, "launch: exit code %lu\n", exitCode);
  return (int)exitCode;
}
