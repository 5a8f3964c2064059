/* A small game that calls courier through clients/c (courier_client.h), for the tests: they
 * compile a copy of the module's two files with it, as a game would add them. Its command line:
 *   c_game [COURIER_PATH] achv NAME                        starts courier, does not wait
 *   c_game [COURIER_PATH] statf NAME VALUE                 the same
 *   c_game [COURIER_PATH] score SCORE LEADERBOARD          prints the status and its ending
 *   c_game [COURIER_PATH] read [NAME...]                   the same, then NAME VALUE lines
 *   c_game [COURIER_PATH] read-in-frames [NAME...]         read, while the game's loop runs
 *   c_game [COURIER_PATH] batch [OPERATION...]             prints the status and its ending
 *   c_game [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]
 *   c_game [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force [DETAIL...]
 *   c_game [COURIER_PATH] clearachv NAME                   prints the status and its ending
 *   c_game [COURIER_PATH] overlay PAGE                     prints the status and its ending
 *   c_game [COURIER_PATH] achievements [NAME...]
 *   c_game [COURIER_PATH] icons FOLDER [NAME...]
 *   c_game [COURIER_PATH] avatars FOLDER SIZE [STEAM_ID...]
 *   c_game [COURIER_PATH] entries LEADERBOARD HOW users STEAM_ID...
 *   c_game [COURIER_PATH] players|resetstats               prints the status and its ending
 *   c_game [COURIER_PATH] globalstats DAYS NAME...
 *   c_game [COURIER_PATH] readuser STEAM_ID [NAME...]
 *   c_game [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE
 *   c_game [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE
 *   c_game daily                                           prints today's board's name
 *   c_game check SCORE_TEXT                                prints the check value
 * SCORE, FIRST, LAST and DETAIL must be text that an int holds: other text prints "refused: " and
 * why, and ends with status 2. read prints each value asked for as true or false (an
 * achievement), a number, unknown, or missing (not in the answer); read-in-frames prints the same
 * and the count of the frames its loop ran (a frame each 10 ms) on standard error. batch takes
 * each operation as one argument ("-stats NumGames 12"). entries prints the status and its
 * ending, then, on status 0, the board line, one line per entry (its details joined by commas,
 * or -, and its name as the hex digits of its UTF-8 bytes, or unknown), the player's rank (or
 * none) and the table; upload prints the status and its ending, then the platform's answer;
 * achievements prints the status and its ending, then one line per name: unknown, or its state,
 * unlock time, hidden or visible, the share with two decimals (or unknown), and the title and the
 * description as the hex digits of their UTF-8 bytes (- when empty); icons prints the status and
 * its ending, then one line per name: its icon file's path (UTF-8), or none, pending, unwritten
 * or unknown; avatars, entries ... users, players, globalstats and readuser print as the Python
 * module's command line does (a STEAM_ID or DAYS that the game cannot hold is refused as SCORE is;
 * what the module refuses itself ends as -1, not-started). session runs one session as a game's
 * loop would (a frame each 10 ms, no wait): unlocks ACHIEVEMENT, sets STATISTIC to VALUE, stores,
 * reads both back, shows the leaderboards and ends, printing "ready" (or "not ready"), each request
 * and its status and ending, the events that came before its reply, the values read (as read prints
 * them) and last "ended" and courier's exit status and its ending; session-closed unlocks and sets,
 * then closes courier's input without "end" and waits for courier to end. COURIER_PATH defaults to
 * courier.exe (courier on Linux) beside this program; on Windows COURIER_PATH and FOLDER are in the
 * ANSI code page. The environment variable COURIER_SCORE_CHECK_SECRET replaces the development
 * secret, so that the tests can match a courier built with another one, and COURIER_EXAMPLE_FRAMES
 * has a session print the count of its frames on standard error. */

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include "courier_client.h"

static courier_client client;

static const char* ending_name(int status) { return courier_status_name(status); }

/* One frame of the game: 10 ms of its drawing. */
static void frame(void) {
#ifdef _WIN32
  Sleep(10);
#else
  struct timespec drawing = {0, 10000000};
  nanosleep(&drawing, NULL);
#endif
}

static int is_verb(const char* word) {
  static const char* const verbs[] = {
      "achv",       "statf",       "score",     "read",           "read-in-frames", "batch",
      "entries",    "upload",      "clearachv", "overlay",        "achievements",   "icons",
      "daily",      "check",       "session",   "session-closed", "avatars",        "players",
      "resetstats", "globalstats", "readuser"};
  for (size_t i = 0; i < sizeof verbs / sizeof verbs[0]; ++i) {
    if (strcmp(word, verbs[i]) == 0) return 1;
  }
  return 0;
}

/* The events the session told since they were last printed, one line each. */
static char session_events[4096];

static void keep_event(void* context, const char* event) {
  size_t used = strlen(session_events);
  (void)context;
  snprintf(session_events + used, sizeof session_events - used, "event %s\n", event);
}

/* A request of the session's and its reply, once it has come (DATA: a copy, or NULL). */
typedef struct {
  int answered, status;
  char* data;
} session_step;

static void keep_reply(void* context, int status, const char* data) {
  session_step* step = (session_step*)context;
  step->answered = 1;
  step->status = status;
  step->data = (char*)malloc(strlen(data) + 1);
  if (step->data != NULL) strcpy(step->data, data);
}

/* Runs the game's frames (10 ms each, its drawing) while courier runs and *DONE is 0, at most
 * LIMIT of them; each delivers what courier has written. Returns 0 once courier has ended. */
static int session_frames(courier_session* session, const int* done, int limit, int* frames) {
  int running = 1;
  for (int count = 0; count < limit && running && !*done; ++count, ++*frames) {
    frame();
    running = courier_session_poll(session);
  }
  return running;
}

/* Sends REQUEST and prints it and its reply once it has come, then the events told meanwhile.
 * Returns the reply's status; DATA (unless NULL) gets its data lines, for the caller to free. */
static int show_request(courier_session* session, const char* request, char** data, int* frames) {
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

static int run_session(int whole, const char* achievement, const char* statistic, int value) {
  char request[512], *data = NULL;
  int frames = 0, done = 0, status;
  courier_session* session = courier_session_start(&client, keep_event, NULL);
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
    const char* names[2] = {achievement, statistic};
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

/* TEXT as the hex digits of its bytes, or - when it is empty. */
static void print_hex(const char* text) {
  if (*text == '\0') printf("-");
  for (; *text != '\0'; ++text) printf("%02x", (unsigned char)*text);
}

/* The arguments from FIRST on, each followed by SEPARATOR, in TEXT, the last separator dropped
 * when DROP_LAST; 0 if they do not fit. */
static int joined(char** argv, int first, int argc, char separator, int drop_last, char* text,
                  size_t size) {
  size_t used = 0;
  for (int i = first; i < argc; ++i) {
    size_t length = strlen(argv[i]);
    if (used + length + 2 > size) return 0;
    memcpy(text + used, argv[i], length);
    used += length;
    text[used++] = separator;
  }
  if (drop_last && used > 0) --used;
  text[used] = '\0';
  return 1;
}

/* TEXT as an int into *NUMBER, or 0 (after printing "refused: " and why) when an int cannot
 * hold it. */
static int integer(const char* text, int* number) {
  char* end;
  errno = 0;
  long value = strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX) {
    printf("refused: not a 32-bit integer: %s\n", text);
    return 0;
  }
  *number = (int)value;
  return 1;
}

/* TEXT as a player's id into *ID, or 0 (after printing "refused: " and why) when it is not the
 * decimal text of a 64-bit unsigned number. */
static int steam_id(const char* text, unsigned long long* id) {
  char* end;
  errno = 0;
  *id = strtoull(text, &end, 10);
  if (*text < '0' || *text > '9' || *end != '\0' || errno != 0) {
    printf("refused: not a player id: %s\n", text);
    return 0;
  }
  return 1;
}

/* The arguments from FIRST on as player ids in IDS (room for 101); 0 when one is refused. */
static int steam_ids(char** argv, int first, int argc, unsigned long long* ids) {
  for (int i = first; i < argc && i - first < 101; ++i) {
    if (!steam_id(argv[i], &ids[i - first])) return 0;
  }
  return 1;
}

/* Prints the status, its ending and the values of NAMES (as read prints them; TIMES: an
 * achievement as unlocked or locked and its unlock time, as readuser prints it). */
static int print_values(int status, char** names, int name_count, const courier_value* values,
                        int count, int times) {
  printf("%d %s\n", status, ending_name(status));
  for (int i = 0; i < (name_count > 0 ? name_count : count); ++i) {
    const courier_value* entry = name_count > 0 ? NULL : &values[i];
    const char* name = name_count > 0 ? names[i] : values[i].name;
    for (int j = 0; j < count && entry == NULL; ++j) {
      if (strcmp(values[j].name, name) == 0) entry = &values[j];
    }
    if (entry == NULL) {
      printf("%s missing\n", name);
    } else if (entry->kind == COURIER_ACHIEVEMENT && times) {
      printf("%s %s %lld\n", name, entry->unlocked ? "unlocked" : "locked", entry->unlock_time);
    } else if (entry->kind == COURIER_ACHIEVEMENT) {
      printf("%s %s\n", name, entry->unlocked ? "true" : "false");
    } else if (entry->kind == COURIER_INT) {
      printf("%s %d\n", name, entry->int_value);
    } else if (entry->kind == COURIER_FLOAT) {
      printf("%s %.9g\n", name, (double)entry->float_value);
    } else {
      printf("%s unknown\n", name);
    }
  }
  return status == 0 ? 0 : 1;
}

#ifdef _WIN32
/* TEXT in the ANSI code page (a command line's) as UTF-8 in UTF8; 0 if it does not fit. */
static int ansi_to_utf8(const char* text, char* utf8, int size) {
  wchar_t wide[MAX_PATH];
  return MultiByteToWideChar(CP_ACP, 0, text, -1, wide, MAX_PATH) != 0 &&
         WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, size, NULL, NULL) != 0;
}
#endif

int main(int argc, char** argv) {
  static char text[8192];
#ifdef _WIN32
  static char path[3 * MAX_PATH];
#endif
  static courier_value values[64];
  int first = 1, count = 0, status, numbers[66];
  const char* given = NULL;
  if (argc > 1 && !is_verb(argv[1])) {
    given = argv[1];
#ifdef _WIN32
    if (!ansi_to_utf8(argv[1], path, sizeof path)) return 2;
    given = path;
#endif
    first = 2;
  }
  if (!courier_init(&client, given, getenv("COURIER_SCORE_CHECK_SECRET"))) return 2;
  const char* verb = argc > first ? argv[first] : "";
  char** rest_argv = argv + first + 1;
  int rest = argc - first - 1;
  if ((strcmp(verb, "session") == 0 || strcmp(verb, "session-closed") == 0) && rest == 3) {
    if (!integer(argv[first + 3], &numbers[0])) return 2;
    return run_session(strcmp(verb, "session") == 0, argv[first + 1], argv[first + 2], numbers[0]);
  }
  if (strcmp(verb, "achv") == 0 && rest == 1) {
    /* Not waited for: courier goes on after the game has ended. */
    return courier_start_unlock_achievement(&client, argv[first + 1]) != NULL ? 0 : 1;
  }
  if (strcmp(verb, "statf") == 0 && rest == 2) {
    return courier_start_set_float_stat(&client, argv[first + 1], strtof(argv[first + 2], NULL))
               ? 0
               : 1;
  }
  if (strcmp(verb, "score") == 0 && rest == 2) {
    if (!integer(argv[first + 1], &numbers[0])) return 2;
    status = courier_submit_score(&client, numbers[0], argv[first + 2]);
    printf("%d %s\n", status, ending_name(status));
    return status == 0 ? 0 : 1;
  }
  if (strcmp(verb, "read") == 0 && joined(argv, first + 1, argc, ' ', 1, text, sizeof text)) {
    status = courier_read_back(&client, text, values, 64, &count);
    return print_values(status, rest_argv, rest, values, count, 0);
  }
  if (strcmp(verb, "read-in-frames") == 0 &&
      joined(argv, first + 1, argc, ' ', 1, text, sizeof text)) {
    /* The game's loop: a frame each 10 ms, and a look at courier's run in each. */
    int frames = 0;
    courier_call* call = courier_start_read_back(&client, text, values, 64, &count);
    while (!courier_call_poll(call)) {
      frame();
      ++frames;
    }
    status = courier_call_finish(call);
    fprintf(stderr, "read: %d frames\n", frames);
    return print_values(status, rest_argv, rest, values, count, 0);
  }
  if (strcmp(verb, "batch") == 0 && joined(argv, first + 1, argc, '\n', 0, text, sizeof text)) {
    status = courier_send_batch(&client, text);
    printf("%d %s\n", status, ending_name(status));
    return status == 0 ? 0 : 1;
  }
  static unsigned long long ids[101];
  int users = strcmp(verb, "entries") == 0 && rest >= 3 && strcmp(argv[first + 3], "users") == 0;
  if (strcmp(verb, "entries") == 0 && (rest == 3 || rest == 5 || users)) {
    static courier_entry entries[100];
    courier_board board;
    char line[256];
    numbers[0] = numbers[1] = 0;
    if (!users && rest == 5 &&
        (!integer(argv[first + 4], &numbers[0]) || !integer(argv[first + 5], &numbers[1]))) {
      return 2;
    }
    if (users && !steam_ids(argv, first + 4, argc, ids)) return 2;
    board.entries = entries;
    board.capacity = sizeof entries / sizeof entries[0];
    status = users ? courier_download_user_entries(&client, argv[first + 1], argv[first + 2], ids,
                                                   rest - 3, &board)
                   : courier_download_entries(&client, argv[first + 1], argv[first + 2],
                                              argv[first + 3], numbers[0], numbers[1], &board);
    printf("%d %s\n", status, ending_name(status));
    if (status != 0) return 1;
    printf("board %d %s %s\n", board.count, board.sort, board.display);
    for (int i = 0; i < board.downloaded; ++i) {
      const courier_entry* entry = &entries[i];
      printf("entry %d %d %llu %s ", entry->rank, entry->score, entry->steam_id,
             entry->me ? "me" : "other");
      for (int j = 0; j < entry->detail_count; ++j) printf(j ? ",%d" : "%d", entry->details[j]);
      printf("%s %s", entry->detail_count ? "" : "-", entry->name_known ? "name " : "unknown");
      for (const char* byte = entry->name; *byte != '\0'; ++byte) {
        printf("%02x", (unsigned char)*byte);
      }
      printf("\n");
    }
    if (courier_player_rank(&board) == 0) {
      printf("rank none\n");
    } else {
      printf("rank %d\n", courier_player_rank(&board));
    }
    for (int i = 0; i < board.downloaded; ++i) {
      courier_board_line(&entries[i], line, sizeof line);
      printf("%s\n", line);
    }
    return 0;
  }
  if (strcmp(verb, "upload") == 0 && rest >= 4 &&
      (strcmp(argv[first + 4], "best") == 0 || strcmp(argv[first + 4], "force") == 0)) {
    courier_upload result;
    /* 65 details are passed on: the module refuses them. */
    if (rest - 4 > 65 || !integer(argv[first + 1], &numbers[0])) return 2;
    for (int i = 0; i < rest - 4; ++i) {
      if (!integer(argv[first + 5 + i], &numbers[1 + i])) return 2;
    }
    status = courier_upload_score(&client, numbers[0], argv[first + 2],
                                  strcmp(argv[first + 4], "force") == 0, numbers + 1, rest - 4,
                                  argv[first + 3], &result);
    printf("%d %s\n", status, ending_name(status));
    if (status != 0) return 1;
    printf("upload %s %d %d %d\n", result.changed ? "changed" : "unchanged", result.score,
           result.rank, result.previous_rank);
    return 0;
  }
  if ((strcmp(verb, "clearachv") == 0 || strcmp(verb, "overlay") == 0) && rest == 1) {
    status = strcmp(verb, "clearachv") == 0 ? courier_clear_achievement(&client, argv[first + 1])
                                            : courier_open_overlay(&client, argv[first + 1]);
    printf("%d %s\n", status, ending_name(status));
    return status == 0 ? 0 : 1;
  }
  if (strcmp(verb, "achievements") == 0 &&
      joined(argv, first + 1, argc, ' ', 1, text, sizeof text)) {
    static courier_achievement achievements[64];
    status = courier_list_achievements(&client, text, achievements, 64, &count);
    printf("%d %s\n", status, ending_name(status));
    for (int i = 0; i < count; ++i) {
      const courier_achievement* found = &achievements[i];
      if (!found->known) {
        printf("%s unknown\n", found->name);
        continue;
      }
      printf("%s %s %lu %s ", found->name, found->unlocked ? "unlocked" : "locked",
             found->unlock_time, found->hidden ? "hidden" : "visible");
      if (found->percent_known) {
        printf("%.2f ", (double)found->percent);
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
      joined(argv, first + 2, argc, ' ', 1, text, sizeof text)) {
    static courier_icon icons[64];
    const char* folder = argv[first + 1];
#ifdef _WIN32
    if (!ansi_to_utf8(argv[first + 1], path, sizeof path)) return 2;
    folder = path;
#endif
    status = courier_save_icons(&client, folder, text, icons, 64, &count);
    printf("%d %s\n", status, ending_name(status));
    for (int i = 0; i < count; ++i) {
      printf("%s %s\n", icons[i].name,
             strcmp(icons[i].outcome, "file") == 0 ? icons[i].path : icons[i].outcome);
    }
    return status == 0 ? 0 : 1;
  }
  if (strcmp(verb, "avatars") == 0 && rest >= 2) {
    static courier_avatar avatars[101];
    if (!steam_ids(argv, first + 3, argc, ids)) return 2;
    const char* folder = argv[first + 1];
#ifdef _WIN32
    if (!ansi_to_utf8(argv[first + 1], path, sizeof path)) return 2;
    folder = path;
#endif
    status =
        courier_save_avatars(&client, folder, argv[first + 2], ids, rest - 2, avatars, 101, &count);
    printf("%d %s\n", status, ending_name(status));
    for (int i = 0; i < count; ++i) {
      printf("%llu %s\n", avatars[i].steam_id,
             strcmp(avatars[i].outcome, "file") == 0 ? avatars[i].path : avatars[i].outcome);
    }
    return status == 0 ? 0 : 1;
  }
  if (strcmp(verb, "players") == 0 && rest == 0) {
    status = courier_count_players(&client, &count);
    printf("%d %s\n", status, ending_name(status));
    if (status == 0) printf("players %d\n", count);
    return status == 0 ? 0 : 1;
  }
  if (strcmp(verb, "resetstats") == 0 && rest == 0) {
    status = courier_reset_stats(&client);
    printf("%d %s\n", status, ending_name(status));
    return status == 0 ? 0 : 1;
  }
  if (strcmp(verb, "globalstats") == 0 && rest >= 1 &&
      joined(argv, first + 2, argc, ' ', 1, text, sizeof text)) {
    static courier_global_stat stats[64];
    if (!integer(argv[first + 1], &numbers[0])) return 2;
    status = courier_read_global_stats(&client, numbers[0], text, stats, 64, &count);
    printf("%d %s\n", status, ending_name(status));
    for (int i = 0; i < count && status == 0; ++i) {
      const courier_global_stat* stat = &stats[i];
      if (stat->kind == COURIER_UNKNOWN) {
        printf("%s unknown\n", stat->name);
        continue;
      }
      if (stat->kind == COURIER_INT) {
        printf("%s int %lld ", stat->name, stat->total);
      } else {
        printf("%s float %.17g ", stat->name, stat->float_total);
      }
      for (int day = 0; day < stat->days; ++day) {
        if (stat->kind == COURIER_INT) {
          printf(day ? ",%lld" : "%lld", stat->history[day]);
        } else {
          printf(day ? ",%.17g" : "%.17g", stat->float_history[day]);
        }
      }
      printf("%s\n", stat->days ? "" : "-");
    }
    return status == 0 ? 0 : 1;
  }
  if (strcmp(verb, "readuser") == 0 && rest >= 1 &&
      joined(argv, first + 2, argc, ' ', 1, text, sizeof text)) {
    if (!steam_id(argv[first + 1], &ids[0])) return 2;
    status = courier_read_user(&client, ids[0], text, values, 64, &count);
    return print_values(status, rest_argv + 1, rest - 1, values, count, 1);
  }
  char check[33];
  if (strcmp(verb, "daily") == 0 && rest == 0) {
    courier_daily_board(check);
    printf("%s\n", check);
    return 0;
  }
  if (strcmp(verb, "check") == 0 && rest == 1) {
    courier_check_value(&client, argv[first + 1], check);
    printf("%s\n", check);
    return 0;
  }
  fprintf(stderr, "usage: c_game [COURIER_PATH] VERB ... (see the top of c_game.c)\n");
  return 2;
}
