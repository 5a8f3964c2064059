// courier-configure as a game developer runs it, on copies of the built courier and courier-check:
// each mistake gets one line naming the option or file and the fault, changes nothing and never
// shows the secret; several programs change together; links, modes and stale files are handled.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "digest/md5_digest.h"
#include "settings/settings_block.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

const char kSecretTyped[] = "MyGame#2024!";

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A folder with fresh copies of courier and courier-check, and a few secret files.
class ConfigureFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = UniqueTempPath(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(COURIER_EXE, Path("courier"));
    fs::copy_file(COURIER_CHECK_EXE, Path("courier-check"));
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  ProcessResult Configure(const std::vector<std::string>& args) const {
    return RunProcess(COURIER_CONFIGURE_EXE, args, {});
  }

  // The names in the folder of temporary files, as courier-configure names its own (after the
  // program's name), sorted.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".courier-configure") != std::string::npos) {
        names.push_back(name);
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // The setting lines --show prints for name.
  std::string Shown(const std::string& name) const { return Configure({"--show", Path(name)}).out; }

  std::string dir_;
};

TEST_F(ConfigureFolder, EachMistakeGetsOneLineAndChangesNothing) {
  WriteFile(Path("short"), "abcde\n");
  WriteFile(Path("long"), "long--secret1\n");
  WriteFile(Path("bom"), "\xEF\xBB\xBFmy12charsec!\r\n");
  WriteFile(Path("blank"), "my12charsec! \n");
  WriteFile(Path("control"), "my12ch\x01rsec!\n");
  WriteFile(Path("good"), "my12charsec!\n");
  WriteFile(Path("text"), "https://example.com/scores\n");
  fs::create_directories(Path("folder"));
  // A courier whose block holds a secret that no build could have written.
  std::string malformed = ReadFile(Path("courier"));
  const std::string marker = std::string(kSettingsMarkerFirstHalf) + kSettingsMarkerVersionPrefix +
                             std::to_string(kSettingsLayoutVersion);
  const std::size_t at = malformed.find(marker);
  ASSERT_NE(at, std::string::npos);
  malformed.replace(at + kSettingsMarkerSize + kOverlayPageAddressCapacity, 12, "bad\x01secret12");
  WriteFile(Path("malformed"), malformed);
  const std::string courier = Path("courier");

  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
    bool usage;
  } rows[] = {
      {{"--notices", "off", Path("folder")}, 1, Path("folder") + ": a directory", false},
      {{"--notices", "off", Path("missing")}, 1, Path("missing") + ": no such file", false},
      {{"--notices", "off", Path("text")}, 1, Path("text") + ": not a courier build", false},
      {{"--notices", "off", Path("malformed")},
       1,
       Path("malformed") + ": not a courier build",
       false},
      {{"--show", Path("folder")}, 1, Path("folder") + ": a directory", false},
      {{"--score-check-secret-file", Path("folder"), courier},
       2,
       "--score-check-secret-file: a directory",
       false},
      {{"--score-check-secret-file", kSecretTyped, courier},
       2,
       "--score-check-secret-file: no such file",
       false},
      {{"--score-check-secret-file=" + Path("short"), courier},
       2,
       "--score-check-secret-file: too short: 5 characters",
       false},
      {{"--score-check-secret-file", Path("long"), courier},
       2,
       "--score-check-secret-file: too long: 13 characters",
       false},
      {{"--score-check-secret-file", Path("bom"), courier},
       2,
       "--score-check-secret-file: it starts with a byte-order mark",
       false},
      {{"--score-check-secret-file", Path("blank"), courier},
       2,
       "--score-check-secret-file: a blank (space or tab) at the end",
       false},
      {{"--score-check-secret-file", Path("control"), courier},
       2,
       "--score-check-secret-file: not printable ASCII at position 7",
       false},
      {{"--notices=maybe", courier}, 2, "--notices must be on or off", false},
      {{"--result-timeout-seconds", "0", courier}, 2, "--result-timeout-seconds must be", false},
      {{"--extras-timeout-seconds=3601", courier}, 2, "--extras-timeout-seconds must be", false},
      {{courier, "--extras-timeout-seconds"}, 2, "--extras-timeout-seconds needs a value", true},
      {{"--overlay-page-address=ftp://x/", courier}, 2, "--overlay-page-address must be", false},
      {{"--notices", "off", courier, "--output"}, 2, "--output needs a value", true},
      {{courier, "--notices"}, 2, "--notices needs a value", true},
      {{"--notices", "off", "--output", Path("new"), courier, Path("courier-check")},
       2,
       "--output takes one program",
       true},
      {{"--show", courier, courier}, 2, "--show takes one program and nothing else", true},
      {{"--show", "--notices", "off", courier},
       2,
       "--show takes one program and nothing else",
       true},
      {{std::string("--score-check-secret=") + kSecretTyped, courier},
       2,
       "unknown option --score-check-secret",
       true},
      {{"--notices", "off", courier, Path("./courier")},
       2,
       courier + " and " + Path("./courier") + " are the same file",
       false},
      // --output never replaces a file of the developer's that is not a courier build.
      {{"--notices", "off", "--output", Path("text"), courier},
       1,
       Path("text") +
           ": exists and is not a courier build; not overwritten (name a new file, or remove this "
           "one first)",
       false},
      {{"--notices", "off", "--output=" + Path("folder"), courier},
       1,
       Path("folder") + ": exists and is not a courier build",
       false},
      // All or none: the second program is refused, so the first is left as it was.
      {{"--score-check-secret-file", Path("good"), courier, Path("text")},
       1,
       Path("text") + ": not a courier build",
       false},
  };
  const std::string courierBefore = ReadFile(courier);
  const std::string checkBefore = ReadFile(Path("courier-check"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.says);
    const ProcessResult result = Configure(row.args);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("courier-configure: " + row.says, 0), 0u) << result.err;
    const std::size_t lineEnd = result.err.find('\n');
    EXPECT_EQ(row.usage, lineEnd + 1 < result.err.size()) << result.err;
    EXPECT_EQ(row.usage, result.err.find("usage: ") != std::string::npos);
    for (const char* secret : {kSecretTyped, "my12charsec", "long--secret", "abcde"}) {
      EXPECT_EQ(result.err.find(secret), std::string::npos) << "shows the secret: " << result.err;
    }
    EXPECT_EQ(ReadFile(courier), courierBefore);
    EXPECT_EQ(ReadFile(Path("courier-check")), checkBefore);
    EXPECT_FALSE(fs::exists(Path("new")));
  }
  EXPECT_EQ(Temporaries(), std::vector<std::string>());
  EXPECT_EQ(ReadFile(Path("text")), "https://example.com/scores\n");
}

// A Windows program of either kind (PE32, as the win32 package's, or PE32+) holding courier's
// settings block in its one section, with an Authenticode signature after it or none.
std::string PeProgram(const std::string& block, bool pe32Plus, bool signature) {
  const std::size_t pe = 0x40;
  const std::size_t optional = pe + 24;
  const std::size_t fixed = pe32Plus ? 112 : 96;  // the optional header before its directories
  const std::size_t optionalSize = fixed + std::size_t{16} * 8;
  const std::size_t section = optional + optionalSize;
  const std::size_t rawStart = 0x400;
  const std::size_t rawSize = (block.size() + 0x1FF) & ~std::size_t{0x1FF};
  std::string image(rawStart, '\0');
  const auto put = [&image](std::size_t at, std::size_t value, int size) {
    for (int i = 0; i < size; ++i) {
      image[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
  };
  image.replace(0, 2, "MZ");
  put(0x3C, pe, 4);
  image.replace(pe, 4, std::string("PE\0\0", 4));
  put(pe + 4, pe32Plus ? 0x8664 : 0x14C, 2);  // the machine
  put(pe + 6, 1, 2);                          // one section
  put(pe + 20, optionalSize, 2);
  put(optional, pe32Plus ? 0x20B : 0x10B, 2);
  put(optional + fixed - 4, 16, 4);  // sixteen data directories
  put(section + 16, rawSize, 4);
  put(section + 20, rawStart, 4);
  image += block;
  image.resize(rawStart + rawSize, '\0');
  if (signature) {  // the certificate table, the fifth directory: where and how long
    const std::size_t certificateTable = optional + fixed + std::size_t{4} * 8;
    put(certificateTable, image.size(), 4);
    put(certificateTable + 4, 8, 4);
    image.append(8, '\0');
  }
  return image;
}

TEST_F(ConfigureFolder, RefusesASignedWindowsProgramOfEitherArchitecture) {
  const std::string courier = ReadFile(Path("courier"));
  const std::size_t at =
      courier.find(std::string(kSettingsMarkerFirstHalf) + kSettingsMarkerVersionPrefix +
                   std::to_string(kSettingsLayoutVersion));
  ASSERT_NE(at, std::string::npos);
  const std::string block = courier.substr(at, sizeof(SettingsBlock));
  for (const bool pe32Plus : {false, true}) {
    for (const bool signature : {false, true}) {
      SCOPED_TRACE(std::string(pe32Plus ? "PE32+" : "PE32") + (signature ? ", signed" : ""));
      const std::string program = Path("courier.exe");
      const std::string image = PeProgram(block, pe32Plus, signature);
      WriteFile(program, image);
      const ProcessResult result = Configure({"--notices", "off", program});
      if (signature) {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "courier-configure: " + program +
                                  ": it carries an Authenticode signature, which a change would "
                                  "break; configure the unsigned program, then sign it\n");
        EXPECT_EQ(ReadFile(program), image);
      } else {
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(Shown("courier.exe").find("notices: off\n"), std::string::npos);
      }
    }
  }
}

TEST_F(ConfigureFolder, SetsSeveralProgramsAtOnceWithASecretHoldingASpace) {
  WriteFile(Path("secret"), "my secret 12\n");
  const ProcessResult result = Configure({"--score-check-secret-file", Path("secret"),
                                          "--notices=off", Path("courier"), Path("courier-check")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "courier-configure: " + Path("courier") +
                            ": score check secret set (not shown); notices off\n"
                            "courier-configure: " +
                            Path("courier-check") +
                            ": score check secret set (not shown); notices off\n");
  EXPECT_EQ(RunProcess(Path("courier-check"), {"7"}, {}).out, Md5Hex("7my secret 12") + "\n");
  EXPECT_NE(Shown("courier").find("notices: off\n"), std::string::npos);
  EXPECT_NE(Shown("courier-check").find("not the development default"), std::string::npos);
}

// Twelve characters whose last is a blank would fit the build's rule, but in a file it is almost
// surely a slip before the line ending: refused, whichever ending follows.
TEST_F(ConfigureFolder, RefusesASecretEndingWithABlankWhateverLineEndingFollows) {
  const std::string courierBefore = ReadFile(Path("courier"));
  for (const char* blank : {" ", "\t"}) {
    for (const char* ending : {"\n", "\r\n", ""}) {
      const std::string bytes = std::string("my12charsec") + blank + ending;
      SCOPED_TRACE(::testing::PrintToString(bytes));
      WriteFile(Path("secret"), bytes);
      const ProcessResult result =
          Configure({"--score-check-secret-file", Path("secret"), Path("courier")});
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.err.rfind(
                    "courier-configure: --score-check-secret-file: a blank (space or tab) at the "
                    "end;",
                    0),
                0u)
          << result.err;
      EXPECT_TRUE(ReadFile(Path("courier")) == courierBefore) << "courier was changed";
    }
  }
}

TEST_F(ConfigureFolder, FollowsALinkAndReplacesItsTarget) {
  fs::create_symlink("courier", Path("link"));
  const ProcessResult result = Configure({"--notices", "off", Path("link")});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::is_symlink(Path("link")));
  EXPECT_NE(Shown("courier").find("notices: off\n"), std::string::npos);
}

TEST_F(ConfigureFolder, KeepsTheModeAndLeavesNoStaleBytes) {
  const std::string courier = Path("courier");
  ASSERT_EQ(chmod(courier.c_str(), 0750), 0);
  const auto size = fs::file_size(courier);
  // Temporary files left by a run of an older release that was stopped, longer than the
  // program: never written into, and left alone.
  const std::string stale(size + 4096, 'x');
  for (const std::string& target : {Path("new"), courier}) {
    WriteFile(target + ".courier-configure.tmp", stale);
  }
  EXPECT_EQ(Configure({"--notices", "off", "--output", Path("new"), courier}).status, 0);
  EXPECT_EQ(Configure({"--result-timeout-seconds", "7", courier}).status, 0);
  for (const char* name : {"new", "courier"}) {
    SCOPED_TRACE(name);
    struct stat status {};
    ASSERT_EQ(stat(Path(name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0750u);
    EXPECT_EQ(fs::file_size(Path(name)), size);
    EXPECT_EQ(ReadFile(Path(name) + ".courier-configure.tmp"), stale);
  }
  EXPECT_EQ(Temporaries(), (std::vector<std::string>{"courier.courier-configure.tmp",
                                                     "new.courier-configure.tmp"}));
  EXPECT_NE(Shown("new").find("notices: off\n"), std::string::npos);
  EXPECT_NE(Shown("courier").find("result time limit: 7 s\n"), std::string::npos);

  // --output onto a courier build (here courier-check) replaces it, and it keeps its own mode.
  const std::string existing = Path("courier-check");
  ASSERT_EQ(chmod(existing.c_str(), 0700), 0);
  EXPECT_EQ(Configure({"--notices", "on", "--output", existing, courier}).status, 0);
  struct stat status {};
  ASSERT_EQ(stat(existing.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  EXPECT_NE(Shown("courier-check").find("result time limit: 7 s\nnotices: on\n"),
            std::string::npos);
}

// Whatever a path names, courier-configure neither waits on it nor reads it without end: a named
// pipe, a device or an oversized file as PROGRAM, --show's program, the secret file or --output
// is refused at once with one line, and nothing is changed.
TEST_F(ConfigureFolder, RefusesAtOnceWhatIsNoRegularFileOrTooLarge) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  {
    std::ofstream big(Path("big"), std::ios::binary);
    big.seekp((std::streamoff{64} << 20) + 1);
    big << 'x';
  }
  const std::string courier = Path("courier");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;  // the whole line
  } rows[] = {
      {{"--show", "/dev/zero"}, 1, "/dev/zero: a device"},
      {{"--notices", "off", "/dev/zero"}, 1, "/dev/zero: a device"},
      {{"--show", Path("fifo")}, 1, Path("fifo") + ": a named pipe (FIFO)"},
      {{"--notices", "off", Path("fifo")}, 1, Path("fifo") + ": a named pipe (FIFO)"},
      {{"--show", Path("big")}, 1, Path("big") + ": larger than 64 MiB"},
      {{"--score-check-secret-file", Path("fifo"), courier},
       2,
       "--score-check-secret-file: a named pipe (FIFO)"},
      {{"--score-check-secret-file", "/dev/zero", courier},
       2,
       "--score-check-secret-file: a device"},
      {{"--notices", "off", "--output", Path("fifo"), courier},
       1,
       Path("fifo") +
           ": exists and is not a courier build (a named pipe (FIFO)); not overwritten (name a "
           "new file, or remove this one first)"},
      {{"--notices", "off", "--output", "/dev/full", courier},
       1,
       "/dev/full: exists and is not a courier build (a device); not overwritten (name a new "
       "file, or remove this one first)"},
  };
  const std::string before = ReadFile(courier);
  ChildSetup limited;
  limited.timeLimitSeconds = 5;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.says);
    const ProcessResult result = RunProcess(COURIER_CONFIGURE_EXE, row.args, {}, limited);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "courier-configure: " + row.says + "\n");
    EXPECT_EQ(ReadFile(courier), before);
  }
  EXPECT_EQ(fs::status(Path("fifo")).type(), fs::file_type::fifo);
  EXPECT_EQ(Temporaries(), std::vector<std::string>());
}

// The temporary file is made new under a name of the run's own: a link or a named pipe planted
// where earlier releases put it is neither followed nor waited on, and stays as it was.
TEST_F(ConfigureFolder, FollowsNothingPlantedWhereTheTemporaryFileWas) {
  WriteFile(Path("victim"), "the developer's own file\n");
  fs::create_symlink("victim", Path("courier.courier-configure.tmp"));
  fs::create_symlink("elsewhere", Path("courier-check.courier-configure.tmp"));
  ASSERT_EQ(mkfifo(Path("new.courier-configure.tmp").c_str(), 0600), 0);
  ChildSetup limited;
  limited.timeLimitSeconds = 5;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--notices", "off", Path("courier"), Path("courier-check")},
        std::vector<std::string>{"--result-timeout-seconds", "7", "--output", Path("new"),
                                 Path("courier")}}) {
    const ProcessResult result = RunProcess(COURIER_CONFIGURE_EXE, args, {}, limited);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.status, 0) << result.err;
  }
  EXPECT_EQ(ReadFile(Path("victim")), "the developer's own file\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(Path("elsewhere"))));
  EXPECT_EQ(fs::read_symlink(Path("courier.courier-configure.tmp")), "victim");
  EXPECT_EQ(fs::read_symlink(Path("courier-check.courier-configure.tmp")), "elsewhere");
  EXPECT_EQ(fs::status(Path("new.courier-configure.tmp")).type(), fs::file_type::fifo);
  EXPECT_EQ(Temporaries(), (std::vector<std::string>{"courier-check.courier-configure.tmp",
                                                     "courier.courier-configure.tmp",
                                                     "new.courier-configure.tmp"}));
  for (const char* name : {"courier", "courier-check", "new"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fs::symlink_status(Path(name)).type(), fs::file_type::regular);
    EXPECT_NE(Shown(name).find("notices: off\n"), std::string::npos);
  }
  EXPECT_NE(Shown("new").find("result time limit: 7 s\n"), std::string::npos);
}

}  // namespace
