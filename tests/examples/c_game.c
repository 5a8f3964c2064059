/* Starting courier.exe from a Windows game written in C or C++; on Linux, courier for a session
 * (courier_session_..., the one part built there).
 *
 * Build: cl courier_client.c advapi32.lib, or x86_64-w64-mingw32-gcc -static courier_client.c
 * -ladvapi32 (i686-w64-mingw32-gcc for a 32-bit game); on Linux, cc courier_client.c. Run without
 * arguments for its usage. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <wchar.h>
#include <windows.h>
#include <wincrypt.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

#ifdef _WIN32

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

/* Writes into CHECK the 32 lower-case hex digits of the MD5 digest of TEXT (a score's text, or
 * what an upload hashes) followed by the secret, and a NUL. Returns FALSE if the digest could not
 * be computed. */
static BOOL check_value(const char *text, char check[33]) {
  BYTE digest[16];
  DWORD digest_size = sizeof digest;
  HCRYPTPROV provider;
  HCRYPTHASH hash;
  BOOL ok;
  if (!CryptAcquireContextA(&provider, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
    return FALSE;
  }
  ok = CryptCreateHash(provider, CALG_MD5, 0, 0, &hash);
  if (ok) {
    ok = CryptHashData(hash, (const BYTE *)text, (DWORD)strlen(text), 0) &&
         CryptHashData(hash, (const BYTE *)courier_secret, (DWORD)strlen(courier_secret), 0) &&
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

/* Takes the achievement NAME back from the player and waits for courier to end; meant for testing
 * (a released game rarely takes an achievement back). Returns courier's exit status (13: no
 * achievement of that name), or -1 if it could not be started. */
static int clear_achievement(const char *name) {
  char arguments[256];
  int length = snprintf(arguments, sizeof arguments, "-clearachv %s", name);
  if (length < 0 || length >= (int)sizeof arguments) return -1;
  return run_courier(arguments);
}

/* Opens the platform's overlay at PAGE, one of the pages it names, spelt so: "Friends",
 * "Community", "Players", "Settings", "OfficialGameGroup", "Stats" or "Achievements". Waits for
 * courier to end, which it does as soon as the platform was asked. Returns courier's exit status
 * (26: a page the platform does not name), or -1 if it could not be started. */
static int open_overlay(const char *page) {
  char arguments[256];
  int length = snprintf(arguments, sizeof arguments, "-overlay %s", page);
  if (length < 0 || length >= (int)sizeof arguments) return -1;
  return run_courier(arguments);
}

/* The path element that names PATH, a file or folder that exists, for courier: its short form
 * (courier before 1.3.0 read the path in the ANSI code page, which may not spell the user's
 * folder), between double quotes (so that it may hold spaces), in UTF-8 as start_courier takes
 * it. */
static BOOL path_element(const wchar_t *path, char element[3 * MAX_PATH + 3]) {
  wchar_t short_path[MAX_PATH];
  DWORD length = GetShortPathNameW(path, short_path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    if (wcslen(path) >= MAX_PATH) return FALSE;
    wcscpy(short_path, path);
  }
  element[0] = '"';
  length = WideCharToMultiByte(CP_UTF8, 0, short_path, -1, element + 1, 3 * MAX_PATH, NULL, NULL);
  if (length == 0) return FALSE;
  strcpy(element + length, "\"");
  return TRUE;
}

/* Makes a new empty file in the user's temporary folder. PATH is its name for the game, ELEMENT
 * the path element of -read and -batch that names it for courier (path_element). */
static BOOL temporary_file(wchar_t path[MAX_PATH], char element[3 * MAX_PATH + 3]) {
  wchar_t folder[MAX_PATH];
  DWORD length = GetTempPathW(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH || GetTempFileNameW(folder, L"cou", 0, path) == 0) {
    return FALSE;
  }
  if (!path_element(path, element)) {
    DeleteFileW(path);
    return FALSE;
  }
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

/* Starts courier.exe with VERB, the path element of a new answer file and ARGUMENTS, and waits
 * for it. On status 0 (or 28) hands each line of its answer (its LF removed) to READ_LINE with
 * CONTEXT. Returns courier's exit status, or -1 if it could not be started or its answer could not
 * be read. */
static int run_for_answer(const char *verb, const char *arguments,
                          void (*read_line)(char *line, void *context), void *context) {
  wchar_t answer[MAX_PATH];
  char element[3 * MAX_PATH + 3], command[8192], line[2048];
  int status = -1;
  if (!temporary_file(answer, element)) return -1;
  /* No space after the path when there is nothing after it: courier would read an empty element
   * there. */
  int length = snprintf(command, sizeof command, "%s %s%s%s", verb, element,
                        arguments[0] != '\0' ? " " : "", arguments);
  if (length > 0 && length < (int)sizeof command) status = run_courier(command);
  /* 28 (-icons: an icon file not written) comes with the whole answer too. */
  BOOL answered = status == 0 || status == 28;
  FILE *file = answered ? _wfopen(answer, L"rb") : NULL;
  if (answered && file == NULL) status = -1;
  while (file != NULL && fgets(line, sizeof line, file) != NULL) {
    line[strcspn(line, "\n")] = '\0';
    read_line(line, context);
  }
  if (file != NULL) fclose(file);
  DeleteFileW(answer);
  return status;
}

/* One entry of a board, as courier's answer to -entries gives it. */
typedef struct {
  int rank, score;
  unsigned long long steam_id;
  BOOL me; /* the player's own entry */
  int detail_count;
  int details[64];
  BOOL name_known; /* FALSE when the platform did not know the name in time */
  char name[129];  /* UTF-8; the platform's display names have at most 128 bytes */
} courier_entry;

/* A downloaded board: its entry count, sort and display as the platform has them, and up to
 * CAPACITY of the entries downloaded, in the platform's order. */
typedef struct {
  int count;
  char sort[16], display[16];
  courier_entry *entries;
  int capacity, downloaded;
} courier_board;

/* Copies the display NAME as the answer of -entries writes it (\\ for a backslash, \xNN for a
 * control character) into TEXT, with its escapes undone. */
static void unescape_name(const char *name, char *text, size_t size) {
  size_t used = 0;
  while (*name != '\0' && used + 1 < size) {
    if (name[0] == '\\' && name[1] == 'x' && name[2] != '\0' && name[3] != '\0') {
      char hex[3] = {name[2], name[3], '\0'};
      text[used++] = (char)strtol(hex, NULL, 16);
      name += 4;
    } else {
      text[used++] = *name;
      name += name[0] == '\\' && name[1] == '\\' ? 2 : 1;
    }
  }
  text[used] = '\0';
}

static void read_board_line(char *line, void *context) {
  courier_board *board = (courier_board *)context;
  char *rest;
  if (strncmp(line, "board ", 6) == 0) {
    board->count = (int)strtol(line + 6, &rest, 10);
    sscanf(rest, "%15s %15s", board->sort, board->display);
    return;
  }
  if (strncmp(line, "entry ", 6) != 0 || board->downloaded == board->capacity) return;
  courier_entry *entry = &board->entries[board->downloaded++];
  entry->rank = (int)strtol(line + 6, &rest, 10);
  entry->score = (int)strtol(rest, &rest, 10);
  entry->steam_id = strtoull(rest, &rest, 10);
  entry->me = strncmp(rest, " me ", 4) == 0;
  rest = strchr(rest + 1, ' ');
  entry->detail_count = rest == NULL ? 0 : (int)strtol(rest, &rest, 10);
  if (entry->detail_count < 0 || entry->detail_count > 64) entry->detail_count = 0;
  for (int i = 0; i < entry->detail_count; ++i) {
    entry->details[i] = (int)strtol(rest, &rest, 10);
  }
  entry->name_known = rest != NULL && strncmp(rest, " name ", 6) == 0;
  unescape_name(entry->name_known ? rest + 6 : "", entry->name, sizeof entry->name);
}

/* The quote around LEADERBOARD in the command line of -entries and -upload: a name that holds a
 * space is written between double quotes, as a path is (path_element), and the check value of an
 * upload covers it so; any other name as it is. */
static const char *board_quote(const char *leaderboard) {
  return strchr(leaderboard, ' ') != NULL ? "\"" : "";
}

/* Downloads entries of LEADERBOARD into BOARD (whose ENTRIES and CAPACITY the caller sets) and
 * waits for them. KIND "global" with FIRST and LAST (the global ranks 1 and 10 for a top 10),
 * "around" with FIRST and LAST (-4 and 5: four entries before the player's, five after it), or
 * "friends" (the player's friends; FIRST and LAST unused). HOW is "find" (the board must exist)
 * or "create:SORT:DISPLAY" (made when the game has none of that name, such as a daily board:
 * "create:descending:numeric"). Returns courier's exit status, or -1 if it could not be started
 * or its answer could not be read (a courier older than 1.3.0 ends with 0 and writes none); an
 * empty board is status 0 with no entries downloaded. */
static int download_entries(const char *leaderboard, const char *how, const char *kind,
                            int first, int last, courier_board *board) {
  char arguments[512];
  const char *quote = board_quote(leaderboard);
  int length = strcmp(kind, "friends") == 0
                   ? snprintf(arguments, sizeof arguments, "%s%s%s %s friends", quote,
                              leaderboard, quote, how)
                   : snprintf(arguments, sizeof arguments, "%s%s%s %s %s %d %d", quote,
                              leaderboard, quote, how, kind, first, last);
  board->count = board->downloaded = 0;
  board->sort[0] = board->display[0] = '\0';
  if (length < 0 || length >= (int)sizeof arguments) return -1;
  int status = run_for_answer("-entries", arguments, read_board_line, board);
  return status == 0 && board->sort[0] == '\0' ? -1 : status; /* no board line: no answer */
}

/* The player's global rank on a downloaded BOARD, or 0 when the player has no entry on it. */
static int player_rank(const courier_board *board) {
  for (int i = 0; i < board->downloaded; ++i) {
    if (board->entries[i].me) return board->entries[i].rank;
  }
  return 0;
}

/* One line of a table of a downloaded board (such as its top 10), for the game to show: the
 * rank, score and name (? when unknown) of ENTRY, the player's own line marked with <. */
static void board_line(const courier_entry *entry, char *line, size_t size) {
  snprintf(line, size, "%4d %11d %s%s", entry->rank, entry->score,
           entry->name_known ? entry->name : "?", entry->me ? " <" : "");
}

/* The platform's answer to an upload. */
typedef struct {
  BOOL changed;      /* whether the board took the score */
  int score, rank;   /* the player's global rank now */
  int previous_rank; /* 0 when the player had none */
} courier_upload;

static void read_upload_line(char *line, void *context) {
  courier_upload *result = (courier_upload *)context;
  char changed[12];
  if (sscanf(line, "upload %11s %d %d %d", changed, &result->score, &result->rank,
             &result->previous_rank) == 4) {
    result->changed = strcmp(changed, "changed") == 0;
  }
}

/* Uploads SCORE to LEADERBOARD with DETAIL_COUNT (at most 64) DETAILS, ints the board keeps
 * beside the score, and waits for the platform's answer, without a notice. FORCE replaces the
 * player's score even by a worse one; otherwise the platform keeps the best. HOW as for
 * download_entries ("create:descending:numeric" makes a daily board on its first score). Returns
 * courier's exit status, or -1 if it could not be started, its answer could not be read or there
 * are more than 64 details (then courier is not started); on status 0 RESULT holds the answer. */
static int upload_score(int score, const char *leaderboard, BOOL force, const int *details,
                        int detail_count, const char *how, courier_upload *result) {
  char text[256 + 64 * 12], check[33], arguments[sizeof text + 34];
  memset(result, 0, sizeof *result);
  if (detail_count < 0 || detail_count > 64) return -1;
  const char *quote = board_quote(leaderboard);
  int length = snprintf(text, sizeof text, "%d %s%s%s %s %s", score, quote, leaderboard, quote,
                        how, force ? "force" : "best");
  if (length < 0 || length >= 256) return -1;
  size_t used = (size_t)length; /* the details follow */
  for (int i = 0; i < detail_count; ++i) {
    used += (size_t)snprintf(text + used, sizeof text - used, " %d", details[i]);
  }
  /* The check value covers the score, the board, how it is found, the method and every detail. */
  if (!check_value(text, check)) return -1;
  length = snprintf(arguments, sizeof arguments, "%.*s %s%s", length, text, check, text + length);
  if (length < 0 || length >= (int)sizeof arguments) return -1;
  result->rank = -1; /* until the answer's line sets it */
  int status = run_for_answer("-upload", arguments, read_upload_line, result);
  return status == 0 && result->rank < 0 ? -1 : status;
}

/* The name of today's board (UTC) in NAME, for a game with a board a day: upload to it and
 * download it with the HOW "create:descending:numeric", and the first score of the day makes it. */
static void daily_board(char name[16]) {
  SYSTEMTIME today;
  GetSystemTime(&today);
  snprintf(name, 16, "Daily_%04d%02d%02d", (int)today.wYear, (int)today.wMonth, (int)today.wDay);
}

/* What the platform says of one achievement, as courier's answer to -achievements gives it. */
typedef struct {
  char name[129];
  BOOL known; /* FALSE: the platform does not know the name, and nothing below is set */
  BOOL unlocked, hidden;
  unsigned long unlock_time; /* Unix seconds; 0 when locked, or unlocked before it kept times */
  BOOL percent_known;        /* FALSE when the platform did not give the share */
  float percent;             /* the share of players who have it, 0 to 100 */
  char title[256], description[1024]; /* UTF-8, the escapes undone (cut to fit) */
} courier_achievement;

typedef struct {
  courier_achievement *achievements;
  int capacity, listed;
} courier_achievement_list;

static void read_achievement_line(char *line, void *context) {
  courier_achievement_list *list = (courier_achievement_list *)context;
  courier_achievement *last = list->listed > 0 ? &list->achievements[list->listed - 1] : NULL;
  char state[16], hidden[16], percent[32];
  char *name = strchr(line, ' ');
  if (name == NULL) return;
  char *text = strchr(name + 1, ' '); /* the rest of a title or description line */
  if (strncmp(line, "title ", 6) == 0 || strncmp(line, "description ", 12) == 0) {
    if (last == NULL || !last->known || text == NULL ||
        strncmp(last->name, name + 1, (size_t)(text - name - 1)) != 0) return;
    if (line[0] == 't') {
      unescape_name(text + 1, last->title, sizeof last->title);
    } else {
      unescape_name(text + 1, last->description, sizeof last->description);
    }
    return;
  }
  if (list->listed == list->capacity) return;
  courier_achievement *next = &list->achievements[list->listed];
  memset(next, 0, sizeof *next);
  if (strncmp(line, "unknown ", 8) == 0) {
    snprintf(next->name, sizeof next->name, "%s", name + 1);
    list->listed++;
  } else if (sscanf(line, "achievement %128s %15s %lu %15s %31s", next->name, state,
                    &next->unlock_time, hidden, percent) == 5) {
    next->known = TRUE;
    next->unlocked = strcmp(state, "unlocked") == 0;
    next->hidden = strcmp(hidden, "hidden") == 0;
    next->percent_known = strcmp(percent, "unknown") != 0;
    next->percent = next->percent_known ? strtof(percent, NULL) : 0.0f;
    list->listed++;
  }
}

/* Asks courier what the platform says of the achievements NAMES (separated by single spaces; ""
 * for every achievement of the game) and waits for the answer. Fills up to CAPACITY of
 * ACHIEVEMENTS, one per name in the answer's order, and sets COUNT to how many. Returns courier's
 * exit status, or -1 if it could not be started or wrote no answer (a courier older than 1.3.0
 * ends with 0 and writes none). */
static int list_achievements(const char *names, courier_achievement *achievements, int capacity,
                             int *count) {
  courier_achievement_list list = {achievements, capacity, 0};
  int status = run_for_answer("-achievements", names, read_achievement_line, &list);
  *count = list.listed;
  return status == 0 && list.listed == 0 && names[0] != '\0' ? -1 : status;
}

/* What became of one achievement's icon, as courier's answer to -icons gives it. */
typedef struct {
  char name[129];
  /* "file" (saved: PATH names it), "none" (no icon), "pending" (the platform had not sent it yet:
   * try again later), "unwritten" (the file could not be written) or "unknown" (no achievement of
   * the game) */
  char outcome[12];
  wchar_t path[MAX_PATH]; /* FOLDER\FILE; empty unless saved, or when longer than MAX_PATH */
} courier_icon;

typedef struct {
  const wchar_t *folder;
  courier_icon *icons;
  int capacity, listed;
} courier_icon_list;

static void read_icon_line(char *line, void *context) {
  courier_icon_list *list = (courier_icon_list *)context;
  char kind[12], file[256] = "";
  if (list->listed == list->capacity) return;
  courier_icon *next = &list->icons[list->listed];
  memset(next, 0, sizeof *next);
  if (sscanf(line, "%11s %128s %255s", kind, next->name, file) < 2) return;
  if (strcmp(kind, "unknown") == 0) {
    strcpy(next->outcome, "unknown");
  } else if (strcmp(kind, "icon") != 0) {
    return;
  } else if (strcmp(file, "none") == 0 || strcmp(file, "pending") == 0 ||
             strcmp(file, "unwritten") == 0) {
    strcpy(next->outcome, file);
  } else {
    /* The file's name is ASCII: letters, digits, '_', '-' and '.'. */
    strcpy(next->outcome, "file");
    if (wcslen(list->folder) + 1 + strlen(file) < MAX_PATH) {
      _snwprintf(next->path, MAX_PATH, L"%ls\\%hs", list->folder, file);
    }
  }
  list->listed++;
}

/* Saves the icons of the achievements NAMES (separated by single spaces; "" for every achievement
 * of the game), as the player's state shows them, as PNG files in FOLDER, a folder that exists,
 * and waits for courier. Fills up to CAPACITY of ICONS, one per name in the answer's order, and
 * sets COUNT to how many. Returns courier's exit status, or -1 if it could not be started or
 * wrote no answer (a courier older than 1.3.0 ends with 0 and writes none). Run it again after an
 * unlock for the unlocked picture. */
static int save_icons(const wchar_t *folder, const char *names, courier_icon *icons, int capacity,
                      int *count) {
  courier_icon_list list = {folder, icons, capacity, 0};
  char element[3 * MAX_PATH + 3], arguments[4096];
  *count = 0;
  if (!path_element(folder, element)) return -1;
  int length =
      snprintf(arguments, sizeof arguments, "%s%s%s", element, names[0] != '\0' ? " " : "", names);
  if (length < 0 || length >= (int)sizeof arguments) return -1;
  int status = run_for_answer("-icons", arguments, read_icon_line, &list);
  *count = list.listed;
  return status == 0 && list.listed == 0 && names[0] != '\0' ? -1 : status;
}

#endif /* _WIN32 */

/* The name of each exit status of courier (docs/calling-courier.md), for the game's log or to
 * choose its own message; -1 is submit_score's "could not be started". */
static const char *ending_name(int status) {
  static const char *const names[] = {
      "done", "no-interface", "too-few-arguments", "no-platform-library", "not-initialised",
      "check-refused", "no-such-leaderboard", "no-leaderboard-handle", "upload-refused",
      "find-timed-out", "upload-timed-out", "find-failed", "upload-failed", "operation-refused",
      "store-refused", "not-a-finite-number", "stats-not-received", "answer-not-written",
      "batch-unreadable", "batch-line-refused", "stored-values-rejected", "store-failed",
      "store-not-confirmed", "argument-refused", "download-timed-out", "download-failed",
      "overlay-page-unknown", "icon-folder-unusable", "icon-not-written", "out-of-memory",
      "not-a-request"};
  if (status == -1) return "not-started";
  if (status < 0 || status >= (int)(sizeof names / sizeof names[0])) return "unknown";
  return names[status];
}

/* A session: one courier for the game's whole run (courier -session), on Windows and on Linux.
 * Requests go to its standard input, one line each, and its lines come back on its standard
 * output. Nothing here waits (but courier_session_close): the game calls courier_session_poll
 * once a frame, which hands each reply and each event to the game's callbacks. */

/* A request's reply: STATUS is courier's status for it (the same numbers as a run's; -1 when
 * courier ended before it answered), DATA the lines its verb answered on standard output, each
 * ending with '\n' ("" for none; those of "-read - NAME..." for one). */
typedef void (*courier_reply)(void *context, int status, const char *data);
/* An event courier told, without its "event ": "stored 0", "achievement ACH_WIN 0 0",
 * "overlay shown". */
typedef void (*courier_event)(void *context, const char *event);

#define COURIER_SESSION_REQUESTS 64 /* requests sent and not yet answered */
#define COURIER_SESSION_LINE 131072 /* longer lines of courier's are cut there */

typedef struct {
  unsigned long id;
  courier_reply on_reply;
  void *context;
  char *data;
  size_t length;
} courier_request;

typedef struct {
#ifdef _WIN32
  HANDLE process, to_courier, from_courier;
#else
  pid_t process;
  int to_courier, from_courier;
#endif
  int input_open, output_open, exited, exit_status;
  char version[32]; /* "" until courier's "ready" line */
  courier_event on_event;
  void *event_context;
  unsigned long last_id;
  courier_request requests[COURIER_SESSION_REQUESTS];
  int request_count;
  size_t line_length;
  char line[COURIER_SESSION_LINE];
} courier_session;

#ifndef _WIN32
extern char **environ;

/* courier's full path: beside the game's own executable unless set before the first call. */
static char courier_path[PATH_MAX];

static int find_courier_path(void) {
  ssize_t length = readlink("/proc/self/exe", courier_path, sizeof courier_path - 8);
  if (length <= 0) return 0;
  courier_path[length] = '\0';
  strcpy(strrchr(courier_path, '/') + 1, "courier");
  return 1;
}
#endif

/* Starts courier -session; ON_EVENT (or NULL) gets its events with CONTEXT. Returns NULL if it
 * could not be started. On Linux it ignores SIGPIPE while that does what the system does by
 * default (end the game): a write to a courier that has ended then fails instead. */
static courier_session *courier_session_start(courier_event on_event, void *context) {
  courier_session *session = (courier_session *)calloc(1, sizeof *session);
  if (session == NULL) return NULL;
  session->on_event = on_event;
  session->event_context = context;
#ifdef _WIN32
  /* The ends courier gets are inherited, the game's are not. */
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, NULL, TRUE};
  HANDLE courier_input = NULL, courier_output = NULL;
  wchar_t command_line[MAX_PATH + 16];
  STARTUPINFOW startup;
  PROCESS_INFORMATION process;
  BOOL started = FALSE;
  if ((courier_exe[0] != L'\0' || find_courier()) &&
      CreatePipe(&courier_input, &session->to_courier, &inherited, 0)) {
    if (CreatePipe(&session->from_courier, &courier_output, &inherited, 0)) {
      SetHandleInformation(session->to_courier, HANDLE_FLAG_INHERIT, 0);
      SetHandleInformation(session->from_courier, HANDLE_FLAG_INHERIT, 0);
      ZeroMemory(&startup, sizeof startup);
      startup.cb = sizeof startup;
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = courier_input;
      startup.hStdOutput = courier_output;
      startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
      _snwprintf(command_line, sizeof command_line / sizeof command_line[0], L"\"%ls\" -session",
                 courier_exe);
      command_line[sizeof command_line / sizeof command_line[0] - 1] = L'\0';
      started = CreateProcessW(courier_exe, command_line, NULL, NULL, TRUE, 0, NULL, NULL,
                               &startup, &process);
      CloseHandle(courier_output);
      if (!started) CloseHandle(session->from_courier);
    }
    CloseHandle(courier_input);
    if (!started) CloseHandle(session->to_courier);
  }
  if (!started) {
    free(session);
    return NULL;
  }
  CloseHandle(process.hThread);
  session->process = process.hProcess;
#else
  int input[2], output[2];
  struct sigaction pipe_action;
  if (sigaction(SIGPIPE, NULL, &pipe_action) == 0 && pipe_action.sa_handler == SIG_DFL) {
    signal(SIGPIPE, SIG_IGN);
  }
  if ((courier_path[0] == '\0' && !find_courier_path()) || pipe(input) != 0) {
    free(session);
    return NULL;
  }
  if (pipe(output) != 0) {
    close(input[0]);
    close(input[1]);
    free(session);
    return NULL;
  }
  /* The game's ends are not inherited (by courier nor by what the game starts later). courier
   * gets the other ends as its standard input and output, and SIGPIPE as by default. */
  fcntl(input[1], F_SETFD, FD_CLOEXEC);
  fcntl(output[0], F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  sigset_t default_signals;
  char *arguments[] = {courier_path, (char *)"-session", NULL};
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  if (input[0] != 0) posix_spawn_file_actions_addclose(&actions, input[0]);
  if (output[1] != 1) posix_spawn_file_actions_addclose(&actions, output[1]);
  posix_spawnattr_init(&attributes);
  sigemptyset(&default_signals);
  sigaddset(&default_signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &default_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  int failed = posix_spawn(&session->process, courier_path, &actions, &attributes, arguments,
                           environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(input[0]);
  close(output[1]);
  if (failed) {
    close(input[1]);
    close(output[0]);
    free(session);
    return NULL;
  }
  session->to_courier = input[1];
  session->from_courier = output[0];
  /* Its output is read without waiting. */
  fcntl(session->from_courier, F_SETFL, fcntl(session->from_courier, F_GETFL) | O_NONBLOCK);
#endif
  session->input_open = session->output_open = 1;
  return session;
}

/* Closes this program's end of one of the session's pipes. */
#ifdef _WIN32
static void session_close_pipe(HANDLE pipe) { CloseHandle(pipe); }
#else
static void session_close_pipe(int pipe) { close(pipe); }
#endif

/* Writes TEXT whole to courier's input; 0 when courier cannot take it (it has ended or closed its
 * input), and then it is not written to again. */
static int session_write(courier_session *session, const char *text, size_t length) {
  while (session->input_open && length > 0) {
#ifdef _WIN32
    DWORD written = 0;
    if (!WriteFile(session->to_courier, text, (DWORD)length, &written, NULL)) written = 0;
#else
    ssize_t written = write(session->to_courier, text, length);
    if (written < 0 && errno == EINTR) continue;
#endif
    if (written <= 0) {
      session_close_pipe(session->to_courier);
      session->input_open = 0;
      break;
    }
    text += written;
    length -= (size_t)written;
  }
  return session->input_open;
}

/* Sends REQUEST, a verb and its elements exactly as on a command line ("-achv ACH_WIN",
 * "-read - ACH_WIN NumGames"), "store" (a session stores statistics only then and at its end) or
 * "end" (courier stores what is pending and ends); ON_REPLY gets its reply with CONTEXT from a
 * later courier_session_poll. Requests are carried out in the order they are sent. Returns 0,
 * and ON_REPLY is never called, if courier has ended or closed its input (on Linux a write fails
 * with EPIPE: courier_session_start ignores SIGPIPE) or COURIER_SESSION_REQUESTS are waiting. A
 * write waits only when courier has left a whole pipe's buffer of requests unread. */
static int courier_session_send(courier_session *session, const char *request,
                                courier_reply on_reply, void *context) {
  size_t length = strlen(request);
  char *line;
  if (!session->input_open || !session->output_open ||
      session->request_count == COURIER_SESSION_REQUESTS || strpbrk(request, "\r\n") != NULL ||
      (line = (char *)malloc(length + 32)) == NULL) {
    return 0;
  }
  courier_request *next = &session->requests[session->request_count];
  memset(next, 0, sizeof *next);
  next->id = ++session->last_id;
  next->on_reply = on_reply;
  next->context = context;
  int written = snprintf(line, length + 32, "%lu %s\n", next->id, request);
  int sent = session_write(session, line, (size_t)written);
  free(line);
  if (sent) ++session->request_count;
  return sent;
}

/* Hands the reply of the request at INDEX to its callback and forgets the request. */
static void session_reply(courier_session *session, int index, int status) {
  courier_request done = session->requests[index];
  session->requests[index] = session->requests[--session->request_count];
  if (done.on_reply != NULL) done.on_reply(done.context, status, done.data ? done.data : "");
  free(done.data);
}

/* One line of courier's, told apart by its first field. */
static void session_line(courier_session *session, char *line) {
  if (strncmp(line, "ready ", 6) == 0) {
    snprintf(session->version, sizeof session->version, "%s", line + 6);
    return;
  }
  if (strncmp(line, "event ", 6) == 0) {
    if (session->on_event != NULL) session->on_event(session->event_context, line + 6);
    return;
  }
  int data = strncmp(line, "data ", 5) == 0;
  if (!data && strncmp(line, "done ", 5) != 0) return;
  char *rest;
  unsigned long id = strtoul(line + 5, &rest, 10);
  if (*rest == ' ') ++rest;
  for (int i = 0; i < session->request_count; ++i) {
    courier_request *request = &session->requests[i];
    if (request->id != id) continue;
    if (!data) {
      session_reply(session, i, *rest >= '0' && *rest <= '9' ? atoi(rest) : -1);
      return;
    }
    /* A data line, kept with its '\n' (dropped when there is no memory for it). */
    size_t length = strlen(rest);
    char *grown = (char *)realloc(request->data, request->length + length + 2);
    if (grown == NULL) return;
    memcpy(grown + request->length, rest, length);
    request->length += length;
    grown[request->length++] = '\n';
    grown[request->length] = '\0';
    request->data = grown;
    return;
  }
}

/* Takes what courier has written without waiting: the count of bytes in BUFFER, 0 for none now,
 * -1 once its output has ended. */
static int session_take(courier_session *session, char *buffer, int size) {
#ifdef _WIN32
  DWORD available = 0, got = 0;
  /* A pipe is looked at first: ReadFile would wait for courier while it is empty. */
  if (!PeekNamedPipe(session->from_courier, NULL, 0, NULL, &available, NULL)) return -1;
  if (available == 0) return 0;
  if (!ReadFile(session->from_courier, buffer, available < (DWORD)size ? available : (DWORD)size,
                &got, NULL) ||
      got == 0) {
    return -1;
  }
  return (int)got;
#else
  ssize_t got = read(session->from_courier, buffer, (size_t)size);
  if (got > 0) return (int)got;
  return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
#endif
}

/* Whether courier's process has ended (WAIT: waits for it), noting its exit status. */
static int session_exited(courier_session *session, int wait) {
  if (!session->exited) {
#ifdef _WIN32
    DWORD code = (DWORD)-1;
    if (WaitForSingleObject(session->process, wait ? INFINITE : 0) != WAIT_OBJECT_0) return 0;
    GetExitCodeProcess(session->process, &code);
    session->exit_status = (int)code;
    CloseHandle(session->process);
#else
    int status = 0;
    pid_t ended;
    do {
      ended = waitpid(session->process, &status, wait ? 0 : WNOHANG);
    } while (ended < 0 && errno == EINTR);
    if (ended == 0) return 0;
    /* -1 too when the game lets the system take its ended children (SIGCHLD ignored). */
    session->exit_status = ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    session->exited = 1;
  }
  return 1;
}

/* Delivers what courier has written since the last call (replies and events, through their
 * callbacks, in courier's order) without waiting. Returns 1 while courier runs, 0 once it has
 * ended: every request not answered got -1, and courier_session_close gives its exit status. The
 * callbacks must not call courier_session_close. */
static int courier_session_poll(courier_session *session) {
  char buffer[4096];
  int got;
  while (session->output_open && (got = session_take(session, buffer, sizeof buffer)) != 0) {
    if (got < 0) {
      session_close_pipe(session->from_courier);
      session->output_open = 0;
      while (session->request_count > 0) session_reply(session, 0, -1);
      break;
    }
    for (int i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        if (session->line_length > 0 && session->line[session->line_length - 1] == '\r') {
          --session->line_length;
        }
        session->line[session->line_length] = '\0';
        session_line(session, session->line);
        session->line_length = 0;
      } else if (session->line_length + 1 < sizeof session->line) {
        session->line[session->line_length++] = buffer[i];
      }
    }
  }
  return session->output_open || !session_exited(session, 0);
}

/* The version courier names in its "ready" line; NULL until then (and for good when it ended
 * first: status 3, no platform library; 4, the platform could not be initialised). */
static const char *courier_session_version(const courier_session *session) {
  return session->version[0] != '\0' ? session->version : NULL;
}

/* Ends the session and frees it: closes courier's input (courier stores what is pending and
 * ends), delivers what it still writes, and waits for it, at most 30 seconds (then it is ended).
 * Returns courier's exit status, the last store's (0 when none was needed), or -1 if unknown. The
 * game calls it at its own end, or once courier_session_poll returned 0 (after an "end"). */
static int courier_session_close(courier_session *session) {
  if (session->input_open) {
    session_close_pipe(session->to_courier);
    session->input_open = 0;
  }
  for (int waited = 0; courier_session_poll(session) && waited < 3000; ++waited) {
#ifdef _WIN32
    Sleep(10);
#else
    struct timespec frame = {0, 10000000};
    nanosleep(&frame, NULL);
#endif
  }
  if (!session->exited) {
#ifdef _WIN32
    TerminateProcess(session->process, 1);
#else
    kill(session->process, SIGKILL);
#endif
    session_exited(session, 1);
  }
  if (session->output_open) {
    session_close_pipe(session->from_courier);
    while (session->request_count > 0) session_reply(session, 0, -1);
  }
  int status = session->exit_status;
  free(session);
  return status;
}

/* The example's own command line, for trying the functions above and for the tests:
 *   courier_client [COURIER_PATH] achv NAME
 *   courier_client [COURIER_PATH] statf NAME VALUE
 *   courier_client [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
 *   courier_client [COURIER_PATH] read [NAME...]            the same, then NAME VALUE lines
 *   courier_client [COURIER_PATH] batch [OPERATION...]      prints the status and its ending
 *   courier_client [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]
 *   courier_client [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force [DETAIL...]
 *   courier_client [COURIER_PATH] clearachv NAME            prints the status and its ending
 *   courier_client [COURIER_PATH] overlay PAGE              prints the status and its ending
 *   courier_client [COURIER_PATH] achievements [NAME...]
 *   courier_client [COURIER_PATH] icons FOLDER [NAME...]
 *   courier_client [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE    (these two on Linux too)
 *   courier_client [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE
 *   courier_client daily                                    prints today's board's name
 *   courier_client check SCORE_TEXT                         prints the check value
 * read prints each value as true or false (an achievement), a number, or unknown; batch takes
 * each operation as one argument ("-stats NumGames 12"). entries prints the status and its
 * ending, then, on status 0, the board line, one line per entry (its details joined by commas, or
 * -, and its name as the hex digits of its UTF-8 bytes, or unknown), the player's rank (or none)
 * and the table; upload prints the status and its ending, then the platform's answer;
 * achievements prints the status and its ending, then one line per name: unknown, or its state,
 * unlock time, hidden or visible, the share with two decimals (or unknown), and the title and
 * the description as the hex digits of their UTF-8 bytes (- when empty); icons prints the status
 * and its ending, then one line per name: its icon file's path (UTF-8), or none, pending,
 * unwritten or unknown. session runs one session as a game's loop would (a frame each 10 ms, no
 * wait): unlocks ACHIEVEMENT, sets STATISTIC to VALUE, stores, reads both back, shows the
 * leaderboards and ends, printing "ready" (or "not ready"), each request and its status and
 * ending, the events that came before its reply, the values read (as read prints them) and last
 * "ended" and courier's exit status and its ending; session-closed unlocks and sets, then closes courier's input without "end" and waits for
 * courier to end. COURIER_PATH defaults to courier.exe (courier on Linux) beside this program. The environment variable COURIER_SCORE_CHECK_SECRET replaces the
 * development secret, so that the tests can match a courier built with another one, and
 * COURIER_EXAMPLE_FRAMES has a session print the count of its frames on standard error; a game has
 * its secret compiled in and reads no environment. */
static int is_verb(const char *word) {
  static const char *const verbs[] = {"achv",    "statf",  "score",     "read",    "batch",
                                      "entries", "upload", "clearachv", "overlay", "achievements",
                                      "icons",   "daily",  "check",     "session", "session-closed"};
  for (size_t i = 0; i < sizeof verbs / sizeof verbs[0]; ++i) {
    if (strcmp(word, verbs[i]) == 0) return 1;
  }
  return 0;
}

/* The events the session told since they were last printed, one line each. */
static char session_events[4096];

static void keep_event(void *context, const char *event) {
  size_t used = strlen(session_events);
  (void)context;
  snprintf(session_events + used, sizeof session_events - used, "event %s\n", event);
}

/* A request of the session's and its reply, once it has come (DATA: a copy, or NULL). */
typedef struct {
  int answered, status;
  char *data;
} session_step;

static void keep_reply(void *context, int status, const char *data) {
  session_step *step = (session_step *)context;
  step->answered = 1;
  step->status = status;
  step->data = (char *)malloc(strlen(data) + 1);
  if (step->data != NULL) strcpy(step->data, data);
}

/* Runs the game's frames (10 ms each, its drawing) while courier runs and *DONE is 0, at most
 * LIMIT of them; each delivers what courier has written. Returns 0 once courier has ended. */
static int session_frames(courier_session *session, const int *done, int limit, int *frames) {
  int running = 1;
  for (int frame = 0; frame < limit && running && !*done; ++frame, ++*frames) {
#ifdef _WIN32
    Sleep(10);
#else
    struct timespec drawing = {0, 10000000};
    nanosleep(&drawing, NULL);
#endif
    running = courier_session_poll(session);
  }
  return running;
}

/* Sends REQUEST and prints it and its reply once it has come, then the events told meanwhile.
 * Returns the reply's status; DATA (unless NULL) gets its data lines, for the caller to free. */
static int show_request(courier_session *session, const char *request, char **data,
                        int *frames) {
  session_step step = {0, -1, NULL};
  if (session != NULL && courier_session_send(session, request, keep_reply, &step)) {
    while (!step.answered) session_frames(session, &step.answered, 1, frames);
  }
  printf("%s: %d %s\n%s", request, step.status, ending_name(step.status), session_events);
  session_events[0] = '\0';
  if (data != NULL) {
    *data = step.data;
  } else {
    free(step.data);
  }
  return step.status;
}

static int run_session(int whole, const char *achievement, const char *statistic, int value) {
  char request[512], *data = NULL;
  int frames = 0, done = 0, status;
  courier_session *session = courier_session_start(keep_event, NULL);
  if (session != NULL) {
    while (courier_session_version(session) == NULL && session_frames(session, &done, 1, &frames)) {
    }
  }
  printf(session != NULL && courier_session_version(session) != NULL ? "ready\n" : "not ready\n");
  snprintf(request, sizeof request, "-achv %s", achievement);
  show_request(session, request, NULL, &frames);
  snprintf(request, sizeof request, "-stats %s %d", statistic, value);
  show_request(session, request, NULL, &frames);
  if (whole) {
    show_request(session, "store", NULL, &frames);
    snprintf(request, sizeof request, "-read - %s %s", achievement, statistic);
    status = show_request(session, request, &data, &frames);
    /* The values as read prints them: each data line is "KIND NAME VALUE". */
    const char *names[2] = {achievement, statistic};
    for (int i = 0; i < 2; ++i) {
      const char *shown = "missing", *line = status == 0 && data != NULL ? data : "";
      char kind[16], name[129], found[32];
      for (; *line != '\0'; line = strchr(line, '\n') + 1) {
        found[0] = '\0';
        if (sscanf(line, "%15s %128s %31s", kind, name, found) < 2 || strcmp(name, names[i])) {
          continue;
        }
        shown = strcmp(kind, "achievement") == 0 ? strcmp(found, "unlocked") == 0 ? "true" : "false"
                : strcmp(kind, "int") == 0 || strcmp(kind, "float") == 0 ? found
                                                                          : "unknown";
        break;
      }
      printf("%s %s\n", names[i], shown);
    }
    free(data);
    show_request(session, "-showleaderboards", NULL, &frames);
    if (session != NULL) courier_session_send(session, "end", NULL, NULL);
  }
  if (session == NULL) {
    status = -1;
  } else if (session_frames(session, &done, whole ? 1000 : 0, &frames) && whole) {
    printf("still running\n");
    return 1;
  } else {
    /* Without "end": closing courier's input ends it, storing what was pending. */
    status = courier_session_close(session);
  }
  printf("%sended %d %s\n", session_events, status, ending_name(status));
  if (getenv("COURIER_EXAMPLE_FRAMES") != NULL) fprintf(stderr, "session: %d frames\n", frames);
  return status == 0 ? 0 : 1;
}

#ifdef _WIN32
/* TEXT as the hex digits of its bytes, or - when it is empty. */
static void print_hex(const char *text) {
  if (*text == '\0') printf("-");
  for (; *text != '\0'; ++text) printf("%02x", (unsigned char)*text);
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

#endif /* _WIN32 */

int main(int argc, char **argv) {
  int first = 1;
  if (argc > 1 && !is_verb(argv[1])) {
#ifdef _WIN32
    if (MultiByteToWideChar(CP_ACP, 0, argv[1], -1, courier_exe, MAX_PATH) == 0) return 2;
#else
    if (snprintf(courier_path, sizeof courier_path, "%s", argv[1]) >= (int)sizeof courier_path) {
      return 2;
    }
#endif
    first = 2;
  }
  const char *verb = argc > first ? argv[first] : "";
  int rest = argc - first - 1;
  if ((strcmp(verb, "session") == 0 || strcmp(verb, "session-closed") == 0) && rest == 3) {
    return run_session(strcmp(verb, "session") == 0, argv[first + 1], argv[first + 2],
                       atoi(argv[first + 3]));
  }
#ifdef _WIN32
  static courier_value values[64];
  static char text[4096];
  int count = 0, status;
  const char *secret = getenv("COURIER_SCORE_CHECK_SECRET");
  if (secret != NULL) courier_secret = secret;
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
  if (strcmp(verb, "entries") == 0 && (rest == 3 || rest == 5)) {
    static courier_entry entries[100];
    courier_board board;
    char line[256];
    board.entries = entries;
    board.capacity = sizeof entries / sizeof entries[0];
    status = download_entries(argv[first + 1], argv[first + 2], argv[first + 3],
                              rest == 5 ? atoi(argv[first + 4]) : 0,
                              rest == 5 ? atoi(argv[first + 5]) : 0, &board);
    printf("%d %s\n", status, ending_name(status));
    if (status != 0) return 1;
    printf("board %d %s %s\n", board.count, board.sort, board.display);
    for (int i = 0; i < board.downloaded; ++i) {
      const courier_entry *entry = &entries[i];
      printf("entry %d %d %llu %s ", entry->rank, entry->score, entry->steam_id,
             entry->me ? "me" : "other");
      for (int j = 0; j < entry->detail_count; ++j) printf(j ? ",%d" : "%d", entry->details[j]);
      printf("%s %s", entry->detail_count ? "" : "-", entry->name_known ? "name " : "unknown");
      for (const char *byte = entry->name; *byte != '\0'; ++byte) {
        printf("%02x", (unsigned char)*byte);
      }
      printf("\n");
    }
    if (player_rank(&board) == 0) {
      printf("rank none\n");
    } else {
      printf("rank %d\n", player_rank(&board));
    }
    for (int i = 0; i < board.downloaded; ++i) {
      board_line(&entries[i], line, sizeof line);
      printf("%s\n", line);
    }
    return 0;
  }
  if (strcmp(verb, "upload") == 0 && rest >= 4 &&
      (strcmp(argv[first + 4], "best") == 0 || strcmp(argv[first + 4], "force") == 0)) {
    int details[65];
    courier_upload result;
    if (rest - 4 > 65) return 2;
    for (int i = 0; i < rest - 4; ++i) details[i] = atoi(argv[first + 5 + i]);
    status = upload_score(atoi(argv[first + 1]), argv[first + 2],
                          strcmp(argv[first + 4], "force") == 0, details, rest - 4,
                          argv[first + 3], &result);
    printf("%d %s\n", status, ending_name(status));
    if (status != 0) return 1;
    printf("upload %s %d %d %d\n", result.changed ? "changed" : "unchanged", result.score,
           result.rank, result.previous_rank);
    return 0;
  }
  if ((strcmp(verb, "clearachv") == 0 || strcmp(verb, "overlay") == 0) && rest == 1) {
    status = strcmp(verb, "clearachv") == 0 ? clear_achievement(argv[first + 1])
                                            : open_overlay(argv[first + 1]);
    printf("%d %s\n", status, ending_name(status));
    return status == 0 ? 0 : 1;
  }
  if (strcmp(verb, "achievements") == 0 &&
      joined(argv, first + 1, argc, ' ', text, sizeof text)) {
    static courier_achievement achievements[64];
    if (rest > 0) text[strlen(text) - 1] = '\0'; /* no space after the last name */
    status = list_achievements(text, achievements, 64, &count);
    printf("%d %s\n", status, ending_name(status));
    for (int i = 0; i < count; ++i) {
      const courier_achievement *found = &achievements[i];
      if (!found->known) {
        printf("%s unknown\n", found->name);
        continue;
      }
      printf("%s %s %lu %s ", found->name, found->unlocked ? "unlocked" : "locked",
             found->unlock_time, found->hidden ? "hidden" : "visible");
      if (found->percent_known) {
        printf("%.2f ", found->percent);
      } else {
        printf("unknown ");
      }
      print_hex(found->title);
      printf(" ");
      print_hex(found->description);
      printf("\n");
    }
    return status == 0 ? 0 : 1;
  }
  if (strcmp(verb, "icons") == 0 && rest >= 1 &&
      joined(argv, first + 2, argc, ' ', text, sizeof text)) {
    static courier_icon icons[64];
    wchar_t folder[MAX_PATH];
    char path[3 * MAX_PATH];
    if (MultiByteToWideChar(CP_ACP, 0, argv[first + 1], -1, folder, MAX_PATH) == 0) return 2;
    if (rest > 1) text[strlen(text) - 1] = '\0'; /* no space after the last name */
    status = save_icons(folder, text, icons, 64, &count);
    printf("%d %s\n", status, ending_name(status));
    for (int i = 0; i < count; ++i) {
      if (strcmp(icons[i].outcome, "file") != 0 ||
          WideCharToMultiByte(CP_UTF8, 0, icons[i].path, -1, path, sizeof path, NULL, NULL) == 0) {
        strcpy(path, icons[i].outcome);
      }
      printf("%s %s\n", icons[i].name, path);
    }
    return status == 0 ? 0 : 1;
  }
  char check[33];
  if (strcmp(verb, "daily") == 0 && rest == 0) {
    daily_board(check);
    printf("%s\n", check);
    return 0;
  }
  if (strcmp(verb, "check") == 0 && rest == 1) {
    if (!check_value(argv[first + 1], check)) return 1;
    printf("%s\n", check);
    return 0;
  }
#endif /* _WIN32 */
  fprintf(stderr, "usage: courier_client [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE\n"
                  "       courier_client [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC "
                  "VALUE\n");
#ifdef _WIN32
  fprintf(stderr, "       courier_client [COURIER_PATH] achv NAME\n"
                  "       courier_client [COURIER_PATH] statf NAME VALUE\n"
                  "       courier_client [COURIER_PATH] score SCORE LEADERBOARD\n"
                  "       courier_client [COURIER_PATH] read [NAME...]\n"
                  "       courier_client [COURIER_PATH] batch [OPERATION...]\n"
                  "       courier_client [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]\n"
                  "       courier_client [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force "
                  "[DETAIL...]\n"
                  "       courier_client [COURIER_PATH] clearachv NAME\n"
                  "       courier_client [COURIER_PATH] overlay PAGE\n"
                  "       courier_client [COURIER_PATH] achievements [NAME...]\n"
                  "       courier_client [COURIER_PATH] icons FOLDER [NAME...]\n"
                  "       courier_client daily\n"
                  "       courier_client check SCORE_TEXT\n");
#endif /* _WIN32 */
  return 2;
}
