/* courier for a game written in C or C++ (courier_client.h says how to call it). */

#include "courier_client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef _WIN32
/* Paths are held in the platform's own character type, UTF-16 units on Windows and bytes
   elsewhere. Buffer limits are therefore counted in characters, and code that needs a count
   divides sizeof by the element size. */
#define COURIER_PATH_MAX MAX_PATH
typedef wchar_t path_char;
typedef HANDLE process_id;
#else
#define COURIER_PATH_MAX PATH_MAX
typedef char path_char;
typedef pid_t process_id;
extern char** environ;
#endif

/* Turns an exit status of courier's into a fixed word by using it as an index, so the order of the
   table is part of the contract: 0 is "done", 28 is "icon-not-written", 33 is the last one. A new
   status goes at the end. The strings are static and must not be freed. */
const char* courier_status_name(int status) {
  static const char* const names[] = {"done",
                                      "no-interface",
                                      "too-few-arguments",
                                      "no-platform-library",
                                      "not-initialised",
                                      "check-refused",
                                      "no-such-leaderboard",
                                      "no-leaderboard-handle",
                                      "upload-refused",
                                      "find-timed-out",
                                      "upload-timed-out",
                                      "find-failed",
                                      "upload-failed",
                                      "operation-refused",
                                      "store-refused",
                                      "not-a-finite-number",
                                      "stats-not-received",
                                      "answer-not-written",
                                      "batch-unreadable",
                                      "batch-line-refused",
                                      "stored-values-rejected",
                                      "store-failed",
                                      "store-not-confirmed",
                                      "argument-refused",
                                      "download-timed-out",
                                      "download-failed",
                                      "overlay-page-unknown",
                                      "icon-folder-unusable",
                                      "icon-not-written",
                                      "out-of-memory",
                                      "not-a-request",
                                      "global-stats-not-received",
                                      "players-not-counted",
                                      "user-stats-not-received"};
  /* These two are tested before the range check. -1 is what courier_call_finish gives for a NULL
     call, and 127 is the status with which a child of posix_spawn ends when the program could not
     be executed. */
  if (status == -1 || status == 127) return "not-started";
  /* The negative test comes first because a negative index would read before the table. With 34
     names, 33 is still looked up and 34 gives "unknown". */
  if (status < 0 || status >= (int)(sizeof names / sizeof names[0])) return "unknown";
  return names[status];
}

/* Fills CLIENT with the program's path and the secret; returns 1 on success, 0 otherwise. With a
   NULL PATH, courier is looked for in the folder of the running program. Everything is zeroed
   first, so a secret that is refused leaves an empty path, which spawn_courier and
   courier_session_start take as "cannot be started". */
int courier_init(courier_client* client, const char* path, const char* secret) {
  memset(client, 0, sizeof *client);
  if (secret == NULL) secret = "dev-secret12";
  /* Equal lengths are refused too, because strcpy also needs room for the terminator. */
  if (strlen(secret) >= sizeof client->secret) return 0;
  strcpy(client->secret, secret);
  const size_t capacity = sizeof client->path / sizeof client->path[0];
#ifdef _WIN32
  static const wchar_t name[] = L"courier.exe";
  if (path != NULL) {
    /* The length -1 makes the conversion include the terminator, so a path that would not fit with
       its terminator makes the call return 0, and courier_init with it. */
    return MultiByteToWideChar(CP_UTF8, 0, path, -1, client->path, (int)capacity) != 0;
  }
  DWORD length = GetModuleFileNameW(NULL, client->path, (DWORD)capacity);
  wchar_t* folder_end = wcsrchr(client->path, L'\\');
  /* GetModuleFileNameW returns the whole buffer size when it had to cut the path, hence the test
     against capacity. The last term makes sure that the folder with its backslash, plus
     "courier.exe" and its terminator, still fits. */
  if (length == 0 || length >= capacity || folder_end == NULL ||
      (size_t)(folder_end + 1 - client->path) + sizeof name / sizeof name[0] > capacity) {
    /* An empty path marks the client as unusable, so that a later start fails instead of running
       the game's own program again. */
    client->path[0] = L'\0';
    return 0;
  }
  /* The size of the array counts its terminator, so this copy also ends the string. */
  memcpy(folder_end + 1, name, sizeof name);
#else
  if (path != NULL) {
    /* The limit is strict because the terminator needs the last place. */
    if (strlen(path) >= capacity) return 0;
    strcpy(client->path, path);
    return 1;
  }
  /* Eight bytes are held back for "courier" (7) and its terminator. In the worst case the last
     slash is the last byte read, and the name then still fits behind it. */
  ssize_t length = readlink("/proc/self/exe", client->path, capacity - 8);
  /* readlink adds no terminator, so the search is bounded by the length it returned. Finding one
     slash here is what allows the strrchr below to be used without a test of its own. */
  char* folder_end = length > 0 ? (char*)memchr(client->path, '/', (size_t)length) : NULL;
  if (folder_end == NULL) {
    client->path[0] = '\0';
    return 0;
  }
  client->path[length] = '\0';
  strcpy(strrchr(client->path, '/') + 1, "courier");
#endif
  return 1;
}

/* MD5 (RFC 1321) of the bytes of TEXT followed by those of SECRET. */
static void md5_block(unsigned state[4], const unsigned char block[64]) {
  static const unsigned sine[64] = {
      0xd76aa478u, 0xe8c7b756u, 0x242070dbu, 0xc1bdceeeu, 0xf57c0fafu, 0x4787c62au, 0xa8304613u,
      0xfd469501u, 0x698098d8u, 0x8b44f7afu, 0xffff5bb1u, 0x895cd7beu, 0x6b901122u, 0xfd987193u,
      0xa679438eu, 0x49b40821u, 0xf61e2562u, 0xc040b340u, 0x265e5a51u, 0xe9b6c7aau, 0xd62f105du,
      0x02441453u, 0xd8a1e681u, 0xe7d3fbc8u, 0x21e1cde6u, 0xc33707d6u, 0xf4d50d87u, 0x455a14edu,
      0xa9e3e905u, 0xfcefa3f8u, 0x676f02d9u, 0x8d2a4c8au, 0xfffa3942u, 0x8771f681u, 0x6d9d6122u,
      0xfde5380cu, 0xa4beea44u, 0x4bdecfa9u, 0xf6bb4b60u, 0xbebfbc70u, 0x289b7ec6u, 0xeaa127fau,
      0xd4ef3085u, 0x04881d05u, 0xd9d4d039u, 0xe6db99e5u, 0x1fa27cf8u, 0xc4ac5665u, 0xf4292244u,
      0x432aff97u, 0xab9423a7u, 0xfc93a039u, 0x655b59c3u, 0x8f0ccc92u, 0xffeff47du, 0x85845dd1u,
      0x6fa87e4fu, 0xfe2ce6e0u, 0xa3014314u, 0x4e0811a1u, 0xf7537e82u, 0xbd3af235u, 0x2ad7d2bbu,
      0xeb86d391u};
  /* Four rotations for each round of 16 steps, used in turn: step 17 is in the second round, takes
     entry 1 * 4 + 1 = 5, and so rotates by 9. */
  static const int shift[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};
  unsigned word[16], a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 16; ++i) {
    /* The bytes are put together low byte first by shifting, so the result is the same whatever
       the machine's byte order: 61 62 63 80 becomes 0x80636261. */
    word[i] = (unsigned)block[4 * i] | (unsigned)block[4 * i + 1] << 8 |
              (unsigned)block[4 * i + 2] << 16 | (unsigned)block[4 * i + 3] << 24;
  }
  for (int i = 0; i < 64; ++i) {
    unsigned mixed;
    int index;
    /* Each round of 16 steps mixes b, c and d in its own way and walks the 16 words in its own
       order. Step 16, for instance, takes word (5 * 16 + 1) % 16 = 1, and step 17 takes word 6. */
    if (i < 16) {
      mixed = (b & c) | (~b & d);
      index = i;
    } else if (i < 32) {
      mixed = (d & b) | (~d & c);
      index = (5 * i + 1) % 16;
    } else if (i < 48) {
      mixed = b ^ c ^ d;
      index = (3 * i + 5) % 16;
    } else {
      mixed = c ^ (b | ~d);
      index = (7 * i) % 16;
    }
    /* The masks here and below keep the sums to 32 bits even where unsigned is wider; without them
       the right shift of the rotation would bring in bits that do not belong to it. */
    unsigned sum = (a + mixed + sine[i] + word[index]) & 0xffffffffu;
    int by = shift[(i / 16) * 4 + i % 4];
    a = d;
    d = c;
    c = b;
    /* The rotation counts run from 4 to 23, so neither shift is by 0 or by 32, the latter being
       undefined for a 32-bit type. */
    b = (b + ((sum << by | sum >> (32 - by)) & 0xffffffffu)) & 0xffffffffu;
  }
  /* The block's result is added to the state it started from, which is how the blocks before it go
     on counting in the final digest. Blocks must therefore be passed in order. */
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

/* Writes the digest as 32 lower-case hexadecimal digits and a terminator, so CHECK needs 33 bytes.
   Text and secret are fed through one block buffer as a single stream, with nothing between them:
   the text "1500" and the secret "abc" are digested as "1500abc". The caller must send exactly the
   text that it passed here. */
void courier_check_value(const courier_client* client, const char* text, char check[33]) {
  unsigned state[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
  unsigned char block[64];
  const char* parts[2] = {text, client->secret};
  unsigned long long total = 0;
  size_t used = 0;
  for (int part = 0; part < 2; ++part) {
    for (const char* byte = parts[part]; *byte != '\0'; ++byte, ++total) {
      block[used++] = (unsigned char)*byte;
      /* A block is digested as soon as it is full, so USED is below 64 when the loops end and
         there is room for the 0x80 that follows. */
      if (used == 64) {
        md5_block(state, block);
        used = 0;
      }
    }
  }
  block[used++] = 0x80;
  /* The last 8 bytes of the final block hold the length. A message of 55 bytes leaves USED at 56
     after the 0x80 and just fits; with 56 bytes it is 57, so this block is filled with zeros and
     digested, and the length goes into one more. */
  if (used > 56) {
    memset(block + used, 0, 64 - used);
    md5_block(state, block);
    used = 0;
  }
  memset(block + used, 0, 56 - used);
  /* The length is in bits, low byte first: 55 bytes are 440 bits, 0x1b8, stored as b8 01 and then
     zeros. */
  for (int i = 0; i < 8; ++i) block[56 + i] = (unsigned char)((total * 8) >> (8 * i));
  md5_block(state, block);
  for (int i = 0; i < 16; ++i) {
    /* The digest is read out low byte first, as the words were read in. Each call writes two
       digits and a terminator that the next one overwrites; the last terminator lands in
       check[32]. */
    snprintf(check + 2 * i, 3, "%02x", (state[i / 4] >> (8 * (i % 4))) & 0xffu);
  }
}

/* Starts courier with ARGUMENTS (UTF-8: the verb and its elements, single spaces between them,
 * a quoted element between double quotes). 1 when it was started. */
static int spawn_courier(const courier_client* client, const char* arguments, process_id* process) {
#ifdef _WIN32
  wchar_t command_line[MAX_PATH + 8192];
  const size_t capacity = sizeof command_line / sizeof command_line[0];
  STARTUPINFOW startup;
  PROCESS_INFORMATION started;
  /* The path is empty when courier_init found no program to start. */
  if (client->path[0] == L'\0') return 0;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  /* The program's name comes first, quoted: the game's folder may have spaces in its name. */
  size_t used = wcslen(client->path) + 3;
  /* USED counts the path, its two quotes and the space after them. At least one place must be
     left, since the arguments need a terminator. */
  if (used >= capacity) return 0;
  command_line[0] = L'"';
  wcscpy(command_line + 1, client->path);
  /* With a path of 10 characters USED is 13: the opening quote is at 0, the path at 1 to 10, the
     closing quote and the space at 11 and 12. The arguments then start at 13, over the terminator
     written here. */
  wcscpy(command_line + used - 2, L"\" ");
  if (MultiByteToWideChar(CP_UTF8, 0, arguments, -1, command_line + used, (int)(capacity - used)) ==
      0) {
    return 0;
  }
  /* No handles are inherited, and CREATE_NO_WINDOW keeps a console window from appearing over the
     game. */
  if (!CreateProcessW(client->path, command_line, NULL, NULL, FALSE, CREATE_NO_WINDOW, NULL, NULL,
                      &startup, &started)) {
    return 0;
  }
  /* The thread's handle is not needed. The process handle is kept for call_ended, which closes it
     once the process has ended. */
  CloseHandle(started.hThread);
  *process = started.hProcess;
  return 1;
#else
  /* courier joins its arguments with single spaces into its command line, so each element is
   * one argument, a quoted one with its quotes. */
  char* words = (char*)malloc(strlen(arguments) + 1);
  /* At most one element per byte, the program and the end. */
  char** argv = (char**)calloc(strlen(arguments) + 3, sizeof *argv);
  int count = 0, started = 0;
  if (words != NULL && argv != NULL && client->path[0] != '\0') {
    /* The splitting below writes terminators into the text, so it works on a copy and leaves the
       caller's arguments alone. */
    strcpy(words, arguments);
    argv[count++] = (char*)client->path;
    /* Cuts the copy at the spaces outside double quotes; each quote mark flips QUOTED and stays in
       the word. The arguments -read "/tmp/a b" X become three words, the second still with its
       quotes and its inner space. */
    for (char* word = words; *word != '\0';) {
      char* end = word;
      int quoted = 0;
      while (*end != '\0' && (quoted || *end != ' ')) quoted ^= *end++ == '"';
      argv[count++] = word;
      /* The next word is worked out before the terminator is written, because the test needs the
         character that the terminator replaces. */
      word = *end == '\0' ? end : end + 1;
      *end = '\0';
    }
    argv[count] = NULL;
    /* posix_spawn returns 0 or an error number and does not report through errno. The child gets
       the game's environment. */
    started = posix_spawn(process, client->path, NULL, NULL, argv, environ) == 0;
  }
  /* The child has its own copy of the arguments once posix_spawn returns, so both buffers can go.
     Freeing NULL does nothing, which covers the case of one failed allocation. */
  free(argv);
  free(words);
  return started;
#endif
}

/* A line reader hands each line of an answer (its LF removed) to its context; a settler turns
 * courier's status into the call's (-1 when status 0 came without an answer). */
typedef void (*line_reader)(char* line, void* context);
typedef int (*settler)(void* context, int status);

/* Where read_value_line puts what it reads. The array and the count belong to the caller and are
   written while courier_call_finish runs, so both must live until then. */
typedef struct {
  courier_value* values;
  int capacity, *count;
} read_list;

typedef struct {
  courier_achievement* achievements;
  int capacity, *count, asked; /* ASKED: names were given */
} achievement_list;

/* The folder is copied here because the paths of the icons are put together only when the answer
   is read, and by then the caller's string may be gone. */
typedef struct {
  char folder[4096];
  courier_icon* icons;
  int capacity, *count, asked;
} icon_list;

typedef struct {
  courier_global_stat* stats;
  int capacity, *count;
} global_list;

/* Like icon_list, it keeps its own copy of the folder for the paths built at the end. It has no
   ASKED, since an empty answer is not accepted for avatars. */
typedef struct {
  char folder[4096];
  courier_avatar* avatars;
  int capacity, *count;
} avatar_list;

/* One run of courier, from launch to courier_call_finish, which frees it. CONTEXT points either to
   an object of the caller's or into this structure's own LIST, so a call must not be copied or
   moved once it is set up. */
struct courier_call {
  process_id process;
  int ended, status;
  path_char file[COURIER_PATH_MAX]; /* the answer or batch file, "" when none */
  int answer;                       /* FILE is an answer to read */
  line_reader read_line;
  settler settle;
  void* context;
  /* A run reads one kind of answer, so the lists share their room. The member in use is the one
     that the call's read_line and settle functions expect. */
  union {
    read_list values;
    achievement_list achievements;
    icon_list icons;
    global_list stats;
    avatar_list avatars;
  } list;
};

/* Whether the call's courier has ended (WAIT: waits for it), noting its exit status. */
static int call_ended(courier_call* call, int wait) {
  /* The process is collected only once. A second wait would use a closed handle on Windows, or a
     process number that the system may have given to another process on Linux. */
  if (call->ended) return 1;
#ifdef _WIN32
  /* Stays -1 as the status if the exit code cannot be read. */
  DWORD code = (DWORD)-1;
  if (WaitForSingleObject(call->process, wait ? INFINITE : 0) != WAIT_OBJECT_0) return 0;
  GetExitCodeProcess(call->process, &code);
  CloseHandle(call->process);
  call->status = (int)code;
#else
  int status = 0;
  pid_t ended;
  /* A signal that arrives in the game may interrupt the wait without courier having ended, so the
     wait is repeated. */
  do {
    ended = waitpid(call->process, &status, wait ? 0 : WNOHANG);
  } while (ended < 0 && errno == EINTR);
  /* waitpid gives 0 only with WNOHANG, for a child that is still running. */
  if (ended == 0) return 0;
  /* -1 too when the game lets the system take its ended children (SIGCHLD ignored). */
  call->status = ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  call->ended = 1;
  return 1;
}

/* Asks without waiting whether courier has ended, so that a game may call it once a frame. It
   frees nothing: courier_call_finish is still needed. NULL counts as ended, which lets a loop over
   a failed start go on to courier_call_finish and its -1. */
int courier_call_poll(courier_call* call) { return call == NULL || call_ended(call, 0); }

static void remove_file(const path_char* file) {
#ifdef _WIN32
  /* An empty name means that the call made no file. */
  if (file[0] != L'\0') DeleteFileW(file);
#else
  if (file[0] != '\0') unlink(file);
#endif
}

/* Waits for courier, reads its answer into the caller's objects, removes the temporary file and
   frees CALL, which must not be used afterwards. Returns courier's status, or -1 for a NULL call
   or a missing answer. It waits without a time limit; a game that must not stop first polls until
   courier_call_poll returns 1. */
int courier_call_finish(courier_call* call) {
  char line[2048];
  if (call == NULL) return -1;
  /* The answer is read only after courier has ended, since until then the file may be incomplete. */
  call_ended(call, 1);
  int status = call->status;
  /* 28 (-icons, -avatars: a file not written) comes with the whole answer too. */
  if (call->answer && (status == 0 || status == 28)) {
#ifdef _WIN32
    FILE* file = _wfopen(call->file, L"rb");
#else
    FILE* file = fopen(call->file, "rb");
#endif
    /* A success whose answer cannot be opened is no success for the caller, who would otherwise
       take empty results for real ones. */
    if (file == NULL) status = -1;
    while (file != NULL && fgets(line, sizeof line, file) != NULL) {
      /* Cuts the line at its first CR or LF, so the line readers see the same text whichever line
         end was written. */
      line[strcspn(line, "\r\n")] = '\0';
      call->read_line(line, call->context);
    }
    if (file != NULL) fclose(file);
  }
  /* Runs after the last line, because the settlers judge by what the line readers have stored. */
  if (call->settle != NULL) status = call->settle(call->context, status);
  /* The file has been closed by now; Windows would not delete it while it was open here. */
  remove_file(call->file);
  free(call);
  return status;
}

/* PATH (UTF-8 on Linux, wide on Windows) as a quoted path element in ELEMENT (UTF-8): on Windows
 * its short form, which a courier before 1.3.0, reading the ANSI line, could open too. */
static int path_element(const path_char* path, char* element, size_t size) {
#ifdef _WIN32
  wchar_t short_path[MAX_PATH];
  DWORD length = GetShortPathNameW(path, short_path, MAX_PATH);
  /* No short form is had when, for example, the path does not exist. The long path is then used,
     if it fits. */
  if (length == 0 || length >= MAX_PATH) {
    if (wcslen(path) >= MAX_PATH) return 0;
    wcscpy(short_path, path);
  }
  element[0] = '"';
  /* Two bytes are held back for the quotes. The count returned includes the terminator, so for a
     text of 4 bytes it is 5, and element[5] is the terminator that the closing quote replaces on
     the line after next. */
  int written =
      WideCharToMultiByte(CP_UTF8, 0, short_path, -1, element + 1, (int)size - 2, NULL, NULL);
  if (written == 0) return 0;
  strcpy(element + written, "\"");
  return 1;
#else
  /* The path runs to the next quote: one inside it cannot be passed. */
  if (strchr(path, '"') != NULL) return 0;
  int written = snprintf(element, size, "\"%s\"", path);
  /* snprintf returns the length it would have needed, so a length of SIZE or more means that the
     path was cut and must not be used. */
  return written > 0 && (size_t)written < size;
#endif
}

/* Makes a new empty file in the user's temporary folder, its name in CALL->FILE. */
static int temporary_file(courier_call* call) {
#ifdef _WIN32
  wchar_t folder[MAX_PATH];
  DWORD length = GetTempPathW(MAX_PATH, folder);
  /* With 0 as its number, GetTempFileNameW picks a free name and creates the file, which reserves
     the name until it is removed. */
  return length != 0 && length < MAX_PATH && GetTempFileNameW(folder, L"cou", 0, call->file) != 0;
#else
  const char* folder = getenv("TMPDIR");
  if (folder == NULL || folder[0] == '\0') folder = "/tmp";
  int length = snprintf(call->file, sizeof call->file, "%s/courier-XXXXXX", folder);
  /* The template must fit whole, as mkstemp needs its six X at the very end. */
  if (length <= 0 || length >= (int)sizeof call->file) return 0;
  /* mkstemp replaces the six X and creates the file in one step, so two calls running at the same
     time get different files. */
  int file = mkstemp(call->file);
  if (file < 0) {
    /* Emptied so that launch, which cleans up after a failure, does not try to remove a file that
       was not made. */
    call->file[0] = '\0';
    return 0;
  }
  /* Only the name is needed from here on; whoever writes or reads the file opens it by that name. */
  close(file);
  return 1;
#endif
}

/* What the temporary file is for: courier writes an answer file and courier_call_finish reads it,
   while launch writes a batch file for courier to read. In both cases courier_call_finish removes
   it. */
enum { NO_FILE, ANSWER_FILE, BATCH_FILE };

/* Starts courier with VERB, then (for FILE_KIND ANSWER_FILE or BATCH_FILE) the path element of a
 * new temporary file, then ARGUMENTS; BATCH is written to a batch file first. Frees CALL (made
 * by new_call) and returns NULL if courier could not be started. */
static courier_call* launch(courier_call* call, const courier_client* client, const char* verb,
                            const char* arguments, int file_kind, const char* batch) {
  /* A UTF-16 unit takes at most 3 bytes in UTF-8; the 3 bytes more are for the two quotes and the
     terminator. */
  char element[3 * COURIER_PATH_MAX + 3], *command = NULL;
  int started = 0;
  /* Lets the callers pass the result of new_call straight on without testing it. */
  if (call == NULL) return NULL;
  element[0] = '\0';
  if (file_kind == NO_FILE ||
      (temporary_file(call) && path_element(call->file, element, sizeof element))) {
    FILE* file = NULL;
    int written = 1;
    if (file_kind == BATCH_FILE) {
#ifdef _WIN32
      file = _wfopen(call->file, L"wb");
#else
      file = fopen(call->file, "wb");
#endif
      written = file != NULL && fputs(batch, file) >= 0;
      /* Buffered text may reach the disk only at fclose, so its failure counts as a failed write.
         courier is then not started, as it would carry out only part of the batch. */
      if (file != NULL && fclose(file) != 0) written = 0;
    }
    /* The 3 bytes are for two spaces and the terminator. */
    size_t size = strlen(verb) + strlen(element) + strlen(arguments) + 3;
    command = written ? (char*)malloc(size) : NULL;
    if (command != NULL) {
      /* No space before an empty part: courier would read an empty element there. */
      snprintf(command, size, "%s%s%s%s%s", verb, element[0] ? " " : "", element,
               arguments[0] ? " " : "", arguments);
      started = spawn_courier(client, command, &call->process);
    }
  }
  free(command);
  /* Every failure above ends here: a file that could not be made or written, no memory, or a
     program that did not start. The caller's pointer is dead after this, so callers go on with the
     returned one only. */
  if (!started) {
    remove_file(call->file);
    free(call);
    return NULL;
  }
  /* For a batch file this stays 0, so courier_call_finish does not read the batch as if it were an
     answer. */
  call->answer = file_kind == ANSWER_FILE;
  return call;
}

/* The zeros from calloc matter: the file name is empty, so remove_file has nothing to remove, and
   ENDED is 0. A caller whose context lies inside the call passes NULL here and sets it afterwards. */
static courier_call* new_call(line_reader read_line, settler settle, void* context) {
  courier_call* call = (courier_call*)calloc(1, sizeof *call);
  if (call == NULL) return NULL;
  call->read_line = read_line;
  call->settle = settle;
  call->context = context;
  return call;
}

/* A run with no answer file: VERB and ARGUMENTS. */
static courier_call* start_plain(const courier_client* client, const char* verb,
                                 const char* arguments) {
  /* With neither a reader nor a settler, courier's exit status is the whole result. */
  return launch(new_call(NULL, NULL, NULL), client, verb, arguments, NO_FILE, NULL);
}

courier_call* courier_start_unlock_achievement(const courier_client* client, const char* name) {
  return start_plain(client, "-achv", name);
}
/* The pattern of the waiting forms in this file: start the run and finish it at once. If the start
   returned NULL, courier_call_finish turns that into -1. */
int courier_unlock_achievement(const courier_client* client, const char* name) {
  return courier_call_finish(courier_start_unlock_achievement(client, name));
}

courier_call* courier_start_set_stat(const courier_client* client, const char* name, int value) {
  char arguments[256];
  int length = snprintf(arguments, sizeof arguments, "%s %d", name, value);
  /* Arguments that do not fit are refused; a cut text could name another statistic or carry
     another value. */
  if (length < 0 || length >= (int)sizeof arguments) return NULL;
  return start_plain(client, "-stats", arguments);
}
int courier_set_stat(const courier_client* client, const char* name, int value) {
  return courier_call_finish(courier_start_set_stat(client, name, value));
}

courier_call* courier_start_set_float_stat(const courier_client* client, const char* name,
                                           float value) {
  char arguments[256];
  /* Nine significant digits are enough to get the same float back on reading: 0.1f is sent as
     0.100000001. */
  int length = snprintf(arguments, sizeof arguments, "%s %.9g", name, (double)value);
  if (length < 0 || length >= (int)sizeof arguments) return NULL;
  return start_plain(client, "-statf", arguments);
}
int courier_set_float_stat(const courier_client* client, const char* name, float value) {
  return courier_call_finish(courier_start_set_float_stat(client, name, value));
}

courier_call* courier_start_clear_all(const courier_client* client) {
  /* The empty arguments make launch send the verb alone, with no space after it. */
  return start_plain(client, "-clear", "");
}
int courier_clear_all(const courier_client* client) {
  return courier_call_finish(courier_start_clear_all(client));
}

courier_call* courier_start_reset_stats(const courier_client* client) {
  return start_plain(client, "-resetstats", "");
}
int courier_reset_stats(const courier_client* client) {
  return courier_call_finish(courier_start_reset_stats(client));
}

courier_call* courier_start_indicate(const courier_client* client, const char* name, int current,
                                     int max) {
  char arguments[256];
  /* Progress 3 of 10 for ACH_TEN is sent as "ACH_TEN 3 10". */
  int length = snprintf(arguments, sizeof arguments, "%s %d %d", name, current, max);
  if (length < 0 || length >= (int)sizeof arguments) return NULL;
  return start_plain(client, "-indicate", arguments);
}
int courier_indicate(const courier_client* client, const char* name, int current, int max) {
  return courier_call_finish(courier_start_indicate(client, name, current, max));
}

courier_call* courier_start_clear_achievement(const courier_client* client, const char* name) {
  return start_plain(client, "-clearachv", name);
}
int courier_clear_achievement(const courier_client* client, const char* name) {
  return courier_call_finish(courier_start_clear_achievement(client, name));
}

courier_call* courier_start_open_overlay(const courier_client* client, const char* page) {
  return start_plain(client, "-overlay", page);
}
int courier_open_overlay(const courier_client* client, const char* page) {
  return courier_call_finish(courier_start_open_overlay(client, page));
}

courier_call* courier_start_show_leaderboards(const courier_client* client) {
  return start_plain(client, "-showleaderboards", "");
}
int courier_show_leaderboards(const courier_client* client) {
  return courier_call_finish(courier_start_show_leaderboards(client));
}

/* LEADERBOARD as -entries and -upload take it: a name that holds a space between double
 * quotes, as a path is; the check value covers it so. */
static int board_element(const char* leaderboard, char* element, size_t size) {
  /* Quotes are added only when there is a space: Best Times is sent as "Best Times", while Times
     stays as it is. A quote mark inside the name is refused below, as it would end the element
     early. */
  const char* quote = strchr(leaderboard, ' ') != NULL ? "\"" : "";
  if (strchr(leaderboard, '"') != NULL) return 0;
  int length = snprintf(element, size, "%s%s%s", quote, leaderboard, quote);
  /* An empty name is refused as well as one that does not fit. */
  return length > 0 && (size_t)length < size;
}

courier_call* courier_start_submit_score(const courier_client* client, int score,
                                         const char* leaderboard) {
  /* 16 bytes hold the longest int, -2147483648, with its terminator. */
  char text[16], check[33], arguments[320];
  snprintf(text, sizeof text, "%d", score);
  /* The check value is made from the same text that is sent as the score, so that both have the
     same form. The elements then go in the order score, leaderboard, check value. */
  courier_check_value(client, text, check);
  /* -score reads no quotes: the name as it is. */
  int length = snprintf(arguments, sizeof arguments, "%s %s %s", text, leaderboard, check);
  if (length < 0 || length >= (int)sizeof arguments) return NULL;
  return start_plain(client, "-score", arguments);
}
int courier_submit_score(const courier_client* client, int score, const char* leaderboard) {
  return courier_call_finish(courier_start_submit_score(client, score, leaderboard));
}

courier_call* courier_start_send_batch(const courier_client* client, const char* operations) {
  /* The operations travel in a file, so their length is not bound by the limits of a command line.
     OPERATIONS is used only during this call and may be freed afterwards. */
  return launch(new_call(NULL, NULL, NULL), client, "-batch", "", BATCH_FILE, operations);
}
int courier_send_batch(const courier_client* client, const char* operations) {
  return courier_call_finish(courier_start_send_batch(client, operations));
}

static void read_value_line(char* line, void* context) {
  read_list* list = (read_list*)context;
  char kind[12], value[32] = "";
  /* Once the caller's array is full, further lines are dropped and the count stays at the
     capacity. */
  if (*list->count == list->capacity) return;
  courier_value* entry = &list->values[*list->count];
  memset(entry, 0, sizeof *entry);
  /* -readuser's achievement lines end with the unlock time. */
  if (sscanf(line, "%11s %128s %31s %lld", kind, entry->name, value, &entry->unlock_time) < 2) {
    return;
  }
  /* The kind only labels the entry; the value is read in each form whatever the kind is. A value
     of 2.5 gives int_value 2 and float_value 2.5, and callers choose the field by the kind. */
  entry->kind = strcmp(kind, "achievement") == 0 ? COURIER_ACHIEVEMENT
                : strcmp(kind, "int") == 0       ? COURIER_INT
                : strcmp(kind, "float") == 0     ? COURIER_FLOAT
                                                 : COURIER_UNKNOWN;
  entry->unlocked = strcmp(value, "unlocked") == 0;
  entry->int_value = atoi(value);
  entry->float_value = strtof(value, NULL); /* also inf, -inf and nan */
  /* Counted only now, so a line given up above leaves its place to the next one. */
  ++*list->count;
}

courier_call* courier_start_read_back(const courier_client* client, const char* names,
                                      courier_value* values, int capacity, int* count) {
  /* The context is left NULL because it has to point into the call that is being made here; it is
     set further down. */
  courier_call* call = new_call(read_value_line, NULL, NULL);
  *count = 0;
  if (call == NULL) return NULL;
  call->list.values.values = values;
  call->list.values.capacity = capacity;
  call->list.values.count = count;
  /* The reader gets the list inside the call, which lives until courier_call_finish frees it. */
  call->context = &call->list.values;
  return launch(call, client, "-read", names, ANSWER_FILE, NULL);
}
int courier_read_back(const courier_client* client, const char* names, courier_value* values,
                      int capacity, int* count) {
  return courier_call_finish(courier_start_read_back(client, names, values, capacity, count));
}

/* The decimal texts of STEAM_IDS (LEAST to 100 of them, none 0), each after a space, in TEXT (of
 * SIZE, room for 100 ids). 0 for other ids or counts. */
static int id_elements(const unsigned long long* steam_ids, int id_count, int least, char* text,
                       size_t size) {
  size_t used = 0;
  /* Ended before the tests, so that TEXT is a valid empty string for a count of 0 and after a
     refusal by count. */
  text[0] = '\0';
  if (id_count < least || id_count > 100) return 0;
  for (int i = 0; i < id_count; ++i) {
    if (steam_ids[i] == 0) return 0;
    int length = snprintf(text + used, size - used, " %llu", steam_ids[i]);
    /* USED grows only after this test, so SIZE minus USED stays above 0 and the subtraction cannot
       wrap round. */
    if (length < 0 || (size_t)length >= size - used) return 0;
    used += (size_t)length;
  }
  return 1;
}

courier_call* courier_start_read_user(const courier_client* client, unsigned long long steam_id,
                                      const char* names, courier_value* values, int capacity,
                                      int* count) {
  char id[24];
  *count = 0;
  /* Reuses the list code for a single id. Its text begins with a space, which is why id + 1 is
     what gets sent below. */
  if (!id_elements(&steam_id, 1, 1, id, sizeof id)) return NULL;
  size_t size = strlen(id) + strlen(names) + 2;
  char* arguments = (char*)malloc(size);
  courier_call* call = new_call(read_value_line, NULL, NULL);
  /* One of the two may have been made. Both are freed, since launch, which otherwise frees the
     call, is not reached. */
  if (arguments == NULL || call == NULL) {
    free(arguments);
    free(call);
    return NULL;
  }
  /* The space is left out when there are no names, since courier would read an empty element after
     it. */
  snprintf(arguments, size, "%s%s%s", id + 1, names[0] != '\0' ? " " : "", names);
  call->list.values.values = values;
  call->list.values.capacity = capacity;
  call->list.values.count = count;
  call->context = &call->list.values;
  call = launch(call, client, "-readuser", arguments, ANSWER_FILE, NULL);
  /* launch has built its own command line by now, so the arguments are not needed any more,
     whether it started courier or not. */
  free(arguments);
  return call;
}
int courier_read_user(const courier_client* client, unsigned long long steam_id, const char* names,
                      courier_value* values, int capacity, int* count) {
  return courier_call_finish(
      courier_start_read_user(client, steam_id, names, values, capacity, count));
}

/* Copies NAME as the answers write it (\\ for a backslash, \xNN for a control character) into
 * TEXT, with its escapes undone. */
static void unescape_name(const char* name, char* text, size_t size) {
  size_t used = 0;
  /* One byte is kept for the terminator. A longer name is cut, and the escape at the cut is either
     undone whole or left out. */
  while (*name != '\0' && used + 1 < size) {
    /* A control character takes four characters here: \x09 becomes one tab. Both digits are tested
       for the end of the string, so that skipping 4 cannot jump over the terminator. */
    if (name[0] == '\\' && name[1] == 'x' && name[2] != '\0' && name[3] != '\0') {
      char hex[3] = {name[2], name[3], '\0'};
      text[used++] = (char)strtol(hex, NULL, 16);
      name += 4;
    } else {
      text[used++] = *name;
      /* Two backslashes become one and are skipped together, so the text \\x41 gives \x41 and is
         not taken for an escape. A single backslash before something else is copied as it is. */
      name += name[0] == '\\' && name[1] == '\\' ? 2 : 1;
    }
  }
  text[used] = '\0';
}

static void read_board_line(char* line, void* context) {
  courier_board* board = (courier_board*)context;
  char* rest;
  if (strncmp(line, "board ", 6) == 0) {
    /* The line carries the count and then two words, the sort order and the display type. A sort
       text that is not empty is also what tells settle_board that an answer came. */
    board->count = (int)strtol(line + 6, &rest, 10);
    sscanf(rest, "%15s %15s", board->sort, board->display);
    return;
  }
  /* Entries beyond the caller's capacity are dropped. DOWNLOADED counts those stored, while COUNT
     keeps the number from the board line. */
  if (strncmp(line, "entry ", 6) != 0 || board->downloaded == board->capacity) return;
  courier_entry* entry = &board->entries[board->downloaded++];
  /* The fields are taken from left to right, each strtol leaving REST at the next: in "entry 4
     1500 77 me 2 10 20 name Ann" rank, score and id come first, then the mark, the number of
     details, the details and the name. */
  entry->rank = (int)strtol(line + 6, &rest, 10);
  entry->score = (int)strtol(rest, &rest, 10);
  entry->steam_id = strtoull(rest, &rest, 10);
  entry->me = strncmp(rest, " me ", 4) == 0;
  /* Steps over the word that says whose entry it is. Starting at rest + 1 passes the space in
     front of that word, so the space behind it is found. */
  rest = strchr(rest + 1, ' ');
  entry->detail_count = rest == NULL ? 0 : (int)strtol(rest, &rest, 10);
  /* A count outside 0 to 64 is taken as no details, which bounds the loop below. */
  if (entry->detail_count < 0 || entry->detail_count > 64) entry->detail_count = 0;
  for (int i = 0; i < entry->detail_count; ++i) {
    entry->details[i] = (int)strtol(rest, &rest, 10);
  }
  /* The name comes last and runs to the end of the line, so it may hold spaces. NAME_KNOWN tells a
     name that is missing from one that is empty. */
  entry->name_known = rest != NULL && strncmp(rest, " name ", 6) == 0;
  unescape_name(entry->name_known ? rest + 6 : "", entry->name, sizeof entry->name);
}

/* Status 0 without a board line: courier wrote no answer (one older than 1.3.0 ends so). */
static int settle_board(void* context, int status) {
  /* courier_start_download_entries and its twin for users empty the sort text before the run, so
     it is still empty only if no board line filled it. Other statuses pass unchanged. */
  return status == 0 && ((courier_board*)context)->sort[0] == '\0' ? -1 : status;
}

courier_call* courier_start_download_entries(const courier_client* client, const char* leaderboard,
                                             const char* how, const char* kind, int first, int last,
                                             courier_board* board) {
  char element[260], arguments[512];
  /* Only these fields are reset, and before anything can fail, so a start that returns NULL leaves
     an empty board. The entries and the capacity are the caller's to set beforehand. */
  board->count = board->downloaded = 0;
  board->sort[0] = board->display[0] = '\0';
  if (!board_element(leaderboard, element, sizeof element)) return NULL;
  /* For "friends" the range is left out, and FIRST and LAST are ignored. */
  int length = strcmp(kind, "friends") == 0
                   ? snprintf(arguments, sizeof arguments, "%s %s friends", element, how)
                   : snprintf(arguments, sizeof arguments, "%s %s %s %d %d", element, how, kind,
                              first, last);
  if (length < 0 || length >= (int)sizeof arguments) return NULL;
  /* The reader writes straight into BOARD, which must therefore live until courier_call_finish. */
  return launch(new_call(read_board_line, settle_board, board), client, "-entries", arguments,
                ANSWER_FILE, NULL);
}
int courier_download_entries(const courier_client* client, const char* leaderboard, const char* how,
                             const char* kind, int first, int last, courier_board* board) {
  return courier_call_finish(
      courier_start_download_entries(client, leaderboard, how, kind, first, last, board));
}

courier_call* courier_start_download_user_entries(const courier_client* client,
                                                  const char* leaderboard, const char* how,
                                                  const unsigned long long* steam_ids, int id_count,
                                                  courier_board* board) {
  /* An id has at most 20 digits and one space before it, so 100 of them take 2100 bytes and a
     terminator. */
  char element[260], ids[100 * 21 + 1], arguments[sizeof element + sizeof ids + 160];
  board->count = board->downloaded = 0;
  board->sort[0] = board->display[0] = '\0';
  if (!board_element(leaderboard, element, sizeof element) ||
      !id_elements(steam_ids, id_count, 1, ids, sizeof ids)) {
    return NULL;
  }
  /* IDS starts with a space of its own, hence none after "users": ids 11 and 22 give "users 11
     22". */
  int length = snprintf(arguments, sizeof arguments, "%s %s users%s", element, how, ids);
  if (length < 0 || length >= (int)sizeof arguments) return NULL;
  return launch(new_call(read_board_line, settle_board, board), client, "-entries", arguments,
                ANSWER_FILE, NULL);
}
int courier_download_user_entries(const courier_client* client, const char* leaderboard,
                                  const char* how, const unsigned long long* steam_ids,
                                  int id_count, courier_board* board) {
  return courier_call_finish(
      courier_start_download_user_entries(client, leaderboard, how, steam_ids, id_count, board));
}

/* Looks for the entry marked as the player's own among those downloaded; 0 means that none of them
   is, not that the player has no score. */
int courier_player_rank(const courier_board* board) {
  for (int i = 0; i < board->downloaded; ++i) {
    if (board->entries[i].me) return board->entries[i].rank;
  }
  return 0;
}

/* Right-aligned columns for rank and score, then the name, or "?" when it is not known, and " <"
   behind the player's own entry. Eleven places hold a 32-bit score with its sign, so the columns
   stay in line. What does not fit in SIZE is cut. */
void courier_board_line(const courier_entry* entry, char* line, size_t size) {
  snprintf(line, size, "%4d %11d %s%s", entry->rank, entry->score,
           entry->name_known ? entry->name : "?", entry->me ? " <" : "");
}

static void read_upload_line(char* line, void* context) {
  courier_upload* result = (courier_upload*)context;
  char changed[12];
  if (sscanf(line, "upload %11s %d %d %d", changed, &result->score, &result->rank,
             &result->previous_rank) == 4) {
    /* Set only when the whole line was understood; otherwise it keeps the 0 from the start of the
       call. */
    result->changed = strcmp(changed, "changed") == 0;
  }
}

static int settle_upload(void* context, int status) {
  /* The rank is set to -1 before the run, so a rank still below 0 shows that no upload line was
     read. */
  return status == 0 && ((courier_upload*)context)->rank < 0 ? -1 : status;
}

courier_call* courier_start_upload_score(const courier_client* client, int score,
                                         const char* leaderboard, int force, const int* details,
                                         int detail_count, const char* how,
                                         courier_upload* result) {
  /* TEXT has 512 bytes for the fixed part and 12 for each of 64 details, a space and up to 11
     characters. ARGUMENTS adds room for the check value and its space. */
  char board[260], text[512 + 64 * 12], check[33], arguments[sizeof text + 34];
  memset(result, 0, sizeof *result);
  if (detail_count < 0 || detail_count > 64) return NULL;
  if (!board_element(leaderboard, board, sizeof board)) return NULL;
  int length =
      snprintf(text, sizeof text, "%d %s %s %s", score, board, how, force ? "force" : "best");
  /* The fixed part must stay within its 512 bytes, because that is what guarantees room for the
     details appended without a test of their length. */
  if (length < 0 || length >= 512) return NULL;
  size_t used = (size_t)length; /* the details follow */
  for (int i = 0; i < detail_count; ++i) {
    used += (size_t)snprintf(text + used, sizeof text - used, " %d", details[i]);
  }
  /* The check value covers the score, the board, how it is found, the method and every detail;
   * it comes before the details. */
  courier_check_value(client, text, check);
  /* LENGTH marks where the fixed part ends, so the check value can be put between it and the
     details. With details 7 and 8 the digest covers "... best 7 8", while the line sent reads "...
     best", the check value, "7 8". */
  snprintf(arguments, sizeof arguments, "%.*s %s%s", length, text, check, text + length);
  /* Needed because the zeros set above would pass for a rank that was read. */
  result->rank = -1; /* until the answer's line sets it */
  return launch(new_call(read_upload_line, settle_upload, result), client, "-upload", arguments,
                ANSWER_FILE, NULL);
}
int courier_upload_score(const courier_client* client, int score, const char* leaderboard,
                         int force, const int* details, int detail_count, const char* how,
                         courier_upload* result) {
  return courier_call_finish(courier_start_upload_score(client, score, leaderboard, force, details,
                                                        detail_count, how, result));
}

/* Names the board of the current day by UTC, so the name changes at the same moment in every time
   zone. Month and day have two digits, March being 03. */
void courier_daily_board(char name[16]) {
  time_t now = time(NULL);
  struct tm today;
#ifdef _WIN32
  gmtime_s(&today, &now);
#else
  gmtime_r(&now, &today);
#endif
  /* The remainders bound each number to its width, so the result has 14 characters and fits in the
     16 bytes with its terminator. */
  snprintf(name, 16, "Daily_%04u%02u%02u", (unsigned)(today.tm_year + 1900) % 10000u,
           (unsigned)(today.tm_mon + 1) % 100u, (unsigned)today.tm_mday % 100u);
}

static void read_achievement_line(char* line, void* context) {
  achievement_list* list = (achievement_list*)context;
  /* A title or description line belongs to the achievement line before it, so it goes to the entry
     stored last. */
  courier_achievement* last = *list->count > 0 ? &list->achievements[*list->count - 1] : NULL;
  char state[16], hidden[16], percent[32];
  char* name = strchr(line, ' ');
  if (name == NULL) return;
  char* text = strchr(name + 1, ' '); /* the rest of a title or description line */
  if (strncmp(line, "title ", 6) == 0 || strncmp(line, "description ", 12) == 0) {
    /* The name must match the last entry exactly. When the array is full, the titles of
       achievements that were dropped still arrive, and without this test they would overwrite
       those of the last one stored. In "title ACH_WIN First win" the spaces are at 5 and 13, so
       the name has 13 - 5 - 1 = 7 characters. */
    if (last == NULL || !last->known || text == NULL ||
        strlen(last->name) != (size_t)(text - name - 1) ||
        strncmp(last->name, name + 1, (size_t)(text - name - 1)) != 0) {
      return;
    }
    /* The first letter is enough, since only "title" and "description" lines get here. */
    if (line[0] == 't') {
      unescape_name(text + 1, last->title, sizeof last->title);
    } else {
      unescape_name(text + 1, last->description, sizeof last->description);
    }
    return;
  }
  if (*list->count == list->capacity) return;
  courier_achievement* next = &list->achievements[*list->count];
  memset(next, 0, sizeof *next);
  if (strncmp(line, "unknown ", 8) == 0) {
    /* A name that courier does not know still takes an entry, with KNOWN left at 0, so the caller
       can see which name it was. */
    snprintf(next->name, sizeof next->name, "%s", name + 1);
    ++*list->count;
  } else if (sscanf(line, "achievement %128s %15s %lu %15s %31s", next->name, state,
                    &next->unlock_time, hidden, percent) == 5) {
    next->known = 1;
    next->unlocked = strcmp(state, "unlocked") == 0;
    next->hidden = strcmp(hidden, "hidden") == 0;
    /* Keeps a percentage that is not known apart from a real 0. */
    next->percent_known = strcmp(percent, "unknown") != 0;
    next->percent = next->percent_known ? strtof(percent, NULL) : 0.0f;
    ++*list->count;
  }
}

/* Status 0 with no line for names asked for: courier wrote no answer. */
static int settle_listed(int listed, int asked, int status) {
  /* With names asked for, an empty list under status 0 becomes -1. Without names an empty list is
     accepted, as there may be nothing to list. A status other than 0 is passed on. */
  return status == 0 && listed == 0 && asked ? -1 : status;
}
static int settle_achievements(void* context, int status) {
  achievement_list* list = (achievement_list*)context;
  return settle_listed(*list->count, list->asked, status);
}

courier_call* courier_start_list_achievements(const courier_client* client, const char* names,
                                              courier_achievement* achievements, int capacity,
                                              int* count) {
  courier_call* call = new_call(read_achievement_line, settle_achievements, NULL);
  *count = 0;
  if (call == NULL) return NULL;
  call->list.achievements.achievements = achievements;
  call->list.achievements.capacity = capacity;
  call->list.achievements.count = count;
  /* Noted now because NAMES is not kept, and settle_achievements needs to know it after the run. */
  call->list.achievements.asked = names[0] != '\0';
  call->context = &call->list.achievements;
  return launch(call, client, "-achievements", names, ANSWER_FILE, NULL);
}
int courier_list_achievements(const courier_client* client, const char* names,
                              courier_achievement* achievements, int capacity, int* count) {
  return courier_call_finish(
      courier_start_list_achievements(client, names, achievements, capacity, count));
}

static void read_icon_line(char* line, void* context) {
  icon_list* list = (icon_list*)context;
  char kind[12], file[256] = "";
  if (*list->count == list->capacity) return;
  courier_icon* next = &list->icons[*list->count];
  memset(next, 0, sizeof *next);
  /* Two fields are enough, because an "unknown" line has no third one. */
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
#ifdef _WIN32
    const char* separator = "\\";
#else
    const char* separator = "/";
#endif
    int length = snprintf(next->path, sizeof next->path, "%s%s%s", list->folder, separator, file);
    /* A path that does not fit is emptied, as a cut one could name another file. The outcome still
       says "file", so a caller must look at both. */
    if (length < 0 || length >= (int)sizeof next->path) next->path[0] = '\0';
  }
  ++*list->count;
}

static int settle_icons(void* context, int status) {
  icon_list* list = (icon_list*)context;
  return settle_listed(*list->count, list->asked, status);
}

courier_call* courier_start_save_icons(const courier_client* client, const char* folder,
                                       const char* names, courier_icon* icons, int capacity,
                                       int* count) {
  char element[3 * COURIER_PATH_MAX + 3];
  path_char path[COURIER_PATH_MAX];
  *count = 0;
#ifdef _WIN32
  if (MultiByteToWideChar(CP_UTF8, 0, folder, -1, path, MAX_PATH) == 0) return NULL;
#else
  if (strlen(folder) >= sizeof path) return NULL;
  strcpy(path, folder);
#endif
  /* The element is the quoted form that goes on the command line; the folder as the caller wrote
     it is kept apart, for the paths in the results. */
  if (!path_element(path, element, sizeof element)) return NULL;
  size_t size = strlen(element) + strlen(names) + 2;
  char* arguments = (char*)malloc(size);
  courier_call* call = new_call(read_icon_line, settle_icons, NULL);
  /* The folder must also fit into the call's own copy, whose size is a limit of its own beside
     that of PATH. sizeof does not read through the pointer. */
  if (arguments == NULL || call == NULL || strlen(folder) >= sizeof call->list.icons.folder) {
    free(arguments);
    free(call);
    return NULL;
  }
  snprintf(arguments, size, "%s%s%s", element, names[0] != '\0' ? " " : "", names);
  strcpy(call->list.icons.folder, folder);
  call->list.icons.icons = icons;
  call->list.icons.capacity = capacity;
  call->list.icons.count = count;
  call->list.icons.asked = names[0] != '\0';
  /* Set after new_call, as the list lies inside the call. */
  call->context = &call->list.icons;
  call = launch(call, client, "-icons", arguments, ANSWER_FILE, NULL);
  free(arguments);
  return call;
}
int courier_save_icons(const courier_client* client, const char* folder, const char* names,
                       courier_icon* icons, int capacity, int* count) {
  return courier_call_finish(
      courier_start_save_icons(client, folder, names, icons, capacity, count));
}

static void read_players_line(char* line, void* context) {
  int found;
  /* A negative number is ignored, because -1 is the mark for "no answer" that settle_players looks
     for. */
  if (sscanf(line, "players %d", &found) == 1 && found >= 0) *(int*)context = found;
}

/* Status 0 without a players line: courier wrote no answer. */
static int settle_players(void* context, int status) {
  return status == 0 && *(int*)context < 0 ? -1 : status;
}

courier_call* courier_start_count_players(const courier_client* client, int* count) {
  *count = -1; /* until the answer's line sets it */
  /* The context is the caller's own COUNT, so it must stay valid until courier_call_finish. */
  return launch(new_call(read_players_line, settle_players, count), client, "-players", "",
                ANSWER_FILE, NULL);
}
int courier_count_players(const courier_client* client, int* count) {
  return courier_call_finish(courier_start_count_players(client, count));
}

static void read_global_line(char* line, void* context) {
  global_list* list = (global_list*)context;
  char kind[12], *rest = strchr(line, ' ');
  if (rest == NULL || sscanf(line, "%11s", kind) != 1) return;
  if (strcmp(kind, "history") == 0) {
    courier_global_stat* last = *list->count > 0 ? &list->stats[*list->count - 1] : NULL;
    char* name_end = strchr(rest + 1, ' ');
    /* A history line is taken only for the statistic stored just before it, by the same name. This
       drops the history of a statistic that no longer fitted into the array. */
    if (last == NULL || last->kind == COURIER_UNKNOWN || name_end == NULL ||
        strlen(last->name) != (size_t)(name_end - rest - 1) ||
        strncmp(last->name, rest + 1, strlen(last->name)) != 0) {
      return;
    }
    /* Reads the number of days behind the name and leaves REST at the first day's value. */
    int days = (int)strtol(name_end, &rest, 10);
    last->days = 0;
    /* Stops at 60 values, the most that courier_start_read_global_stats asks for, whatever number
       the line names. DAYS ends as the count of values stored. */
    for (int i = 0; i < days && i < 60; ++i, ++last->days) {
      if (last->kind == COURIER_INT) {
        last->history[i] = strtoll(rest, &rest, 10);
      } else {
        last->float_history[i] = strtod(rest, &rest); /* also inf, -inf and nan */
      }
    }
    return;
  }
  if (*list->count == list->capacity) return;
  courier_global_stat* next = &list->stats[*list->count];
  memset(next, 0, sizeof *next);
  char total[32] = "";
  /* The total may be missing, which is how a line of kind "unknown" can look; it then stays an
     empty string. */
  if (sscanf(rest + 1, "%128s %31s", next->name, total) < 1) return;
  if (strcmp(kind, "int") == 0) {
    next->kind = COURIER_INT;
    next->total = strtoll(total, NULL, 10);
  } else if (strcmp(kind, "float") == 0) {
    next->kind = COURIER_FLOAT;
    next->float_total = strtod(total, NULL);
  } else if (strcmp(kind, "unknown") != 0) {
    /* The entry has not been counted yet, so a line of another kind leaves its place free. */
    return;
  }
  ++*list->count;
}

static int settle_global(void* context, int status) {
  global_list* list = (global_list*)context;
  /* ASKED is always 1, since the start refuses an empty list of names: no entry at all means no
     answer. */
  return settle_listed(*list->count, 1, status);
}

courier_call* courier_start_read_global_stats(const courier_client* client, int days,
                                              const char* names, courier_global_stat* stats,
                                              int capacity, int* count) {
  *count = 0;
  if (days < 0 || days > 60 || names[0] == '\0') return NULL;
  /* The 4 bytes are for a number of days of at most two digits, the space and the terminator,
     which is why DAYS is tested first. */
  size_t size = strlen(names) + 4;
  char* arguments = (char*)malloc(size);
  courier_call* call = new_call(read_global_line, settle_global, NULL);
  if (arguments == NULL || call == NULL) {
    free(arguments);
    free(call);
    return NULL;
  }
  snprintf(arguments, size, "%d %s", days, names);
  call->list.stats.stats = stats;
  call->list.stats.capacity = capacity;
  call->list.stats.count = count;
  call->context = &call->list.stats;
  call = launch(call, client, "-globalstats", arguments, ANSWER_FILE, NULL);
  free(arguments);
  return call;
}
int courier_read_global_stats(const courier_client* client, int days, const char* names,
                              courier_global_stat* stats, int capacity, int* count) {
  return courier_call_finish(
      courier_start_read_global_stats(client, days, names, stats, capacity, count));
}

static void read_avatar_line(char* line, void* context) {
  avatar_list* list = (avatar_list*)context;
  char file[256] = "";
  if (*list->count == list->capacity) return;
  courier_avatar* next = &list->avatars[*list->count];
  memset(next, 0, sizeof *next);
  /* Both fields are required; a line of another kind fails at its first word and takes no entry. */
  if (sscanf(line, "avatar %llu %255s", &next->steam_id, file) != 2) return;
  if (strcmp(file, "none") == 0 || strcmp(file, "pending") == 0 || strcmp(file, "unwritten") == 0) {
    strcpy(next->outcome, file);
  } else {
    /* The file's name is ASCII: the id, '-', the size and ".png". */
    strcpy(next->outcome, "file");
#ifdef _WIN32
    const char* separator = "\\";
#else
    const char* separator = "/";
#endif
    int length = snprintf(next->path, sizeof next->path, "%s%s%s", list->folder, separator, file);
    if (length < 0 || length >= (int)sizeof next->path) next->path[0] = '\0';
  }
  ++*list->count;
}

static int settle_avatars(void* context, int status) {
  avatar_list* list = (avatar_list*)context;
  /* At least one line is expected under status 0, even when the call was given no ids. */
  return settle_listed(*list->count, 1, status);
}

courier_call* courier_start_save_avatars(const courier_client* client, const char* folder,
                                         const char* size, const unsigned long long* steam_ids,
                                         int id_count, courier_avatar* avatars, int capacity,
                                         int* count) {
  char element[3 * COURIER_PATH_MAX + 3], ids[100 * 21 + 1];
  path_char path[COURIER_PATH_MAX];
  *count = 0;
  /* Only these three sizes are sent; anything else returns NULL before a file is made or courier
     started. */
  if (strcmp(size, "small") != 0 && strcmp(size, "medium") != 0 && strcmp(size, "large") != 0) {
    return NULL;
  }
  /* The least count is 0 here, unlike for leaderboard entries, so an empty list of ids is allowed
     and adds nothing to the command. */
  if (!id_elements(steam_ids, id_count, 0, ids, sizeof ids)) return NULL;
#ifdef _WIN32
  if (MultiByteToWideChar(CP_UTF8, 0, folder, -1, path, MAX_PATH) == 0) return NULL;
#else
  if (strlen(folder) >= sizeof path) return NULL;
  strcpy(path, folder);
#endif
  if (!path_element(path, element, sizeof element)) return NULL;
  /* The 2 bytes are for the space before the size and the terminator; IDS brings a space with each
     id. */
  size_t length = strlen(element) + strlen(size) + strlen(ids) + 2;
  char* arguments = (char*)malloc(length);
  courier_call* call = new_call(read_avatar_line, settle_avatars, NULL);
  if (arguments == NULL || call == NULL || strlen(folder) >= sizeof call->list.avatars.folder) {
    free(arguments);
    free(call);
    return NULL;
  }
  snprintf(arguments, length, "%s %s%s", element, size, ids);
  strcpy(call->list.avatars.folder, folder);
  call->list.avatars.avatars = avatars;
  call->list.avatars.capacity = capacity;
  call->list.avatars.count = count;
  call->context = &call->list.avatars;
  call = launch(call, client, "-avatars", arguments, ANSWER_FILE, NULL);
  free(arguments);
  return call;
}
int courier_save_avatars(const courier_client* client, const char* folder, const char* size,
                         const unsigned long long* steam_ids, int id_count, courier_avatar* avatars,
                         int capacity, int* count) {
  return courier_call_finish(courier_start_save_avatars(client, folder, size, steam_ids, id_count,
                                                        avatars, capacity, count));
}

/* The session. */

#define COURIER_SESSION_REQUESTS 64 /* requests sent and not yet answered */
#define COURIER_SESSION_LINE 131072 /* longer lines of courier's are cut there */

/* A request sent and waiting for its "done" line. ID ties courier's lines to it, and DATA gathers
   its data lines until then, allocated as they come and freed after the callback. */
typedef struct {
  unsigned long id;
  courier_reply on_reply;
  void* context;
  char* data;
  size_t length;
} courier_request;

/* A courier that keeps running and takes many requests over two pipes. The flags for input, output
   and exit change separately, since courier may close one pipe before it ends, and they make sure
   that each handle is closed or waited for once. LINE keeps an unfinished line from one poll to
   the next. */
struct courier_session {
#ifdef _WIN32
  HANDLE process, to_courier, from_courier;
#else
  pid_t process;
  int to_courier, from_courier;
#endif
  int input_open, output_open, exited, exit_status;
  char version[32]; /* "" until courier's "ready" line */
  courier_event on_event;
  void* event_context;
  unsigned long last_id;
  courier_request requests[COURIER_SESSION_REQUESTS];
  int request_count;
  size_t line_length;
  char line[COURIER_SESSION_LINE];
};

/* Starts courier with its standard input and output tied to pipes and returns without waiting for
   its "ready" line, which a later courier_session_poll reads. Returns NULL if it could not be
   started, with what was opened closed again. A session is ended with courier_session_close. */
courier_session* courier_session_start(const courier_client* client, courier_event on_event,
                                       void* context) {
  courier_session* session = (courier_session*)calloc(1, sizeof *session);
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
  if (client->path[0] != L'\0' && CreatePipe(&courier_input, &session->to_courier, &inherited, 0)) {
    if (CreatePipe(&session->from_courier, &courier_output, &inherited, 0)) {
      /* Without this courier would inherit the writing end of its own input and would never see
         that input end when the game closes it. */
      SetHandleInformation(session->to_courier, HANDLE_FLAG_INHERIT, 0);
      SetHandleInformation(session->from_courier, HANDLE_FLAG_INHERIT, 0);
      ZeroMemory(&startup, sizeof startup);
      startup.cb = sizeof startup;
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = courier_input;
      startup.hStdOutput = courier_output;
      startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
      _snwprintf(command_line, sizeof command_line / sizeof command_line[0], L"\"%ls\" -session",
                 client->path);
      /* _snwprintf writes no terminator when the text fills the buffer. */
      command_line[sizeof command_line / sizeof command_line[0] - 1] = L'\0';
      /* Handles are inherited here, unlike in spawn_courier, because courier has to get its ends
         of the pipes. */
      started = CreateProcessW(client->path, command_line, NULL, NULL, TRUE, 0, NULL, NULL,
                               &startup, &process);
      /* The game's copies of courier's ends are closed whether the start succeeded or not. If this
         one stayed open, the output would not be seen to end when courier does. */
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
  /* Writing to a courier that has ended raises SIGPIPE, which by default would end the game. It is
     ignored for the whole process, but only if the game has not set a handling of its own. */
  if (sigaction(SIGPIPE, NULL, &pipe_action) == 0 && pipe_action.sa_handler == SIG_DFL) {
    signal(SIGPIPE, SIG_IGN);
  }
  if (client->path[0] == '\0' || pipe(input) != 0) {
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
  char* arguments[] = {(char*)client->path, (char*)"-session", NULL};
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  /* If the pipe already has the number wanted, closing it would take away the very descriptor that
     courier needs. */
  if (input[0] != 0) posix_spawn_file_actions_addclose(&actions, input[0]);
  if (output[1] != 1) posix_spawn_file_actions_addclose(&actions, output[1]);
  posix_spawnattr_init(&attributes);
  sigemptyset(&default_signals);
  sigaddset(&default_signals, SIGPIPE);
  /* An ignored signal stays ignored in a program that is started, so it has to be reset for
     courier. */
  posix_spawnattr_setsigdefault(&attributes, &default_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  int failed =
      posix_spawn(&session->process, client->path, &actions, &attributes, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  /* courier has its own copies now. If the game kept the writing end of the output, reading would
     never report that courier had ended. */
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
static int session_write(courier_session* session, const char* text, size_t length) {
  /* A pipe may take only part of the text, so the loop goes on with the rest until all is written
     or the input fails. */
  while (session->input_open && length > 0) {
#ifdef _WIN32
    DWORD written = 0;
    if (!WriteFile(session->to_courier, text, (DWORD)length, &written, NULL)) written = 0;
#else
    ssize_t written = write(session->to_courier, text, length);
    /* Interrupted by a signal before anything was written: the pipe is fine and the write is tried
       again. */
    if (written < 0 && errno == EINTR) continue;
#endif
    if (written <= 0) {
      /* Closed at the first failure, and the flag makes later sends return 0 at once. Replies
         already on their way can still be read, since the output stays open. */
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
int courier_session_send(courier_session* session, const char* request, courier_reply on_reply,
                         void* context) {
  size_t length = strlen(request);
  char* line;
  /* A request is one line, so a line break inside it would be read as a second request and is
     refused. The allocation is the last test, so nothing has to be freed when an earlier one
     fails. */
  if (!session->input_open || !session->output_open ||
      session->request_count == COURIER_SESSION_REQUESTS || strpbrk(request, "\r\n") != NULL ||
      (line = (char*)malloc(length + 32)) == NULL) {
    return 0;
  }
  /* The place is filled but not yet counted, so a failed write leaves the list of waiting requests
     as it was. */
  courier_request* next = &session->requests[session->request_count];
  memset(next, 0, sizeof *next);
  next->id = ++session->last_id;
  next->on_reply = on_reply;
  next->context = context;
  /* Request 7 goes out as "7 -achv ACH_WIN" and a line feed. The 32 extra bytes hold an id of up
     to 20 digits, the space, the line feed and the terminator. */
  int written = snprintf(line, length + 32, "%lu %s\n", next->id, request);
  int sent = session_write(session, line, (size_t)written);
  free(line);
  if (sent) ++session->request_count;
  return sent;
}

/* Hands the reply of the request at INDEX to its callback and forgets the request. */
static void session_reply(courier_session* session, int index, int status) {
  /* The request is copied and taken off the list before its callback runs, so the callback may
     send another one, which can reuse the place. The last request moves into the gap; the array is
     thus not in sending order, and replies are matched by id. */
  courier_request done = session->requests[index];
  session->requests[index] = session->requests[--session->request_count];
  if (done.on_reply != NULL) done.on_reply(done.context, status, done.data ? done.data : "");
  /* The text handed to the callback is freed here, so a callback that wants to keep it must copy
     it. */
  free(done.data);
}

/* One line of courier's, told apart by its first field. */
static void session_line(courier_session* session, char* line) {
  if (strncmp(line, "ready ", 6) == 0) {
    snprintf(session->version, sizeof session->version, "%s", line + 6);
    return;
  }
  if (strncmp(line, "event ", 6) == 0) {
    if (session->on_event != NULL) session->on_event(session->event_context, line + 6);
    return;
  }
  int data = strncmp(line, "data ", 5) == 0;
  /* Lines that begin with none of the four known words are ignored. */
  if (!data && strncmp(line, "done ", 5) != 0) return;
  char* rest;
  /* In "done 7 0" the id is 7, and REST, once past the space, is at the status 0. In "data 7 abc"
     it is at the text abc. */
  unsigned long id = strtoul(line + 5, &rest, 10);
  if (*rest == ' ') ++rest;
  for (int i = 0; i < session->request_count; ++i) {
    courier_request* request = &session->requests[i];
    if (request->id != id) continue;
    if (!data) {
      /* A status that does not begin with a digit is reported as -1. */
      session_reply(session, i, *rest >= '0' && *rest <= '9' ? atoi(rest) : -1);
      return;
    }
    /* A data line, kept with its '\n' (dropped when there is no memory for it). */
    size_t length = strlen(rest);
    /* Grows the text by the line, its line feed and a terminator: data lines a and b arrive as
       "a\nb\n". When realloc fails the earlier text stays valid and is still handed over with the
       reply. */
    char* grown = (char*)realloc(request->data, request->length + length + 2);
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
static int session_take(courier_session* session, char* buffer, int size) {
#ifdef _WIN32
  DWORD available = 0, got = 0;
  /* A pipe is looked at first: ReadFile would wait for courier while it is empty. */
  if (!PeekNamedPipe(session->from_courier, NULL, 0, NULL, &available, NULL)) return -1;
  if (available == 0) return 0;
  /* Asks for no more than is known to be there, so the read does not wait. */
  if (!ReadFile(session->from_courier, buffer, available < (DWORD)size ? available : (DWORD)size,
                &got, NULL) ||
      got == 0) {
    return -1;
  }
  return (int)got;
#else
  ssize_t got = read(session->from_courier, buffer, (size_t)size);
  if (got > 0) return (int)got;
  /* No data yet or an interrupting signal counts as "none now"; the end of the output, where read
     gives 0, and other errors count as its end. */
  return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
#endif
}

/* Whether courier's process has ended (WAIT: waits for it), noting its exit status. */
static int session_exited(courier_session* session, int wait) {
  /* Waits for the process only until it has been collected once; afterwards the handle or process
     number is no longer valid and the noted status serves. */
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
int courier_session_poll(courier_session* session) {
  char buffer[4096];
  int got;
  /* Reads on until nothing is waiting, so one call delivers all that has arrived, however many
     buffers it fills. */
  while (session->output_open && (got = session_take(session, buffer, sizeof buffer)) != 0) {
    /* No reply can come any more. Each waiting request is answered with -1, so its callback still
       runs and can release what its context holds. */
    if (got < 0) {
      session_close_pipe(session->from_courier);
      session->output_open = 0;
      while (session->request_count > 0) session_reply(session, 0, -1);
      break;
    }
    for (int i = 0; i < got; ++i) {
      /* A line may be spread over several reads or even several polls; it is handled only when its
         line feed comes. Text left without one at the end of the output is not delivered. */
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
  /* The output can end shortly before the process does, so the session counts as running until
     both are over. Only then is the exit status known. */
  return session->output_open || !session_exited(session, 0);
}

/* The version courier names in its "ready" line; NULL until then (and for good when it ended
 * first: status 3, no platform library; 4, the platform could not be initialised). */
const char* courier_session_version(const courier_session* session) {
  /* The pointer leads into the session and is valid only until courier_session_close. */
  return session->version[0] != '\0' ? session->version : NULL;
}

/* Ends the session and frees it: closes courier's input (courier stores what is pending and
 * ends), delivers what it still writes, and waits for it, at most 30 seconds (then it is ended).
 * Returns courier's exit status, the last store's (0 when none was needed), or -1 if unknown. The
 * game calls it at its own end, or once courier_session_poll returned 0 (after an "end"). */
int courier_session_close(courier_session* session) {
  if (session->input_open) {
    /* The end of its input is what tells courier to finish. */
    session_close_pipe(session->to_courier);
    session->input_open = 0;
  }
  /* 3000 rounds of 10 milliseconds make the 30 seconds. Polling while waiting also empties the
     output pipe, so courier is not held up by a full one, and the last replies reach their
     callbacks. */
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
    /* Waits for the process that was just ended, so that it is collected. On Linux its status is
       then -1, as it did not exit by itself; on Windows it is the 1 given above. */
    session_exited(session, 1);
  }
  /* Still open when the time ran out before courier's output ended. The requests left over get -1
     here, as they do in courier_session_poll. */
  if (session->output_open) {
    session_close_pipe(session->from_courier);
    while (session->request_count > 0) session_reply(session, 0, -1);
  }
  /* Read before the session that holds it is freed. */
  int status = session->exit_status;
  free(session);
  return status;
}
