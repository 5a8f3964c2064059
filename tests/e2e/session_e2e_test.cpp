// courier -session, run as a game runs it: a child with a pipe for each of its standard input and
// output, beside the simulated platform. Each case compares the lines courier writes and the
// platform's journal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "courier_version.h"
#include "tests/e2e/journal_lines.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kInit = kInternalInitLine;
const char* const kStats = kStatsInterfaceLine;
const Env kGame = {{"COURIER_SIM_ACHIEVEMENTS", "ACH_WIN=locked,ACH_TRAVEL=unlocked"},
                   {"COURIER_SIM_STATS", "Games=3"}};

// A courier session: its standard input and output are pipes of this test's.
class SessionChild {
 public:
  // Starts args[0] with the rest of args, every signal at its default action.
  SessionChild(const std::vector<std::string>& args, const Env& env) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
      throw std::runtime_error("cannot make pipes");
    }
    std::vector<std::string> envStrings = ChildEnvironment(env);
    std::vector<char*> envp = NullTerminated(&envStrings);
    std::vector<std::string> argStrings = args;
    std::vector<char*> argv = NullTerminated(&argStrings);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int spawned =
        posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(in[0]);
    close(out[1]);
    if (spawned != 0) {
      throw std::runtime_error("cannot start " + args[0]);
    }
    input_ = in[1];
    output_ = out[0];
    fcntl(input_, F_SETFD, FD_CLOEXEC);
    fcntl(output_, F_SETFD, FD_CLOEXEC);
  }
  SessionChild(const SessionChild&) = delete;
  SessionChild& operator=(const SessionChild&) = delete;
  ~SessionChild() {
    CloseInput();
    if (output_ >= 0) {
      close(output_);
    }
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = write(input_, bytes.data() + sent, bytes.size() - sent);
      if (n <= 0) {
        return;
      }
      sent += static_cast<std::size_t>(n);
    }
  }
  void CloseInput() {
    if (input_ >= 0) {
      close(input_);
      input_ = -1;
    }
  }
  void CloseOutput() {
    close(output_);
    output_ = -1;
  }

  // The lines courier has written until one equals last (or starts with it), or seconds pass.
  std::vector<std::string> LinesUntil(const std::string& last, int seconds = 10) {
    std::vector<std::string> lines;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      const std::size_t end = buffered_.find('\n');
      if (end != std::string::npos) {
        lines.push_back(buffered_.substr(0, end));
        buffered_.erase(0, end + 1);
        if (lines.back().rfind(last, 0) == 0) {
          return lines;
        }
        continue;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd ready{output_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        return lines;
      }
      char chunk[4096];
      const ssize_t n = read(output_, chunk, sizeof chunk);
      if (n <= 0) {
        return lines;
      }
      buffered_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // Waits at most seconds for courier to end: its exit status, or -1 (still running, or a signal).
  int Wait(int seconds, int* signal = nullptr) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (Clock::now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        waited_ = true;
        if (signal != nullptr) {
          *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
  }

  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool waited_ = false;
  std::string buffered_;
};

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(UniqueTempPath("courier_session"));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    journal_ = (folder_ / "journal.txt").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  Env With(Env env) const {
    env.emplace_back("COURIER_SIM_JOURNAL", journal_);
    return env;
  }
  Lines Journal() const { return SplitLines(ReadFile(journal_)); }

  fs::path folder_;
  std::string journal_;
};

// Whether the journal ends with a store the platform took and answered, after everything else
// the session asked (the events' bindings given back last).
bool EndsWithStore(const Lines& journal) {
  const Lines end = {"StoreStats", "SteamAPI_RegisterCallback 1102",
                     "deliver UserStatsStored_t result=1"};
  const auto store = std::search(journal.begin(), journal.end(), end.begin(), end.end());
  return store != journal.end() &&
         std::find(store, journal.end(), "SteamAPI_UnregisterCallback 1102") != journal.end() &&
         std::count(journal.begin(), journal.end(), "StoreStats") == 1 && journal.size() >= 2 &&
         Lines(journal.end() - 2, journal.end()) ==
             Lines{"SteamAPI_UnregisterCallback 331", "SteamAPI_UnregisterCallback 1103"};
}

// The session's bindings for the events, asked for first.
const Lines kEvents = {"SteamAPI_RegisterCallback 1103", "SteamAPI_RegisterCallback 331"};

const Lines kReceived = {kStats, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
                         "deliver UserStatsReceived_t result=1",
                         "SteamAPI_UnregisterCallback 1101"};

// Every kind of line, in one session, in order: verbs with their statuses and inline answers,
// the player's statistics asked for once, a board found once, stores only when asked, lines that
// are no requests answered and passed over.
TEST_F(Session, CarriesOutEachRequestInOrderAndStoresWhenAsked) {
  // Player 5 has an avatar, loaded at the next pump.
  SessionChild courier({COURIER_EXE, "-session"},
                       With(kGame + Env{{"COURIER_SIM_AVATARS", "5"},
                                        {"COURIER_SIM_AVATAR_LOAD", "later"},
                                        {"COURIER_SIM_NAMES", "5=Five"}}));
  EXPECT_EQ(courier.LinesUntil("ready"), Lines{"ready " COURIER_VERSION});
  const std::string avatars = folder_.string();
  const struct {
    std::string line;
    Lines replies;
  } requests[] = {
      {"1 -achv ACH_WIN", {"done 1 0"}},
      {"a.2 -read - ACH_WIN Games",
       {"data a.2 achievement ACH_WIN locked", "data a.2 int Games 3", "done a.2 0"}},
      {"3 -stats Games 7", {"done 3 0"}},
      {"4 -read - Games", {"data 4 int Games 3", "done 4 0"}},
      {"5 -achv ACH_NOPE", {"done 5 13"}},
      {"6 -statf Games x", {"done 6 15"}},
      {"7 -indicate ACH_WIN", {"done 7 2"}},
      {"8 store", {"event achievement ACH_WIN 0 0", "event stored 0", "done 8 0"}},
      {"9 -entries - B find global 1 1", {"done 9 0"}},
      {"10 -entries - B find global 1 1", {"done 10 0"}},
      {"10.q -entries - \"Feet Traveled\" find global 1 1", {"done 10.q 0"}},
      {"11 -nope", {"done 11 30"}},
      {"12 -session", {"done 12 30"}},
      {"@1 -achv ACH_WIN", {"done - 30"}},
      {"13 ", {"done 13 30"}},
      {std::string("14 -achv A\0B", 12), {"done 14 30"}},
      {"av -avatars - " + avatars + " medium 5 05",
       {"data av avatar 5 5-medium.png", "data av avatar 5 5-medium.png", "done av 0"}},
      {"av.2 -avatars - " + avatars + " huge 5", {"done av.2 23"}},
      {"15 -showleaderboards\r", {"done 15 0"}},
      {"16 end", {"event overlay shown", "event stored 0", "done 16 0"}},
  };
  for (const auto& request : requests) {
    SCOPED_TRACE(request.line);
    courier.Send(request.line + "\n");
    const Lines replies = courier.LinesUntil("done ");
    // An answer of -entries is the board's lines: only their done line is compared here.
    if (request.line.find("-entries") != std::string::npos) {
      ASSERT_FALSE(replies.empty());
      EXPECT_EQ(replies.back(), request.replies.back());
    } else {
      EXPECT_EQ(replies, request.replies);
    }
  }
  EXPECT_EQ(courier.Wait(5), 0);
  const Lines journal = Journal();
  const auto count = [&journal](const std::string& line) {
    return std::count(journal.begin(), journal.end(), line);
  };
  EXPECT_EQ(journal.front(), kInit);
  EXPECT_EQ(count("RequestCurrentStats"), 1);
  EXPECT_EQ(count("StoreStats"), 2);
  EXPECT_EQ(
      std::count_if(journal.begin(), journal.end(),
                    [](const std::string& line) { return line.rfind("FindLeaderboard", 0) == 0; }),
      2);
  EXPECT_EQ(count("FindLeaderboard \"B\" -> 1"), 1);
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                          [](const std::string& line) {
                            return line.rfind("FindLeaderboard \"Feet Traveled\" -> ", 0) == 0;
                          }),
            1)
      << "a quoted board is one name";
}

// -globalstats in a session: its answer as data lines, the player's statistics asked for once,
// the totals each time (they change as players play).
TEST_F(Session, AnswersTheTotalsOverAllPlayersAsDataLines) {
  const std::string game = (folder_ / "game.txt").string();
  std::ofstream(game) << "stat Games int global=42 history=5,4,3\n";
  SessionChild courier({COURIER_EXE, "-session"}, With({{"COURIER_SIM_GAME", game}}));
  EXPECT_EQ(courier.LinesUntil("ready"), Lines{"ready " COURIER_VERSION});
  courier.Send("g1 -globalstats - 2 Games Nope\n");
  EXPECT_EQ(courier.LinesUntil("done "),
            (Lines{"data g1 int Games 42", "data g1 history Games 2 5 4", "data g1 unknown Nope",
                   "done g1 0"}));
  courier.Send("g2 -globalstats - 61 Games\ng3 -globalstats - 0 Games\n");
  EXPECT_EQ(courier.LinesUntil("done "), Lines{"done g2 23"});
  EXPECT_EQ(courier.LinesUntil("done "), (Lines{"data g3 int Games 42", "done g3 0"}));
  courier.Send("g4 end\n");
  EXPECT_EQ(courier.Wait(5), 0);
  const Lines journal = Journal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "RequestCurrentStats"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "RequestGlobalStats 2 -> 1"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "RequestGlobalStats 0 -> 2"), 1);
}

// What the platform posts reaches the game as events, between requests and while one waits: an
// achievement stored (unlocked, or its progress shown), a store's answer, the overlay opened.
TEST_F(Session, TellsTheGameWhatThePlatformPosts) {
  SessionChild courier({COURIER_EXE, "-session"}, With(kGame));
  courier.LinesUntil("ready");
  courier.Send("1 -achv ACH_WIN\n2 -indicate ACH_TRAVEL 3 10\n");
  EXPECT_EQ(courier.LinesUntil("done 2"), (Lines{"done 1 0", "done 2 0"}));
  // The progress is posted at once: the next pump, between requests, brings it.
  EXPECT_EQ(courier.LinesUntil("event"), Lines{"event achievement ACH_TRAVEL 3 10"});
  courier.Send("3 store\n");
  EXPECT_EQ(courier.LinesUntil("done 3"),
            (Lines{"event achievement ACH_WIN 0 0", "event stored 0", "done 3 0"}));
  courier.Send("4 -overlay Achievements\n");
  EXPECT_EQ(courier.LinesUntil("event"), (Lines{"done 4 0", "event overlay shown"}));
  courier.Send("5 end\n");
  EXPECT_EQ(courier.LinesUntil("done 5"), Lines{"done 5 0"});
  EXPECT_EQ(courier.Wait(5), 0);
}

// The session ends with its game: at the end of its input and when the process that started it
// has gone, within a second, storing what is pending; at "end" with nothing pending, with no store.
TEST_F(Session, EndsWithItsGameAndStoresWhatIsPending) {
  {
    SCOPED_TRACE("the game closes its end of the pipe");
    SessionChild courier({COURIER_EXE, "-session"}, With(kGame));
    courier.LinesUntil("ready");
    courier.Send("1 -achv ACH_WIN\n");
    courier.LinesUntil("done 1");
    const Clock::time_point closed = Clock::now();
    courier.CloseInput();
    EXPECT_EQ(courier.LinesUntil("event stored"),
              (Lines{"event achievement ACH_WIN 0 0", "event stored 0"}));
    EXPECT_EQ(courier.Wait(5), 0);
    EXPECT_LT(Clock::now() - closed, std::chrono::seconds(1));
    const Lines journal = Journal();
    EXPECT_TRUE(EndsWithStore(journal)) << ::testing::PrintToString(journal);
  }
  {
    SCOPED_TRACE("the game is killed");
    fs::remove(journal_);
    // A shell stands for the game: courier is its child, and the shell is killed.
    SessionChild game({"/bin/sh", "-c", "exec 3<&0; \"$0\" -session <&3 3<&- & wait", COURIER_EXE},
                      With(kGame));
    game.LinesUntil("ready");
    game.Send("1 -stats Games 4\n");
    game.LinesUntil("done 1");
    const Clock::time_point killed = Clock::now();
    kill(game.Pid(), SIGKILL);
    // Its output ends when courier does (a process ended but not yet reaped by whoever takes
    // orphans still answers kill(pid, 0): its output tells sooner).
    EXPECT_EQ(game.LinesUntil("the end of the output"), Lines{"event stored 0"});
    EXPECT_LT(Clock::now() - killed, std::chrono::seconds(1));
    const Lines journal = Journal();
    EXPECT_TRUE(EndsWithStore(journal)) << ::testing::PrintToString(journal);
  }
  {
    SCOPED_TRACE("end with nothing pending");
    fs::remove(journal_);
    SessionChild courier({COURIER_EXE, "-session"}, With(kGame));
    courier.LinesUntil("ready");
    courier.Send("1 -read - ACH_WIN\n2 end\n");
    EXPECT_EQ(courier.LinesUntil("done 2"),
              (Lines{"data 1 achievement ACH_WIN locked", "done 1 0", "done 2 0"}));
    EXPECT_EQ(courier.Wait(5), 0);
    const Lines read = {"GetAchievement \"ACH_WIN\"", "GetStat \"ACH_WIN\"",
                        "GetStat \"ACH_WIN\" float"};
    const Lines ended = {"SteamAPI_UnregisterCallback 331", "SteamAPI_UnregisterCallback 1103"};
    EXPECT_EQ(Journal(), Lines{kInit} + kEvents + kReceived + read + ended);
  }
}

// The players online and the chosen players' entries come back as data lines; a reset that keeps
// the achievements is stored with the session's next store, as the other operations are.
TEST_F(Session, AnswersPlayersOnlineAndChosenEntriesInlineAndResetsWhenAsked) {
  const Env board = {{"COURIER_SIM_PLAYERS_ONLINE", "321"},
                     {"COURIER_SIM_ENTRIES", "76561197960265731:4:70,76561197960265740:9:20"},
                     {"COURIER_SIM_NAMES", "76561197960265731=Me"}};
  SessionChild courier({COURIER_EXE, "-session"}, With(kGame + board));
  courier.LinesUntil("ready");
  courier.Send("1 -players -\n2 -entries - B find users 76561197960265731\n");
  EXPECT_EQ(courier.LinesUntil("done 2"),
            (Lines{"data 1 players 321", "done 1 0", "data 2 board 2 descending numeric",
                   "data 2 entry 4 70 76561197960265731 me 0 name Me", "done 2 0"}));
  courier.Send("3 -resetstats\n4 -players \"\n5 end\n");
  EXPECT_EQ(courier.LinesUntil("done 5"),
            (Lines{"done 3 0", "done 4 17", "event stored 0", "done 5 0"}));
  EXPECT_EQ(courier.Wait(5), 0);
  const Lines journal = Journal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "ResetAllStats false"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "GetNumberOfCurrentPlayers -> 1"), 1)
      << "the second -players called nothing";
  EXPECT_TRUE(EndsWithStore(journal)) << ::testing::PrintToString(journal);
}

// Another player's statistics are asked for at each request, the player's own once; an id
// refused ends its request alone, and the session goes on.
TEST_F(Session, ReadsAnotherPlayerAfreshAtEachRequest) {
  SessionChild courier({COURIER_EXE, "-session"}, With(kGame));
  courier.LinesUntil("ready");
  courier.Send(
      "1 -readuser - 76561197960265740 ACH_TRAVEL Games\n2 -readuser - 0 Games\n"
      "3 -readuser - 76561197960265740 Games\n4 end\n");
  EXPECT_EQ(courier.LinesUntil("done 4"),
            (Lines{"data 1 achievement ACH_TRAVEL locked 0", "data 1 int Games 3", "done 1 0",
                   "done 2 23", "data 3 int Games 3", "done 3 0", "done 4 0"}));
  EXPECT_EQ(courier.Wait(5), 0);
  const auto requested = [](int call) {
    const std::string id = std::to_string(call);
    return Lines{
        "RequestUserStats 76561197960265740 -> " + id, "SteamAPI_RegisterCallResult 1101 " + id,
        "deliver UserStatsReceived_t " + id + " result=1 user=76561197960265740 ioFailure=false"};
  };
  const Lines games = {"GetUserAchievementAndUnlockTime 76561197960265740 \"Games\"",
                       "GetUserStat 76561197960265740 \"Games\""};
  const Lines ended = {"SteamAPI_UnregisterCallback 331", "SteamAPI_UnregisterCallback 1103"};
  const Lines travel = {"GetUserAchievementAndUnlockTime 76561197960265740 \"ACH_TRAVEL\"",
                        "GetUserStat 76561197960265740 \"ACH_TRAVEL\"",
                        "GetUserStat 76561197960265740 \"ACH_TRAVEL\" float"};
  EXPECT_EQ(Journal(), Lines{kInit} + kEvents + kReceived + requested(1) + travel + games +
                           Lines{kStats} + requested(2) + games + ended);
}

// What a careless game sends: a line without end is refused without being kept whole, and the
// session goes on; an output the game no longer reads ends the session with 17, never a signal.
TEST_F(Session, BadInputIsAnsweredAndBounded) {
  SessionChild courier({COURIER_EXE, "-session"}, With(kGame));
  courier.LinesUntil("ready");
  courier.Send("long " + std::string(300000, 'x') + "\n1 -achv ACH_WIN\n");
  EXPECT_EQ(courier.LinesUntil("done 1"), (Lines{"done long 30", "done 1 0"}));
  courier.CloseOutput();
  courier.Send("2 -achv ACH_WIN\n");
  int signal = 0;
  EXPECT_EQ(courier.Wait(5, &signal), 17);
  EXPECT_EQ(signal, 0);
}

}  // namespace
