// -players: the count of players online, asked of the platform and written whole, or nothing
// written and status 32 when the count does not come. Each case runs a built courier on the
// simulated platform and compares the whole journal, the status and the answer file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/journal_lines.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

const char* const kInit = kInternalInitLine;
const char* const kStats = kStatsInterfaceLine;
const char kEarlier[] = "an earlier answer\n";

// The count asked for (call 1) and registered for.
const Lines kAsked = {kStats, "GetNumberOfCurrentPlayers -> 1",
                      "SteamAPI_RegisterCallResult 1107 1"};

Lines Delivered(const std::string& fields) {
  return kAsked + Lines{"deliver NumberOfCurrentPlayers_t 1 " + fields};
}

class Players : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(UniqueTempPath("courier_players"));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::copy_file(fs::path(COURIER_EXE).parent_path() / "libsteam_api.so",
                  folder_ / "libsteam_api.so");
    answer_ = (folder_ / "answer.txt").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A courier beside the platform that waits resultSeconds for a result, and no time for extras.
  std::string Courier(const std::string& resultSeconds) const {
    std::string program = (folder_ / ("courier-" + resultSeconds)).string();
    if (!fs::exists(program)) {
      EXPECT_EQ(RunProcess(COURIER_CONFIGURE_EXE,
                           {"--result-timeout-seconds", resultSeconds, "--extras-timeout-seconds",
                            "0", "--output", program, COURIER_EXE},
                           {})
                    .status,
                0);
    }
    return program;
  }

  // Runs -players with an earlier answer in answer.txt; *journal gets the journal's lines after
  // the initialiser's.
  ProcessResult Run(const std::string& out, Env env, Lines* journal,
                    const std::string& resultSeconds = "1") const {
    std::ofstream(answer_, std::ios::binary | std::ios::trunc) << kEarlier;
    const fs::path journalPath = folder_ / "journal.txt";
    fs::remove(journalPath);
    env.emplace_back("COURIER_SIM_JOURNAL", journalPath.string());
    ProcessResult result = RunProcess(Courier(resultSeconds), {"-players", out}, env);
    *journal = SplitLines(ReadFile(journalPath.string()));
    if (!journal->empty() && journal->front() == kInit) {
      journal->erase(journal->begin());
    }
    return result;
  }

  fs::path folder_;
  std::string answer_;
};

TEST_F(Players, WritesTheCountTheResultBringsAndStoresNothing) {
  const struct {
    const char* name;
    Env env;
    const char* resultSeconds;
    std::string answer;
  } cases[] = {
      {"the default: the player alone", {}, "1", "players 1\n"},
      {"none", {{"COURIER_SIM_PLAYERS_ONLINE", "0"}}, "1", "players 0\n"},
      {"the most a count holds",
       {{"COURIER_SIM_PLAYERS_ONLINE", "2147483647"}},
       "1",
       "players 2147483647\n"},
      // Half a second (50 pumps) is within a result time limit of 3 s, the extras limit being 0.
      {"a slow platform, the result time limit waited",
       {{"COURIER_SIM_PLAYERS_ONLINE", "12"}, {"COURIER_SIM_PUMPS", "50"}},
       "3",
       "players 12\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines journal;
    const ProcessResult result = Run(answer_, c.env, &journal, c.resultSeconds);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(answer_), c.answer);
    const std::string count = c.answer.substr(8, c.answer.size() - 9);
    EXPECT_EQ(journal, Delivered("success=true players=" + count + " ioFailure=false"))
        << "no StoreStats";
  }
  Lines journal;
  const ProcessResult out = Run("-", {{"COURIER_SIM_PLAYERS_ONLINE", "5"}}, &journal);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out, "players 5\n");
  EXPECT_EQ(ReadFile(answer_), kEarlier);
}

TEST_F(Players, EndsWithTheStatusOfWhatWentWrongAndWritesNothing) {
  const std::string nowhere = (folder_ / "none" / "answer.txt").string();
  const struct {
    const char* name;
    std::string out;
    Env env;
    Lines journal;
    int status;
  } cases[] = {
      {"no success",
       answer_,
       {{"COURIER_SIM_PLAYERS_COUNT", "fail"}},
       Delivered("success=false players=0 ioFailure=false"),
       32},
      {"an I/O failure",
       answer_,
       {{"COURIER_SIM_PLAYERS_COUNT", "ioerror"}},
       Delivered("success=true players=1 ioFailure=true"),
       32},
      {"no call",
       answer_,
       {{"COURIER_SIM_PLAYERS_COUNT", "nocall"}},
       {kStats, "GetNumberOfCurrentPlayers -> 0"},
       32},
      {"never answered within the limit",
       answer_,
       {{"COURIER_SIM_PLAYERS_COUNT", "never"}},
       kAsked + Lines{"SteamAPI_UnregisterCallResult 1107 1"},
       32},
      {"no interface", answer_, {{"COURIER_SIM_INTERFACES", "nostats"}}, {kStats}, 1},
      {"OUT's quote not closed", "\"" + answer_, {}, {}, 17},
      {"OUT in no folder", nowhere, {}, Delivered("success=true players=1 ioFailure=false"), 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines journal;
    const ProcessResult result = Run(c.out, c.env, &journal);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(ReadFile(answer_), kEarlier) << "left as it was";
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
