/* Starts a program with an exact command line and returns its exit code.
 *
 *   launch.exe APPLICATION HEX [OPTIONS]
 *
 * HEX is the command line, two hex digits a byte, so that quotes, tabs and bytes 0x80-0xFF reach
 * the child exactly as written: neither a Linux shell nor wine's own start-up can be trusted to
 * pass such a line unchanged. Status 120 and up are the launcher's own failures. OPTIONS, words
 * joined by commas:
 *   wide           HEX is UTF-8, and the child is started with it as a wide command line
 *                  (CreateProcessW), as a game that names a folder of any script does;
 *   closed-output  the child's standard output is a pipe whose reading end is already closed;
 *   input          the child's standard input is a pipe (CreatePipe's, as a game makes it) holding
 *                  what the launcher read from its own standard input to its end, its writing end
 *                  closed before the child starts; a Linux pipe handed to Wine as standard input
 *                  is no pipe PeekNamedPipe can look into.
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
  if (argc != 3 && argc != 4) {
    fprintf(stderr, "usage: launch.exe APPLICATION HEX_COMMAND_LINE [wide,closed-output,input]\n");
    return 120;
  }
  const char* options = argc == 4 ? argv[3] : "";
  const int wide = strstr(options, "wide") != NULL;
  const int closedOutput = strstr(options, "closed-output") != NULL;
  const int pipedInput = strstr(options, "input") != NULL;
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

  STARTUPINFOW startupW;
  STARTUPINFOA startup;
  PROCESS_INFORMATION process;
  memset(&startup, 0, sizeof startup);
  memset(&startupW, 0, sizeof startupW);
  startup.cb = sizeof startup;
  startupW.cb = sizeof startupW;
  BOOL inherit = FALSE;
  if (closedOutput || pipedInput) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, NULL, TRUE};
    HANDLE input = NULL;
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (closedOutput) {
      HANDLE reading;
      if (!CreatePipe(&reading, &output, &inheritable, 0)) return 125;
      CloseHandle(reading);
    } else {
      SetHandleInformation(output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    if (pipedInput) {
      /* All of it first, then into a pipe large enough to hold it, so that no write waits. */
      size_t held = 0, capacity = 4096;
      char* bytes = malloc(capacity);
      DWORD got = 0;
      HANDLE own = GetStdHandle(STD_INPUT_HANDLE);
      while (bytes != NULL && ReadFile(own, bytes + held, (DWORD)(capacity - held), &got, NULL) &&
             got > 0) {
        held += got;
        if (held == capacity) bytes = realloc(bytes, capacity *= 2);
      }
      HANDLE writing;
      DWORD written = 0;
      if (bytes == NULL || !CreatePipe(&input, &writing, &inheritable, (DWORD)capacity)) return 125;
      SetHandleInformation(writing, HANDLE_FLAG_INHERIT, 0);
      if (held > 0 && (!WriteFile(writing, bytes, (DWORD)held, &written, NULL) || written != held))
        return 125;
      CloseHandle(writing);
      free(bytes);
    }
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    SetHandleInformation(error, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    startup.dwFlags = startupW.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startupW.hStdInput = input;
    startup.hStdOutput = startupW.hStdOutput = output;
    startup.hStdError = startupW.hStdError = error;
    inherit = TRUE;
  }
  BOOL started;
  if (wide) {
    int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, commandLine, -1, NULL, 0);
    wchar_t* wideLine = count > 0 ? malloc(count * sizeof(wchar_t)) : NULL;
    int appCount = MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, NULL, 0);
    wchar_t* application = appCount > 0 ? malloc(appCount * sizeof(wchar_t)) : NULL;
    if (wideLine == NULL || application == NULL) {
      fprintf(stderr, "launch: the command line is not UTF-8\n");
      return 121;
    }
    MultiByteToWideChar(CP_UTF8, 0, commandLine, -1, wideLine, count);
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, application, appCount);
    started = CreateProcessW(application, wideLine, NULL, NULL, inherit, 0, NULL, NULL, &startupW,
                             &process);
  } else {
    started = CreateProcessA(argv[1], commandLine, NULL, NULL, inherit, 0, NULL, NULL, &startup,
                             &process);
  }
  if (!started) {
    fprintf(stderr, "launch: CreateProcess%s failed with error %lu\n", wide ? "W" : "A",
            GetLastError());
    return 123;
  }
  if (closedOutput) CloseHandle(startup.hStdOutput);
  if (pipedInput) CloseHandle(startup.hStdInput);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 124;
  if (!GetExitCodeProcess(process.hProcess, &exitCode)) {
    fprintf(stderr, "launch: GetExitCodeProcess failed with error %lu\n", GetLastError());
    return 124;
  }
  fprintf(stderr, "launch: exit code %lu\n", exitCode);
  return (int)exitCode;
}
