/* Stands in for the platform client's running process, for the runs beside the released
 * Windows libraries with the stand-in client (tests/real/stand_in_client.cpp).
 *
 *   pid_keeper.exe VALUE_NAME CLIENT_PATH
 *
 * Writes, under HKCU\Software\Valve\Steam\ActiveProcess, its own process id as the DWORD "pid"
 * (a released library checks that a process with that id lives) and CLIENT_PATH as the string
 * VALUE_NAME (SteamClientDll64 for the 64-bit library, SteamClientDll for the 32-bit one: where it
 * loads the client from). Then prints "ready" and sleeps until it is ended, by its id, by whoever
 * started it; after an hour it ends by itself, so that it never outlives a run that forgot it.
 * Status 1: the values could not be written. */

#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: pid_keeper.exe VALUE_NAME CLIENT_PATH\n");
    return 2;
  }
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Valve\\Steam\\ActiveProcess", 0, NULL, 0,
                      KEY_SET_VALUE, NULL, &key, NULL) != ERROR_SUCCESS) {
    fprintf(stderr, "pid_keeper: cannot open the key\n");
    return 1;
  }
  DWORD pid = GetCurrentProcessId();
  LONG written = RegSetValueExA(key, "pid", 0, REG_DWORD, (const BYTE*)&pid, sizeof pid);
  if (written == ERROR_SUCCESS) {
    written = RegSetValueExA(key, argv[1], 0, REG_SZ, (const BYTE*)argv[2],
                             (DWORD)strlen(argv[2]) + 1);
  }
  RegCloseKey(key);
  if (written != ERROR_SUCCESS) {
    fprintf(stderr, "pid_keeper: cannot write the values\n");
    return 1;
  }
  printf("ready\n");
  fflush(stdout);
  Sleep(3600 * 1000);
  return 0;
}
