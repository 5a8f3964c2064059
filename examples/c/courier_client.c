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
  wchar_t command_line[MAX_PATH + 4096];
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
  /* The arguments are UTF-8: names of letters, digits, '_', '-' and '.', and paths. */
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

/* Starts courier.exe with ARGUMENTS and doesn't wait for it to end. Returns FALSE if it could
 * not be started. */
static BOOL start_without_waiting(const char *arguments) {
  HANDLE courier = start_courier(arguments);
  if (courier == NULL) return FALSE;
  CloseHandle(courier);
  return TRUE;
}

/* Starts courier.exe with ARGUMENTS and waits for it to end. Returns its exit status, or -1 if it
 * could not be started. */
static int run_courier(const char *arguments) {
  DWORD status = (DWORD)-1;
  HANDLE courier = start_courier(arguments);
  if (courier == NULL) return -1;
  WaitForSingleObject(courier, INFINITE);
  GetExitCodeProcess(courier, &status);
  CloseHandle(courier);
  return (int)status;
}

/* Unlocks the achievement NAME. Doesn't wait for courier to end. Returns FALSE if courier.exe
 * could not be started. Runs that are not waited for may reach the platform in another order
 * than they were started in: when order matters, wait for each run (run_courier), or send the
 * operations in one batch. */
static BOOL unlock_achievement(const char *name) {
  char arguments[256];
  int length = snprintf(arguments, sizeof arguments, "-achv %s", name);
  return length > 0 && length < (int)sizeof arguments && start_without_waiting(arguments);
}

/* Sets the float statistic NAME to VALUE. Doesn't wait for courier to end (as
 * unlock_achievement: mind the order). Returns FALSE if courier.exe could not be started. %.9g writes any float so that courier reads it back the
 * same (with a '.', unless the game has changed the C locale with setlocale). */
static BOOL set_float_stat(const char *name, float value) {
  char arguments[256];
  int length = snprintf(arguments, sizeof arguments, "-statf %s %.9g", name, value);
  return length > 0 && length < (int)sizeof arguments && start_without_waiting(arguments);
}

/* Submits SCORE to LEADERBOARD and waits until courier has ended, that is until the player has
 * closed its notice. Returns courier's exit status, or -1 if it could not be started. SCORE is an
 * int, 32 bits on Windows: every value it holds is one courier takes (so are the values of
 * -stats and -indicate, written with %d from an int). */
static int submit_score(int score, const char *leaderboard) {
  char text[16], check[33], arguments[256];
  snprintf(text, sizeof text, "%d", score);
  if (!check_value(text, check)) return -1;
  int length = snprintf(arguments, sizeof arguments, "-score %s %s %s", text, leaderboard, check);
  if (length < 0 || length >= (int)sizeof arguments) return -1;
  return run_courier(arguments);
}

/* Makes a new empty file in the user's temporary folder. PATH is its name for the game, ELEMENT
 * the path element of -read and -batch that names it for courier: its short form (courier before
 * 1.3.0 read the path in the ANSI code page, which may not spell the user's folder), between
 * double quotes (so that it may hold spaces), in UTF-8 as start_courier takes it. */
static BOOL temporary_file(wchar_t path[MAX_PATH], char element[3 * MAX_PATH + 3]) {
  wchar_t folder[MAX_PATH], short_path[MAX_PATH];
  DWORD length = GetTempPathW(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH || GetTempFileNameW(folder, L"cou", 0, path) == 0) {
    return FALSE;
  }
  length = GetShortPathNameW(path, short_path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) wcscpy(short_path, path);
  element[0] = '"';
  length = WideCharToMultiByte(CP_UTF8, 0, short_path, -1, element + 1, 3 * MAX_PATH, NULL, NULL);
  if (length == 0) {
    DeleteFileW(path);
    return FALSE;
  }
  strcpy(element + length, "\"");
  return TRUE;
}

typedef enum { COURIER_UNKNOWN, COURIER_ACHIEVEMENT, COURIER_INT, COURIER_FLOAT } courier_kind;

/* One line of courier's answer to -read: what the platform knows of one name. */
typedef struct {
  char name[129]; /* the platform's names have at most 128 bytes */
  courier_kind kind;
  BOOL unlocked;     /* an achievement */
  int int_value;     /* an integer statistic */
  float float_value; /* a float statistic */
} courier_value;

/* Asks courier for the player's achievements and statistics NAMES (separated by single spaces,
 * such as "ACH_WIN_ONE_GAME NumGames") and waits for the answer. Returns courier's exit status, or
 * -1 if it could not be started or its answer could not be read; on status 0, VALUES holds up to
 * CAPACITY of the answer's lines and *COUNT how many. */
static int read_back(const char *names, courier_value *values, int capacity, int *count) {
  wchar_t answer[MAX_PATH];
  char element[3 * MAX_PATH + 3], arguments[4096], line[512], kind[12], value[32];
  int status = -1;
  *count = 0;
  if (!temporary_file(answer, element)) return -1;
  int length = snprintf(arguments, sizeof arguments, "-read %s%s%s", element, *names ? " " : "",
                        names);
  if (length > 0 && length < (int)sizeof arguments) status = run_courier(arguments);
  FILE *file = status == 0 ? _wfopen(answer, L"rb") : NULL;
  if (status == 0 && file == NULL) status = -1;
  while (file != NULL && *count < capacity && fgets(line, sizeof line, file) != NULL) {
    courier_value *entry = &values[*count];
    value[0] = '\0';
    if (sscanf(line, "%11s %128s %31s", kind, entry->name, value) < 2) continue;
    entry->kind = strcmp(kind, "achievement") == 0 ? COURIER_ACHIEVEMENT
                  : strcmp(kind, "int") == 0       ? COURIER_INT
                  : strcmp(kind, "float") == 0     ? COURIER_FLOAT
                                                   : COURIER_UNKNOWN;
    entry->unlocked = strcmp(value, "unlocked") == 0;
    entry->int_value = atoi(value);
    entry->float_value = strtof(value, NULL); /* also inf, -inf and nan */
    ++*count;
  }
  if (file != NULL) fclose(file);
  DeleteFileW(answer);
  return status;
}

/* Carries out OPERATIONS, the lines of a batch ("-achv ACH_WIN_ONE_GAME\n-stats NumGames 12\n"),
 * in one run of courier, in order, which stores statistics once at the end, and waits for it. Returns
 * courier's exit status, or -1 if it could not be started. */
static int send_batch(const char *operations) {
  wchar_t batch[MAX_PATH];
  char element[3 * MAX_PATH + 3], arguments[3 * MAX_PATH + 16];
  int status = -1;
  if (!temporary_file(batch, element)) return -1;
  FILE *file = _wfopen(batch, L"wb");
  if (file != NULL) {
    BOOL written = fputs(operations, file) >= 0;
    if (fclose(file) == 0 && written) {
      snprintf(arguments, sizeof arguments, "-batch %s", element);
      status = run_courier(arguments);
    }
  }
  DeleteFileW(batch);
  return status;
}

/* The name of each exit status of courier (docs/calling-courier.md), for the game's log or to
 * choose its own message; -1 is submit_score's "could not be started". */
static const char *ending_name(int status) {
  static const char *const names[] = {
      "done", "no-interface", "too-few-arguments", "no-platform-library", "not-initialised",
      "check-refused", "no-such-leaderboard", "no-leaderboard-handle", "upload-refused",
      "find-timed-out", "upload-timed-out", "find-failed", "upload-failed", "operation-refused",
      "store-refused", "not-a-finite-number", "stats-not-received", "answer-not-written",
      "batch-unreadable", "batch-line-refused",
      "stored-values-rejected", "store-failed", "store-not-confirmed"};
  if (status == -1) return "not-started";
  if (status < 0 || status >= (int)(sizeof names / sizeof names[0])) return "unknown";
  return names[status];
}

/* The example's own command line, for trying the functions above and for the tests:
 *   courier_client [COURIER_PATH] achv NAME
 *   courier_client [COURIER_PATH] statf NAME VALUE
 *   courier_client [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
 *   courier_client [COURIER_PATH] read [NAME...]            the same, then NAME VALUE lines
 *   courier_client [COURIER_PATH] batch [OPERATION...]      prints the status and its ending
 *   courier_client check SCORE_TEXT                         prints the check value
 * read prints each value as true or false (an achievement), a number, or unknown; batch takes
 * each operation as one argument ("-stats NumGames 12"). COURIER_PATH defaults to courier.exe
 * beside this program. The environment variable COURIER_SCORE_CHECK_SECRET replaces the
 * development secret, so that the tests can match a courier built with another one; a game has
 * its secret compiled in and reads no environment. */
static int is_verb(const char *word) {
  static const char *const verbs[] = {"achv", "statf", "score", "read", "batch", "check"};
  for (size_t i = 0; i < sizeof verbs / sizeof verbs[0]; ++i) {
    if (strcmp(word, verbs[i]) == 0) return 1;
  }
  return 0;
}

/* The arguments from FIRST on, each followed by SEPARATOR, in TEXT; FALSE if they do not fit. */
static BOOL joined(char **argv, int first, int argc, char separator, char *text, size_t size) {
  size_t used = 0;
  for (int i = first; i < argc; ++i) {
    size_t length = strlen(argv[i]);
    if (used + length + 2 > size) return FALSE;
    memcpy(text + used, argv[i], length);
    used += length;
    text[used++] = separator;
  }
  text[used] = '\0';
  return TRUE;
}

int main(int argc, char **argv) {
  static courier_value values[64];
  static char text[4096];
  int first = 1, count = 0, status;
  if (argc > 1 && !is_verb(argv[1])) {
    if (MultiByteToWideChar(CP_ACP, 0, argv[1], -1, courier_exe, MAX_PATH) == 0) return 2;
    first = 2;
  }
  const char *secret = getenv("COURIER_SCORE_CHECK_SECRET");
  if (secret != NULL) courier_secret = secret;
  const char *verb = argc > first ? argv[first] : "";
  int rest = argc - first - 1;
  if (strcmp(verb, "achv") == 0 && rest == 1) {
    return unlock_achievement(argv[first + 1]) ? 0 : 1;
  }
  if (strcmp(verb, "statf") == 0 && rest == 2) {
    return set_float_stat(argv[first + 1], strtof(argv[first + 2], NULL)) ? 0 : 1;
  }
  if (strcmp(verb, "score") == 0 && rest == 2) {
    status = submit_score(atoi(argv[first + 1]), argv[first + 2]);
    printf("%d %s\n", status, ending_name(status));
    return status == 0 ? 0 : 1;
  }
  if (strcmp(verb, "read") == 0 && joined(argv, first + 1, argc, ' ', text, sizeof text)) {
    if (rest > 0) text[strlen(text) - 1] = '\0'; /* no space after the last name */
    status = read_back(text, values, sizeof values / sizeof values[0], &count);
    printf("%d %s\n", status, ending_name(status));
    for (int i = 0; i < count; ++i) {
      const courier_value *entry = &values[i];
      if (entry->kind == COURIER_ACHIEVEMENT) {
        printf("%s %s\n", entry->name, entry->unlocked ? "true" : "false");
      } else if (entry->kind == COURIER_INT) {
        printf("%s %d\n", entry->name, entry->int_value);
      } else if (entry->kind == COURIER_FLOAT) {
        printf("%s %.9g\n", entry->name, entry->float_value);
      } else {
        printf("%s unknown\n", entry->name);
      }
    }
    return status == 0 ? 0 : 1;
  }
  if (strcmp(verb, "batch") == 0 && joined(argv, first + 1, argc, '\n', text, sizeof text)) {
    status = send_batch(text);
    printf("%d %s\n", status, ending_name(status));
    return status == 0 ? 0 : 1;
  }
  char check[33];
  if (strcmp(verb, "check") == 0 && rest == 1) {
    if (!check_value(argv[first + 1], check)) return 1;
    printf("%s\n", check);
    return 0;
  }
  fprintf(stderr, "usage: courier_client [COURIER_PATH] achv NAME\n"
                  "       courier_client [COURIER_PATH] statf NAME VALUE\n"
                  "       courier_client [COURIER_PATH] score SCORE LEADERBOARD\n"
                  "       courier_client [COURIER_PATH] read [NAME...]\n"
                  "       courier_client [COURIER_PATH] batch [OPERATION...]\n"
                  "       courier_client check SCORE_TEXT\n");
  return 2;
}
