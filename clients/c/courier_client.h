/* courier for a game written in C or C++, on Windows and on Linux.
 *
 * Add courier_client.h and courier_client.c to the game's sources, unchanged. Build: on Windows
 * with a C99 compiler such as mingw-w64 (nothing to link beyond the C library and kernel32), on
 * Linux with cc; the files compile as C++ too.
 *
 * Every call takes a courier_client set up once by courier_init: where courier is and the secret
 * that scores are checked with. Each verb has two forms:
 *   - courier_VERB(...) waits for courier to end and returns its exit status (-1: courier could
 *     not be started, or its answer could not be read);
 *   - courier_start_VERB(...) returns at once with a courier_call (NULL: courier could not be
 *     started). The game calls courier_call_poll once a frame, which never waits, and once it
 *     returns 1 calls courier_call_finish for the status; the answer is then in the structures
 *     it passed to courier_start_VERB, which must stay valid until then. courier_call_finish
 *     frees the call (and waits, if courier still runs).
 * The statuses are named by courier_status_name (docs/exit-statuses.md has the table). Runs that
 * are not waited for may reach the platform in another order than they were started in: when
 * order matters, finish each run before the next, or send the operations in one batch.
 *
 * Names and boards are UTF-8; paths too (on Windows they are turned into wide characters, so a
 * folder that the ANSI code page cannot spell works). A path element is quoted for courier on
 * both systems, and a board name that holds a space too (-entries, -upload; -score reads no
 * quotes).
 *
 * A session (courier_session_...) keeps one courier for the game's whole run; see below. */

#ifndef COURIER_CLIENT_H
#define COURIER_CLIENT_H

#include <stddef.h>
#ifdef _WIN32
#include <wchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* courier's exit statuses, 0 to 33; -1 (ours) when courier could not be started. */
enum {
  COURIER_NOT_STARTED = -1,
  COURIER_DONE = 0,
  COURIER_NO_INTERFACE = 1,
  COURIER_TOO_FEW_ARGUMENTS = 2,
  COURIER_NO_PLATFORM_LIBRARY = 3,
  COURIER_NOT_INITIALISED = 4,
  COURIER_CHECK_REFUSED = 5,
  COURIER_NO_SUCH_LEADERBOARD = 6,
  COURIER_NO_LEADERBOARD_HANDLE = 7,
  COURIER_UPLOAD_REFUSED = 8,
  COURIER_FIND_TIMED_OUT = 9,
  COURIER_UPLOAD_TIMED_OUT = 10,
  COURIER_FIND_FAILED = 11,
  COURIER_UPLOAD_FAILED = 12,
  COURIER_OPERATION_REFUSED = 13,
  COURIER_STORE_REFUSED = 14,
  COURIER_NOT_A_FINITE_NUMBER = 15,
  COURIER_STATS_NOT_RECEIVED = 16,
  COURIER_ANSWER_NOT_WRITTEN = 17,
  COURIER_BATCH_UNREADABLE = 18,
  COURIER_BATCH_LINE_REFUSED = 19,
  COURIER_STORED_VALUES_REJECTED = 20,
  COURIER_STORE_FAILED = 21,
  COURIER_STORE_NOT_CONFIRMED = 22,
  COURIER_ARGUMENT_REFUSED = 23,
  COURIER_DOWNLOAD_TIMED_OUT = 24,
  COURIER_DOWNLOAD_FAILED = 25,
  COURIER_OVERLAY_PAGE_UNKNOWN = 26,
  COURIER_ICON_FOLDER_UNUSABLE = 27,
  COURIER_ICON_NOT_WRITTEN = 28,
  COURIER_OUT_OF_MEMORY = 29,
  COURIER_NOT_A_REQUEST = 30,
  COURIER_GLOBAL_STATS_NOT_RECEIVED = 31,
  COURIER_PLAYERS_NOT_COUNTED = 32,
  COURIER_USER_STATS_NOT_RECEIVED = 33
};

/* The name of STATUS ("done", "check-refused", ...), for the game's log or to choose its own
 * message: "not-started" for -1 (and for 127, the status Linux's loader ends a program with when
 * a library it needs is missing), "unknown" for any other number. */
const char* courier_status_name(int status);

/* Where courier is and the secret it checks scores with. */
typedef struct {
#ifdef _WIN32
  wchar_t path[260];
#else
  char path[4096];
#endif
  char secret[64];
} courier_client;

/* Sets up CLIENT. PATH is courier's path (UTF-8), or NULL for courier.exe (courier on Linux)
 * beside the game's own executable. SECRET is the 12-character secret of the game's release
 * courier (COURIER_SCORE_CHECK_SECRET, set when it is built or by courier-configure), or NULL for
 * "dev-secret12", the development build's. Returns 0 if the path does not fit or the game's
 * executable cannot be found; 1 otherwise (whether courier is there shows at the first call). */
int courier_init(courier_client* client, const char* path, const char* secret);

/* A run of courier that the game does not wait for. */
typedef struct courier_call courier_call;

/* 1 once courier has ended (or CALL is NULL), 0 while it runs. Never waits. */
int courier_call_poll(courier_call* call);
/* Waits for courier to end if it still runs, reads its answer into the structures given when
 * the call was started, frees CALL and returns courier's exit status (-1 for NULL, or when the
 * answer could not be read). */
int courier_call_finish(courier_call* call);

/* The check value of TEXT (a score's text, or the text an upload covers): the 32 lower-case hex
 * digits of the MD5 digest of TEXT followed by the secret, and a NUL, in CHECK. */
void courier_check_value(const courier_client* client, const char* text, char check[33]);

/* Verbs that store and answer nothing: unlock an achievement, set an integer or a float
 * statistic (%.9g writes a float so that courier reads it back the same, unless the game has
 * changed the C locale's decimal point), reset every statistic and achievement of the player,
 * show progress towards an achievement, take an achievement back (meant for testing; 13: no
 * achievement of that name), open the overlay at PAGE ("Friends", "Community", "Players",
 * "Settings", "OfficialGameGroup", "Stats" or "Achievements"; 26: a page the platform does not
 * name) and open the configured leaderboards page in the overlay. */
int courier_unlock_achievement(const courier_client* client, const char* name);
courier_call* courier_start_unlock_achievement(const courier_client* client, const char* name);
int courier_set_stat(const courier_client* client, const char* name, int value);
courier_call* courier_start_set_stat(const courier_client* client, const char* name, int value);
int courier_set_float_stat(const courier_client* client, const char* name, float value);
courier_call* courier_start_set_float_stat(const courier_client* client, const char* name,
                                           float value);
int courier_clear_all(const courier_client* client);
courier_call* courier_start_clear_all(const courier_client* client);
/* Resets every statistic of the player and keeps the achievements (in a batch: the line
 * "-resetstats"). */
int courier_reset_stats(const courier_client* client);
courier_call* courier_start_reset_stats(const courier_client* client);
int courier_indicate(const courier_client* client, const char* name, int current, int max);
courier_call* courier_start_indicate(const courier_client* client, const char* name, int current,
                                     int max);
int courier_clear_achievement(const courier_client* client, const char* name);
courier_call* courier_start_clear_achievement(const courier_client* client, const char* name);
int courier_open_overlay(const courier_client* client, const char* page);
courier_call* courier_start_open_overlay(const courier_client* client, const char* page);
int courier_show_leaderboards(const courier_client* client);
courier_call* courier_start_show_leaderboards(const courier_client* client);

/* Submits SCORE to LEADERBOARD (keep-best) with its check value. courier ends once the player has
 * closed its notice (when notices are on). */
int courier_submit_score(const courier_client* client, int score, const char* leaderboard);
courier_call* courier_start_submit_score(const courier_client* client, int score,
                                         const char* leaderboard);

/* Carries out OPERATIONS, the lines of a batch ("-achv ACH_WIN\n-stats NumGames 12\n"), in one
 * run, in order, storing statistics once at the end. The batch goes through a temporary file,
 * removed when the call is finished. */
int courier_send_batch(const courier_client* client, const char* operations);
courier_call* courier_start_send_batch(const courier_client* client, const char* operations);

typedef enum {
  COURIER_UNKNOWN,     /* a name the platform does not know */
  COURIER_ACHIEVEMENT, /* UNLOCKED is set */
  COURIER_INT,         /* INT_VALUE is set */
  COURIER_FLOAT        /* FLOAT_VALUE is set (inf, -inf and nan too) */
} courier_kind;

/* One line of the answer to -read (and -readuser): what the platform knows of one name. */
typedef struct {
  char name[129]; /* the platform's names have at most 128 bytes */
  courier_kind kind;
  int unlocked;
  int int_value;
  float float_value;
  long long unlock_time; /* -readuser: an achievement's, Unix seconds; 0 when locked */
} courier_value;

/* Reads the achievements and statistics NAMES (separated by single spaces, "" for every
 * achievement's state). On status 0, VALUES holds up to CAPACITY of the answer's lines, in its
 * order, and *COUNT how many. */
int courier_read_back(const courier_client* client, const char* names, courier_value* values,
                      int capacity, int* count);
courier_call* courier_start_read_back(const courier_client* client, const char* names,
                                      courier_value* values, int capacity, int* count);

/* Reads the achievements and statistics NAMES ("" for every achievement's state) of the player
 * STEAM_ID (not 0), as courier_read_back reads the player's own, with each achievement's unlock
 * time. 33: the platform did not send them (as for a player who keeps them private). */
int courier_read_user(const courier_client* client, unsigned long long steam_id, const char* names,
                      courier_value* values, int capacity, int* count);
courier_call* courier_start_read_user(const courier_client* client, unsigned long long steam_id,
                                      const char* names, courier_value* values, int capacity,
                                      int* count);

/* A statistic's totals over every player: the total, and the last days' (today's first). */
typedef struct {
  char name[129];
  courier_kind kind; /* COURIER_INT (TOTAL, HISTORY), COURIER_FLOAT (FLOAT_TOTAL, FLOAT_HISTORY)
                      * or COURIER_UNKNOWN (no global statistic of that name) */
  long long total;
  double float_total;
  int days; /* how many days of history the platform gave, 0 to 60 */
  long long history[60];
  double float_history[60];
} courier_global_stat;

/* Reads the global totals of the statistics NAMES (separated by single spaces, at least one)
 * and, when DAYS (0 to 60) is not 0, up to DAYS days of their history, into up to CAPACITY of
 * STATS, in the answer's order; *COUNT is how many. 31: the platform did not send them. DAYS
 * outside 0 to 60 or no name: -1, and courier is not started. */
int courier_read_global_stats(const courier_client* client, int days, const char* names,
                              courier_global_stat* stats, int capacity, int* count);
courier_call* courier_start_read_global_stats(const courier_client* client, int days,
                                              const char* names, courier_global_stat* stats,
                                              int capacity, int* count);

/* The number of players in the game now, in *COUNT on status 0. 32: the platform did not count
 * them. */
int courier_count_players(const courier_client* client, int* count);
courier_call* courier_start_count_players(const courier_client* client, int* count);

/* One entry of a board. */
typedef struct {
  int rank, score;
  unsigned long long steam_id;
  int me; /* the player's own entry */
  int detail_count;
  int details[64];
  int name_known; /* 0 when the platform did not know the name in time */
  char name[129]; /* UTF-8, the escapes of the answer undone */
} courier_entry;

/* A downloaded board: its entry count, sort and display as the platform has them, and up to
 * CAPACITY (set by the game, with ENTRIES) of the entries downloaded, in the platform's order. */
typedef struct {
  int count;
  char sort[16], display[16];
  courier_entry* entries;
  int capacity, downloaded;
} courier_board;

/* Downloads entries of LEADERBOARD into BOARD. KIND "global" with FIRST and LAST (1 and 10 for a
 * top 10), "around" with FIRST and LAST (-4 and 5: four entries before the player's, five after
 * it), or "friends" (FIRST and LAST unused). HOW is "find" (the board must exist) or
 * "create:SORT:DISPLAY" ("create:descending:numeric" for a daily board). An empty board is
 * status 0 with nothing downloaded. */
int courier_download_entries(const courier_client* client, const char* leaderboard, const char* how,
                             const char* kind, int first, int last, courier_board* board);
courier_call* courier_start_download_entries(const courier_client* client, const char* leaderboard,
                                             const char* how, const char* kind, int first, int last,
                                             courier_board* board);
/* Downloads the entries of the players STEAM_IDS (ID_COUNT of them, 1 to 100, none 0) on
 * LEADERBOARD into BOARD, as courier_download_entries does (a player without an entry has none).
 * Other ids or counts: -1, and courier is not started. */
int courier_download_user_entries(const courier_client* client, const char* leaderboard,
                                  const char* how, const unsigned long long* steam_ids,
                                  int id_count, courier_board* board);
courier_call* courier_start_download_user_entries(const courier_client* client,
                                                  const char* leaderboard, const char* how,
                                                  const unsigned long long* steam_ids, int id_count,
                                                  courier_board* board);
/* The player's global rank on BOARD, or 0 when the player has no entry on it. */
int courier_player_rank(const courier_board* board);
/* One line of a table of BOARD for the game to show: rank, score and name (? when unknown), the
 * player's own line marked with <. */
void courier_board_line(const courier_entry* entry, char* line, size_t size);

/* The platform's answer to an upload. */
typedef struct {
  int changed; /* whether the board took the score */
  int score, rank;
  int previous_rank; /* 0 when the player had none */
} courier_upload;

/* Uploads SCORE to LEADERBOARD with DETAIL_COUNT (at most 64) DETAILS, without a notice. FORCE
 * replaces the player's score even by a worse one; otherwise the platform keeps the best. HOW as
 * for courier_download_entries. More than 64 details: -1, and courier is not started. */
int courier_upload_score(const courier_client* client, int score, const char* leaderboard,
                         int force, const int* details, int detail_count, const char* how,
                         courier_upload* result);
courier_call* courier_start_upload_score(const courier_client* client, int score,
                                         const char* leaderboard, int force, const int* details,
                                         int detail_count, const char* how, courier_upload* result);
/* Today's board's name (UTC), "Daily_YYYYMMDD", for a game with a board a day. */
void courier_daily_board(char name[16]);

/* What the platform says of one achievement. */
typedef struct {
  char name[129];
  int known; /* 0: the platform does not know the name, and nothing below is set */
  int unlocked, hidden;
  unsigned long unlock_time;          /* Unix seconds; 0 when locked */
  int percent_known;                  /* 0 when the platform did not give the share */
  float percent;                      /* the share of players who have it, 0 to 100 */
  char title[256], description[1024]; /* UTF-8, the escapes undone (cut to fit) */
} courier_achievement;

/* Lists the achievements NAMES ("" for every achievement of the game) into up to CAPACITY of
 * ACHIEVEMENTS, in the answer's order; *COUNT is how many. */
int courier_list_achievements(const courier_client* client, const char* names,
                              courier_achievement* achievements, int capacity, int* count);
courier_call* courier_start_list_achievements(const courier_client* client, const char* names,
                                              courier_achievement* achievements, int capacity,
                                              int* count);

/* What became of one achievement's icon. */
typedef struct {
  char name[129];
  /* "file" (saved: PATH names it), "none" (no icon), "pending" (not sent yet: try again later),
   * "unwritten" (the file could not be written) or "unknown" (no achievement of the game) */
  char outcome[12];
  char path[4096]; /* FOLDER, the separator and the file's name (UTF-8); "" unless saved */
} courier_icon;

/* Saves the icons of the achievements NAMES ("" for every one) as PNG files in FOLDER, a folder
 * that exists, into up to CAPACITY of ICONS; *COUNT is how many. Status 28 (a file not written)
 * comes with the whole answer too. */
int courier_save_icons(const courier_client* client, const char* folder, const char* names,
                       courier_icon* icons, int capacity, int* count);
courier_call* courier_start_save_icons(const courier_client* client, const char* folder,
                                       const char* names, courier_icon* icons, int capacity,
                                       int* count);

/* What became of one player's avatar. */
typedef struct {
  unsigned long long steam_id;
  /* "file" (saved: PATH names it), "none" (no avatar), "pending" (not loaded in time: try again
   * later) or "unwritten" (the file could not be written) */
  char outcome[12];
  char path[4096]; /* FOLDER, the separator and the file's name (UTF-8); "" unless saved */
} courier_avatar;

/* Saves the avatars of the players STEAM_IDS (ID_COUNT of them, up to 100, none 0; 0 ids: the
 * player's own) at SIZE ("small", "medium" or "large": 32, 64 or 184 pixels square) as PNG files
 * in FOLDER, a folder that exists, into up to CAPACITY of AVATARS, one per id asked for, in
 * order; *COUNT is how many. Status 28 (a file not written) comes with the whole answer too.
 * Another SIZE, id or count: -1, and courier is not started. */
int courier_save_avatars(const courier_client* client, const char* folder, const char* size,
                         const unsigned long long* steam_ids, int id_count, courier_avatar* avatars,
                         int capacity, int* count);
courier_call* courier_start_save_avatars(const courier_client* client, const char* folder,
                                         const char* size, const unsigned long long* steam_ids,
                                         int id_count, courier_avatar* avatars, int capacity,
                                         int* count);

/* A session: one courier for the game's whole run (courier -session). Requests go to its
 * standard input, one line each, and its lines come back on its standard output. Nothing here
 * waits (but courier_session_close): the game calls courier_session_poll once a frame, which
 * hands each reply and each event to the game's callbacks. */
typedef struct courier_session courier_session;

/* A request's reply: STATUS is courier's status for it (-1 when courier ended before it
 * answered), DATA the lines its verb answered, each ending with '\n' ("" for none). */
typedef void (*courier_reply)(void* context, int status, const char* data);
/* An event, without its "event ": "stored 0", "achievement ACH_WIN 0 0", "overlay shown". */
typedef void (*courier_event)(void* context, const char* event);

/* Starts courier -session; ON_EVENT (or NULL) gets its events with CONTEXT. NULL if it could not
 * be started. On Linux it ignores SIGPIPE while that does what the system does by default (end
 * the game): a write to a courier that has ended then fails instead. */
courier_session* courier_session_start(const courier_client* client, courier_event on_event,
                                       void* context);
/* Sends REQUEST, a verb and its elements as on a command line ("-achv ACH_WIN", "-read - ACH_WIN
 * NumGames"), "store" or "end"; ON_REPLY gets its reply from a later courier_session_poll.
 * Returns 0, and ON_REPLY is never called, if courier has ended or closed its input, or 64
 * requests are waiting. */
int courier_session_send(courier_session* session, const char* request, courier_reply on_reply,
                         void* context);
/* Delivers what courier has written since the last call, without waiting. 1 while courier runs,
 * 0 once it has ended (every request not answered got -1). The callbacks must not call
 * courier_session_close. */
int courier_session_poll(courier_session* session);
/* The version in courier's "ready" line; NULL until then (and for good when it ended first: 3,
 * no platform library; 4, not initialised). */
const char* courier_session_version(const courier_session* session);
/* Closes courier's input (courier stores what is pending and ends), delivers what it still
 * writes, waits for it at most 30 seconds (then ends it), frees SESSION and returns courier's
 * exit status (-1 if unknown). */
int courier_session_close(courier_session* session);

#ifdef __cplusplus
}
#endif

#endif /* COURIER_CLIENT_H */
