// -avatars OUT FOLDER SIZE [STEAMID ...]: players' avatars saved as PNG files, run as a game runs
// it on the simulated platform. Each case compares the whole journal, the status, the answer and
// the pixels of every file, read back with a PNG reader of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/journal_lines.h"
#include "tests/e2e/png_pixels.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

// Every journal compared here starts with this line, even that of a run refused for a missing
// argument: the platform is initialised before the arguments are judged.
const char* const kInit = kInternalInitLine;
// Both interfaces are asked for before either is missed, so the journal holds this line and the
// next even when the first of them gives nothing.
const char kFriends[] = "GetISteamFriends 3 5 \"SteamFriends015\"";
const char kUtils[] = "GetISteamUtils 5 \"SteamUtils008\"";
// 304 is PersonaStateChange_t and 334 AvatarImageLoaded_t. They are unregistered in the reverse
// order, and the whole journal is compared, so another order fails the tests.
const Lines kBound = {"SteamAPI_RegisterCallback 304", "SteamAPI_RegisterCallback 334"};
const Lines kUnbound = {"SteamAPI_UnregisterCallback 334", "SteamAPI_UnregisterCallback 304"};
// The avatars' handles: the user at place p of COURIER_SIM_AVATARS, at size s (0 small, 1 medium,
// 2 large).
int Handle(int place, int size) { return 0x40000000 + 3 * place + size; }

// Ann (place 0) and Bob (1) have avatars, Bob's name learnt only at the second pump; Cid has none.
const char kAnn[] = "76561197960265740";
const char kBob[] = "76561197960265741";
const char kCid[] = "76561197960265742";
// "@2" puts Bob's name off to the second pump; a name without it is known from the start. Cid has
// a name but no place in the avatars' list, which gives him handle 0 and the answer "none".
const Env kPlayers = {{"COURIER_SIM_AVATARS", "76561197960265740,76561197960265741"},
                      {"COURIER_SIM_NAMES",
                       "76561197960265740=Ann,76561197960265741@2=Bob,"
                       "76561197960265742=Cid"}};

// The settings with one of them given another value.
Env With(Env env, const std::string& name, const std::string& value) {
  // The old entry goes first, so the environment holds the name once and the result does not hang
  // on which of two equal names would win.
  env.erase(
      std::remove_if(env.begin(), env.end(), [&name](const auto& s) { return s.first == name; }),
      env.end());
  env.emplace_back(name, value);
  return env;
}

// The simulated platform's avatar of the user at place, at a side of the size.
std::vector<unsigned char> SimulatedAvatar(int place, int size, int side) {
  // Pixels go row by row from the top, four bytes each: red is the column, green the row, blue
  // tells the user and the size, alpha is full. Swapped axes or channels, or another player's
  // picture, therefore show as different bytes. For Bob at medium, blue is 1 * 16 + 1 * 64 = 80;
  // for Ann at medium it is 64.
  std::vector<unsigned char> rgba;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      rgba.push_back(static_cast<unsigned char>(x % 256));
      rgba.push_back(static_cast<unsigned char>(y % 256));
      rgba.push_back(static_cast<unsigned char>((place * 16 + size * 64) % 256));
      rgba.push_back(255);
    }
  }
  return rgba;
}

// Gives each test a new folder tree and runs courier in it. The answer and the journal lie in
// root_, beside the avatars' folder and not in it, so Files() sees nothing but what was put among
// the avatars.
class Avatars : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(UniqueTempPath("courier_avatars"));
    // A tree left by a run that was stopped would otherwise add files to Files() or an old answer
    // to out_.
    fs::remove_all(root_);
    // The space in "My Game" is wanted: it makes FOLDER reach courier in two elements, which must
    // be joined again by their quotes.
    folder_ = root_ / "My Game" / "avatars";
    fs::create_directories(folder_);
    out_ = (root_ / "avatars.txt").string();
  }
  void TearDown() override { fs::remove_all(root_); }

  // env is taken by value, so the journal's path is added to a copy and the caller can use its
  // settings again. *journal is replaced by this run's lines, not added to.
  ProcessResult Run(const std::vector<std::string>& args, Env env, Lines* journal,
                    const std::string& program = COURIER_EXE) {
    const fs::path journalPath = root_ / "journal.txt";
    // Without this, a run that wrote no journal would be compared with the lines of the run before
    // it.
    fs::remove(journalPath);
    env.emplace_back("COURIER_SIM_JOURNAL", journalPath.string());
    ProcessResult result = RunProcess(program, args, env);
    *journal = SplitLines(ReadFile(journalPath.string()));
    return result;
  }

  // -avatars OUT FOLDER SIZE IDS..., OUT and FOLDER quoted over the elements a space makes.
  std::vector<std::string> Command(const std::string& out, const std::string& size,
                                   const Lines& ids) const {
    // A folder /tmp/x/My Game/avatars becomes the two elements "/tmp/x/My and Game/avatars", the
    // first with the opening quote and the second with the closing one.
    const std::string folder = folder_.string();
    const std::size_t space = folder.find(' ');
    std::vector<std::string> args = {"-avatars"};
    // OUT is quoted when it holds a space, as it does when it lies inside the avatars' folder;
    // otherwise it stays one bare element. "-" passes through unchanged.
    const std::size_t outSpace = out.find(' ');
    if (outSpace == std::string::npos) {
      args.push_back(out);
    } else {
      args.push_back("\"" + out.substr(0, outSpace));
      args.push_back(out.substr(outSpace + 1) + "\"");
    }
    args.insert(args.end(),
                {"\"" + folder.substr(0, space), folder.substr(space + 1) + "\"", size});
    args.insert(args.end(), ids.begin(), ids.end());
    return args;
  }

  // Lists folders as well as files, by name alone. A temporary file left behind by courier would
  // appear here too, which is how the tests notice one.
  Lines Files() const {
    Lines names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no set order; sorted, they can be compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  void ExpectAvatar(const std::string& file, const std::vector<unsigned char>& expected,
                    int side) const {
    SCOPED_TRACE(file);
    int width = 0;
    int height = 0;
    // The reader sets width and height from the file, so a picture of the wrong size fails by its
    // sides as well as by its pixels.
    const std::vector<unsigned char> pixels = PngPixels(folder_ / file, &width, &height);
    EXPECT_EQ(width, side);
    EXPECT_EQ(height, side);
    EXPECT_TRUE(pixels == expected) << "pixels differ";
  }

  fs::path root_;
  fs::path folder_;
  std::string out_;
};

// The journal of one avatar's reading: its size first, then its pixels into a buffer of four bytes
// each. A side of 64 gives 4 * 64 * 64 = 16384, a side of 184 gives 135424.
Lines Read(int handle, int side) {
  const std::string h = std::to_string(handle);
  const std::string s = std::to_string(side);
  return {"GetImageSize " + h + " -> " + s + " " + s,
          "GetImageRGBA " + h + " " + std::to_string(4 * side * side) + " -> true"};
}

TEST_F(Avatars, WaitsForTheNamesAndTheLoadsThenSavesEachAvatarOnce) {
  Env env = kPlayers;
  // With "later" the first request for an avatar answers -1 and the picture is announced
  // afterwards by AvatarImageLoaded_t, so the command has to ask a second time.
  env.emplace_back("COURIER_SIM_AVATAR_LOAD", "later");
  // The stream is a temporary: it is closed at the end of this statement, so the older file is
  // complete before courier starts.
  std::ofstream(folder_ / "76561197960265740-medium.png") << "an older avatar";
  Lines journal;
  // Bob given with leading zeros and twice; Cid has no avatar.
  const ProcessResult result =
      Run(Command(out_, "medium", {kAnn, std::string("000") + kBob, kCid, kBob}), env, &journal);
  // The rest reads what this run wrote, so there is no point in going on after a failure.
  ASSERT_EQ(result.status, 0) << result.err;
  // One line for each id given, in the order given, with the repeat answered again. "000" and
  // Bob's 17 digits make 20, the longest id taken, and the answer shows it without the zeros.
  EXPECT_EQ(ReadFile(out_),
            "avatar 76561197960265740 76561197960265740-medium.png\n"
            "avatar 76561197960265741 76561197960265741-medium.png\n"
            "avatar 76561197960265742 none\n"
            "avatar 76561197960265741 76561197960265741-medium.png\n");
  EXPECT_EQ(Files(), (Lines{"76561197960265740-medium.png", "76561197960265741-medium.png"}))
      << "the older file replaced, no part left behind";
  ExpectAvatar("76561197960265740-medium.png", SimulatedAvatar(0, 1, 64), 64);
  ExpectAvatar("76561197960265741-medium.png", SimulatedAvatar(1, 1, 64), 64);
  // Ann's medium handle is 0x40000000 + 3 * 0 + 1, Bob's 0x40000000 + 3 * 1 + 1; the journal has
  // them in decimal.
  const std::string ann = std::to_string(Handle(0, 1));
  const std::string bob = std::to_string(Handle(1, 1));
  // RequestUserInformation answers true when the name is still to come, so just Bob's is waited
  // for before the avatars are asked. -1 means loading and 0 no avatar: Ann and Bob are asked
  // again after their pictures arrive, Cid is not. The callbacks are unregistered before the
  // pixels are read.
  EXPECT_EQ(journal, (Lines{kInit, kFriends, kUtils} + kBound +
                      Lines{"RequestUserInformation 76561197960265740 false -> false",
                            "RequestUserInformation 76561197960265741 false -> true",
                            "RequestUserInformation 76561197960265742 false -> false",
                            "deliver PersonaStateChange_t 76561197960265741",
                            "GetMediumFriendAvatar 76561197960265740 -> -1",
                            "GetMediumFriendAvatar 76561197960265741 -> -1",
                            "GetMediumFriendAvatar 76561197960265742 -> 0",
                            "deliver AvatarImageLoaded_t 76561197960265740 image=" + ann + " 64x64",
                            "deliver AvatarImageLoaded_t 76561197960265741 image=" + bob + " 64x64",
                            "GetMediumFriendAvatar 76561197960265740 -> " + ann,
                            "GetMediumFriendAvatar 76561197960265741 -> " + bob} +
                      kUnbound + Read(Handle(0, 1), 64) + Read(Handle(1, 1), 64)))
      << "the platform asked once per player; nothing stored";

  // Without an id, the player's own, at once; "-" is standard output. Each size its own call.
  for (const auto& [size, call, index, side] :
       {std::tuple<const char*, const char*, int, int>{"small", "GetSmallFriendAvatar", 0, 32},
        {"large", "GetLargeFriendAvatar", 2, 184}}) {
    SCOPED_TRACE(size);
    // The names are replaced as a whole, so Bob's is known from the start and no
    // PersonaStateChange_t is waited for. Without COURIER_SIM_AVATAR_LOAD the first call gives the
    // handle.
    const Env own = With(With(kPlayers, "COURIER_SIM_PLAYER", kBob), "COURIER_SIM_NAMES",
                         "76561197960265741=Bob");
    const ProcessResult mine = Run(Command("-", size, {}), own, &journal);
    EXPECT_EQ(mine.status, 0) << mine.err;
    const std::string file = std::string(kBob) + "-" + size + ".png";
    // With "-" the answer comes on standard output and nothing else may be mixed into it.
    EXPECT_EQ(mine.out, "avatar 76561197960265741 " + file + "\n");
    ExpectAvatar(file, SimulatedAvatar(1, index, side), side);
    const std::string handle = std::to_string(Handle(1, index));
    // The user interface is asked for just when no id is given, after the other two and before the
    // callbacks are registered.
    EXPECT_EQ(journal,
              (Lines{kInit, kFriends, kUtils, "GetISteamUser 3 5 \"SteamUser019\"", "GetSteamID"} +
               kBound +
               Lines{"RequestUserInformation 76561197960265741 false -> false",
                     std::string(call) + " 76561197960265741 -> " + handle} +
               kUnbound + Read(Handle(1, index), side)));
  }
}

TEST_F(Avatars, EndsAsItsStatusesSayBeforeAskingAnything) {
  std::ofstream(root_ / "a file") << "not a folder";
  // Here the quoted folder is a single element with the space inside it, the other form in which
  // courier takes a quoted path.
  const std::string folder = "\"" + folder_.string() + "\"";
  const std::string file = (root_ / "a file").string();
  // One id over the limit of 100. They are all the same player, so the limit counts the ids given
  // and not the different players.
  Lines many(101, kAnn);
  // The status tells which argument was refused: 2 one is missing, 17 OUT, 27 FOLDER, 23 SIZE or
  // an id, and 1 a missing interface. The row with both a missing folder and the size "huge" ends
  // with 27, so FOLDER is judged before SIZE.
  const struct {
    const char* name;
    std::vector<std::string> args;
    Env env;
    Lines journal;  // after the initialiser
    int status;
  } cases[] = {
      {"no OUT", {"-avatars"}, {}, {}, 2},
      {"no FOLDER", {"-avatars", out_}, {}, {}, 2},
      {"no SIZE", {"-avatars", out_, folder}, {}, {}, 2},
      {"OUT's quote not closed", {"-avatars", "\"" + out_, folder, "small"}, {}, {}, 17},
      {"FOLDER missing, SIZE wrong too",
       {"-avatars", out_, (root_ / "none").string(), "huge"},
       {},
       {},
       27},
      {"FOLDER a file", {"-avatars", out_, "\"" + file + "\"", "small"}, {}, {}, 27},
      {"FOLDER's quote not closed",
       {"-avatars", out_, "\"" + folder_.string(), "small"},
       {},
       {},
       27},
      {"SIZE in capitals", {"-avatars", out_, folder, "Small", kAnn}, {}, {}, 23},
      {"id 0", {"-avatars", out_, folder, "small", "0"}, {}, {}, 23},
      {"id with a sign", {"-avatars", out_, folder, "small", "+5"}, {}, {}, 23},
      {"id over 64 bits", {"-avatars", out_, folder, "small", "18446744073709551616"}, {}, {}, 23},
      {"id of 21 digits", {"-avatars", out_, folder, "small", "000000000000000000001"}, {}, {}, 23},
      {"101 ids", Lines{"-avatars", out_, folder, "small"} + many, {}, {}, 23},
      {"no friends interface",
       {"-avatars", out_, folder, "small", kAnn},
       {{"COURIER_SIM_INTERFACES", "nofriends"}},
       {kFriends, kUtils},
       1},
      {"no utilities interface",
       {"-avatars", out_, folder, "small", kAnn},
       {{"COURIER_SIM_INTERFACES", "noutils"}},
       {kFriends, kUtils},
       1},
      {"no user interface, no id",
       {"-avatars", out_, folder, "small"},
       {{"COURIER_SIM_INTERFACES", "nouser"}},
       {kFriends, kUtils, "GetISteamUser 3 5 \"SteamUser019\""},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(out_);
    Lines journal;
    // The row's settings are added to the players', so names and avatars are there and just the
    // thing under test is missing.
    const ProcessResult result = Run(c.args, kPlayers + c.env, &journal);
    EXPECT_EQ(result.status, c.status) << result.err;
    // A refused argument leaves nothing after the initialiser; a missing interface leaves the
    // requests for interfaces and no registered callback.
    EXPECT_EQ(journal, Lines{kInit} + c.journal);
    EXPECT_FALSE(fs::exists(out_));
    EXPECT_TRUE(Files().empty());
    if (c.status == 23) {
      EXPECT_NE(result.err.find("courier: -avatars: element "), std::string::npos) << result.err;
    }
  }
  // The largest id and 100 ids are taken; the one refused is named.
  Lines journal;
  // The first id is 2 to the power 64 less 1, the largest that fits in 64 bits, and with the 99
  // that follow it makes exactly 100.
  ProcessResult result =
      Run(Lines{"-avatars", "-", folder, "small", "18446744073709551615"} + Lines(99, kCid),
          With(kPlayers, "COURIER_SIM_NAMES", "18446744073709551615=Max,76561197960265742=Cid"),
          &journal);
  EXPECT_EQ(result.status, 0) << result.err;
  // Position 0 means that the output begins with these two lines; the remaining lines for Cid are
  // not compared.
  EXPECT_EQ(result.out.find("avatar 18446744073709551615 none\navatar 76561197960265742 none\n"),
            0u);
  result = Run({"-avatars", "-", folder, "small", kAnn, "12x"}, kPlayers, &journal);
  EXPECT_EQ(result.err,
            "courier: -avatars: element 6 (\"12x\"): not a player's id (1 to 20 "
            "digits, 1 to 18446744073709551615)\n");
}

TEST_F(Avatars, SaysWhichDidNotComeInTimeOrCouldNotBeWritten) {
  // A folder where Ann's file would go: the file cannot take its place.
  fs::create_directory(folder_ / "76561197960265740-large.png");
  Lines journal;
  ProcessResult result = Run(Command(out_, "large", {kAnn, kBob}), kPlayers, &journal);
  // One avatar that cannot be written gives 28 for the run, yet Bob's, which comes after it, is
  // still saved and named in the answer.
  EXPECT_EQ(result.status, 28) << result.err;
  EXPECT_EQ(ReadFile(out_),
            "avatar 76561197960265740 unwritten\n"
            "avatar 76561197960265741 76561197960265741-large.png\n");
  // The first name is the folder made above, still in its place; no temporary file of the failed
  // write stays beside it.
  EXPECT_EQ(Files(), (Lines{"76561197960265740-large.png", "76561197960265741-large.png"}));

  // The answer not written wins: the avatars are saved all the same.
  result = Run(Command((root_ / "none" / "a.txt").string(), "large", {kBob}), kPlayers, &journal);
  EXPECT_EQ(result.status, 17);
  // An answer that would take an avatar's place: nothing asked, nothing written.
  result = Run(Command((folder_ / "76561197960265741-small.png").string(), "small", {kBob}),
               kPlayers, &journal);
  EXPECT_EQ(result.status, 17);
  // The clash is found once the interfaces are there but before any callback is registered or
  // player asked. The name is the one Bob's small avatar would get, his id and the size.
  EXPECT_EQ(journal, (Lines{kInit, kFriends, kUtils}));

  // Names and avatars that never come: one wait, the extras time limit, for both.
  fs::remove_all(folder_);
  // Starts from an empty folder again, since Ann's blocking folder and Bob's large picture would
  // make the check for no files fail.
  fs::create_directory(folder_);
  // Ann's name is put off to the thousandth pump, and Bob and Cid, left out of the list, have none
  // to give.
  const Env env = With(With(kPlayers, "COURIER_SIM_AVATAR_LOAD", "never"), "COURIER_SIM_NAMES",
                       "76561197960265740@1000=Ann");
  result = Run(Command(out_, "small", {kAnn, kBob, kCid}), env, &journal,
               OneSecondCourier(root_.string()));
  // A picture that did not come in time is an answer, "pending", and not a failure.
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(out_),
            "avatar 76561197960265740 pending\navatar 76561197960265741 pending\n"
            "avatar 76561197960265742 none\n");
  EXPECT_TRUE(Files().empty());
  // After the wait for names runs out, each avatar is still asked for once, so Cid is known to
  // have none. Nothing is delivered and nobody is asked twice, and the callbacks are unregistered
  // all the same.
  EXPECT_EQ(journal, (Lines{kInit, kFriends, kUtils} + kBound +
                      Lines{"RequestUserInformation 76561197960265740 false -> true",
                            "RequestUserInformation 76561197960265741 false -> true",
                            "RequestUserInformation 76561197960265742 false -> true",
                            "GetSmallFriendAvatar 76561197960265740 -> -1",
                            "GetSmallFriendAvatar 76561197960265741 -> -1",
                            "GetSmallFriendAvatar 76561197960265742 -> 0"} +
                      kUnbound));
}

// A game file's avatar= picture, served at each size scaled by the nearest pixel.
TEST_F(Avatars, ServesTheGameFilesPicturesScaledToEachSize) {
  const fs::path picture = fs::path(COURIER_EXAMPLE_GAME_DIR) / "icons" / "win.png";
  const fs::path game = root_ / "game.txt";
  // Both lines are written and the file closed within this statement. Bob is given no avatar=, so
  // his answer is "none".
  std::ofstream(game) << "player 76561197960265740 Ann avatar=" << picture.string() << "\n"
                      << "friend 76561197960265741 Bob\n";
  int width = 0;
  int height = 0;
  const std::vector<unsigned char> source = PngPixels(picture, &width, &height);
  // The scaling below indexes into these pixels; with an empty vector it would read outside it.
  ASSERT_FALSE(source.empty());
  Lines journal;
  const ProcessResult result =
      Run(Command(out_, "large", {kAnn, kBob}), {{"COURIER_SIM_GAME", game.string()}}, &journal);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(
      ReadFile(out_),
      "avatar 76561197960265740 76561197960265740-large.png\navatar 76561197960265741 none\n");
  std::vector<unsigned char> scaled;
  for (int y = 0; y < 184; ++y) {
    for (int x = 0; x < 184; ++x) {
      // The source row and column are each rounded down before the row is multiplied by the width;
      // multiplying first would land in the middle of other rows. For a picture of 64 by 64, y =
      // 100 gives row 34 and x = 183 gives column 63, so pixel 34 * 64 + 63 = 2239 and byte 8956.
      const std::ptrdiff_t from =
          4 * static_cast<std::ptrdiff_t>(y * height / 184 * width + x * width / 184);
      scaled.insert(scaled.end(), source.begin() + from, source.begin() + from + 4);
    }
  }
  ExpectAvatar("76561197960265740-large.png", scaled, 184);
}

}  // namespace
