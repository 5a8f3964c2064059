/* Starting courier.exe from a Windows game written in C or C++.
 *
 * Build: cl courier_client.c advapi32.lib, or x86_64-w64-mingw32-gcc -static courier_client.c
 * -ladvapi32 (i686-w64-mingw32-gcc for a 32-bit game). Run without arguments for its usage. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>
#include <wincrypt.h>

/* The 12-character secret courier.exe checks scores with (COURIER_SCORE_CHECK_SECRET, set when
 * it is built or by courier-configure): dev-secret12 is the development build's. A game compiles
 * in the one of its release courier.exe. */
static const char *courier_secret = "dev-secret12";

/* courier.exe's full path: beside the game's own executable unless set before the first call.
 * Wide characters, so that a game folder whose name is not in the ANSI code page (such as
 * a Cyrillic or Japanese one on a Western system) works. */
static wchar_t courier_exe[MAX_PATH];

static BOOL find_courier(void) {
  static const wchar_t name[] = L"courier.exe";
  DWORD length = GetModuleFileNameW(NULL, courier_exe, MAX_PATH);
  wchar_t *folder_end = wcsrchr(courier_exe, L'\\');
  if (length == 0 || length >= MAX_PATH || folder_end == NULL ||
      (size_t)(folder_end + 1 - courier_exe) + sizeof name / sizeof name[0] > MAX_PATH) {
    courier_exe[0] = L'\0';
    return FALSE;
  }
  memcpy(folder_end + 1, name, sizeof name);
  return TRUE;
}

/* Starts courier.exe with ARGUMENTS (one verb and its elements, single spaces between them).
 * Returns the process handle for the caller to wait on and close, or NULL. */
static HANDLE start_courier(const char *arguments) {
  wchar_t command_line[MAX_PATH + 512];
  const size_t capacity = sizeof command_line / sizeof command_line[0];
  STARTUPINFOW startup;
  PROCESS_INFORMATION process;
  if (courier_exe[0] == L'\0' && !find_courier()) return NULL;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  /* The program's name comes first, quoted: the game's folder may have spaces in its name. */
  size_t used = wcslen(courier_exe) + 3;
  if (used >= capacity) return NULL;
  command_line[0] = L'"';
  wcscpy(command_line + 1, courier_exe);
  wcscpy(command_line + used - 2, L"\" ");
  /* The arguments are ASCII: names of letters, digits, '_', '-' and '.'. */
  if (MultiByteToWideChar(CP_UTF8, 0, arguments, -1, command_line + used, (int)(capacity - used)) ==
      0) {
    return NULL;
  }
  if (!CreateProcessW(courier_exe, command_line, NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                      &process)) {
    return NULL;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

/* Writes into CHECK the 32 lower-case hex digits of the MD5 digest of SCORE_TEXT followed by the
 * secret, and a NUL. Returns FALSE if the digest could not be computed. */
static BOOL check_value(const char *score_text, char check[33]) {
  char message[64];
  BYTE digest[16];
  DWORD digest_size = sizeof digest;
  HCRYPTPROV provider;
  HCRYPTHASH hash;
  BOOL ok;
  int length = snprintf(message, sizeof message, "%s%s", score_text, courier_secret);
  if (length < 0 || length >= (int)sizeof message) return FALSE;
  if (!CryptAcquireContextA(&provider, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
    return FALSE;
  }
  ok = CryptCreateHash(provider, CALG_MD5, 0, 0, &hash);
  if (ok) {
    ok = CryptHashData(hash, (const BYTE *)message, (DWORD)length, 0) &&
         CryptGetHashParam(hash, HP_HASHVAL, digest, &digest_size, 0);
    CryptDestroyHash(hash);
  }
  CryptReleaseContext(provider, 0);
  for (int i = 0; ok && i < 16; ++i) {
    snprintf(check + 2 * i, 3, "%02x", digest[i]);
  }
  return ok;
}

/* Unlocks the achievement NAME. Doesn't wait for courier to end. Returns FALSE if courier.exe
 * could not be started. */
static BOOL unlock_achievement(const char *name) {
  char arguments[256];
  int length = snprintf(arguments, sizeof arguments, "-achv %s", name);
  if (length < 0 || length >= (int)sizeof arguments) return FALSE;
  HANDLE courier = start_courier(arguments);
  if (courier == NULL) return FALSE;
  CloseHandle(courier);
  return TRUE;
}

/* Submits SCORE to LEADERBOARD and waits until courier has ended, that is until the player has
 * closed its notice. Returns courier's exit status, or -1 if it could not be started. */
static int submit_score(int score, const char *leaderboard) {
  char text[16], check[33], arguments[256];
  DWORD status = (DWORD)-1;
  snprintf(text, sizeof text, "%d", score);
  if (!check_value(text, check)) return -1;
  int length = snprintf(arguments, sizeof arguments, "-score %s %s %s", text, leaderboard, check);
  if (length < 0 || length >= (int)sizeof arguments) return -1;
  HANDLE courier = start_courier(arguments);
  if (courier == NULL) return -1;
  WaitForSingleObject(courier, INFINITE);
  GetExitCodeProcess(courier, &status);
  CloseHandle(courier);
  return (int)status;
}

/* The name of each exit status of courier (docs/calling-courier.md), for the game's log or to
 * choose its own message; -1 is submit_score's "could not be started". */
static const char *ending_name(int status) {
  static const char *const names[] = {
      "done", "no-interface", "too-few-arguments", "no-platform-library", "not-initialised",
      "check-refused", "no-such-leaderboard", "no-leaderboard-handle", "upload-refused",
      "find-timed-out", "upload-timed-out", "find-failed", "upload-failed", "operation-refused",
      "store-refused"};
  if (status == -1) return "not-started";
  if (status < 0 || status >= (int)(sizeof names / sizeof names[0])) return "unknown";
  return names[status];
}

/* The example's own command line, for trying the functions above and for the tests:
 *   courier_client [COURIER_PATH] achv NAME
 *   courier_client [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
 *   courier_client check SCORE_TEXT                         prints the check value
 * COURIER_PATH defaults to courier.exe beside this program. The environment variable
 * COURIER_SCORE_CHECK_SECRET replaces the development secret, so that the tests can match a
 * courier built with another one; a game has its secret compiled in and reads no environment. */
static int is_verb(const char *word) {
  return strcmp(word, "achv") == 0 || strcmp(word, "score") == 0 || strcmp(word, "check") == 0;
}

int main(int argc, char **argv) {
  int first = 1;
  if (argc > 1 && !is_verb(argv[1])) {
    if (MultiByteToWideChar(CP_ACP, 0, argv[1], -1, courier_exe, MAX_PATH) == 0) return 2;
    first = 2;
  }
  const char *secret = getenv("COURIER_SCORE_CHECK_SECRET");
  if (secret != NULL) courier_secret = secret;
  const char *verb = argc > first ? argv[first] : "";
  int count = argc - first - 1;
  if (strcmp(verb, "achv") == 0 && count == 1) {
    return unlock_achievement(argv[first + 1]) ? 0 : 1;
  }
  if (strcmp(verb, "score") == 0 && count == 2) {
    int status = submit_score(atoi(argv[first + 1]), argv[first + 2]);
    printf("%d %s\n", status, ending_name(status));
    return status == 0 ? 0 : 1;
  }
  char check[33];
  if (strcmp(verb, "check") == 0 && count == 1) {
    if (!check_value(argv[first + 1], check)) return 1;
    printf("%s\n", check);
    return 0;
  }
  fprintf(stderr, "usage: courier_client [COURIER_PATH] achv NAME\n"
                  "       courier_client [COURIER_PATH] score SCORE LEADERBOARD\n"
                  "       courier_client check SCORE_TEXT\n");
  return 2;
}
