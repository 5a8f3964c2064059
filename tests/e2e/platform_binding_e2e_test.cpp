// courier binds to whatever library sits beside it: none, one lacking an entry point, or one of
// either family of the platform's releases. courier-doctor says what it found.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own holding a copy of a program and nothing else.
std::string AloneInAFolder(const std::string& program) {
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("courier_alone_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path copy = folder / fs::path(program).filename();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  return copy.string();
}

TEST(PlatformBinding, WithoutAUsableLibraryCourierDoesNothingAndEndsWithStatus3) {
  struct Row {
    const char* name;
    std::string program;
  };
  const Row rows[] = {
      {"no library beside courier", AloneInAFolder(COURIER_EXE)},
      {"a library lacking entry points", COURIER_INCOMPLETE_EXE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string journal = UniqueTempPath("courier_binding_journal");
    std::remove(journal.c_str());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-achv", "X"}, std::vector<std::string>{"-showleaderboards"},
          std::vector<std::string>{}}) {
      const ProcessResult result =
          RunProcess(row.program, args, {{"COURIER_SIM_JOURNAL", journal}});
      EXPECT_EQ(result.status, 3);
      EXPECT_EQ(result.out + result.err, "");
    }
    EXPECT_EQ(ReadFile(journal), "") << "nothing of the library was called";
  }
}

TEST(CourierDoctor, SaysWhatItFoundAndWhetherCourierCanWork) {
  struct Row {
    const char* name;
    std::string program;
    std::vector<std::pair<std::string, std::string>> env;
    int status;
    std::vector<std::string> said;
  };
  const std::string doctorClassic = std::string(COURIER_CLASSIC_DIR) + "/courier-doctor";
  const Row rows[] = {
      {"internal family",
       COURIER_DOCTOR_EXE,
       {},
       0,
       {"SteamInternal_SteamAPI_Init    found", "initialisation: succeeded",
        "STEAMUSERSTATS_INTERFACE_VERSION011  served",
        "SteamFriends015                      served", "courier can work here."}},
      {"classic family",
       doctorClassic,
       {},
       0,
       {"SteamAPI_Init                  found", "initialiser: SteamAPI_Init",
        "courier can work here."}},
      {"initialisation fails, with the library's words",
       COURIER_DOCTOR_EXE,
       {{"COURIER_SIM_INIT", "fail"}},
       1,
       {"initialisation: failed: The simulated platform was told to fail"}},
      {"an interface not served",
       COURIER_DOCTOR_EXE,
       {{"COURIER_SIM_INTERFACES", "nofriends"}},
       1,
       {"SteamFriends015                      not served"}},
      {"no library", AloneInAFolder(COURIER_DOCTOR_EXE), {}, 3, {"not loaded: "}},
      {"entry points missing",
       std::string(COURIER_INCOMPLETE_DIR) + "/courier-doctor",
       {},
       3,
       {"SteamClient                    not exported (needed)", "lacks an entry point it needs"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ProcessResult result = RunProcess(row.program, {}, row.env);
    EXPECT_EQ(result.status, row.status) << result.out;
    for (const std::string& words : row.said) {
      EXPECT_NE(result.out.find(words), std::string::npos) << "missing: " << words << "\n"
                                                           << result.out;
    }
  }
}

}  // namespace
