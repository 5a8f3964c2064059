#include "tools/settings_patch.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "settings/settings_block.h"
#include "settings/settings_check.h"
#include "tools/secret_text.h"

namespace {

std::string Courier() {
  std::ifstream in(COURIER_EXE, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SettingsCheck, FollowsTheBuildsRules) {
  struct Row {
    const char* address;
    bool valid;
  };
  const Row addresses[] = {
      {"https://example.com/leaderboards", true},
      {"HTTP://example.com", true},
      {"https://example.com?q=\"x\"&r=\\y;z", true},
      {"https://e#frag", true},
      {"ftp://example.com/x", false},
      {"example.com/x", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.com/", false},
      {"https://example.com/\xe9", false},
      {"/leaderboards", false},
      {"", false},
  };
  for (const Row& row : addresses) {
    SCOPED_TRACE(row.address);
    EXPECT_EQ(IsValidOverlayPageAddress(row.address), row.valid);
  }
  EXPECT_TRUE(IsValidOverlayPageAddress("https://e/" + std::string(1013, 'a')));  // 1023
  EXPECT_FALSE(IsValidOverlayPageAddress("https://e/" + std::string(1014, 'a')));

  EXPECT_TRUE(IsValidScoreCheckSecret("dev-secret12"));
  EXPECT_TRUE(IsValidScoreCheckSecret("a\"b\\c'd$e;f#"));
  for (const std::string& secret :
       {std::string("short-secre"), std::string("long--secret1"), std::string("abcdefghij\xc3\xa9"),
        std::string("abcdefghijk\t"), std::string()}) {
    EXPECT_FALSE(IsValidScoreCheckSecret(secret)) << secret;
  }
  // A space inside is a character like any other, as the build takes it.
  EXPECT_TRUE(IsValidScoreCheckSecret("my secret 12"));

  // courier-configure names the exact fault, never the secret.
  const struct {
    std::string secret;
    std::string fault;
  } faults[] = {
      {"my secret 12", ""},
      {"abcde", "too short: 5 characters (12 needed)"},
      {"", "too short: 0 characters (12 needed)"},
      {"long--secret1", "too long: 13 characters (12 needed)"},
      {std::string(5000, 'a'), "too long: more than 4096 characters (12 needed)"},
      {"\xEF\xBB\xBFmy12charsec!",
       "it starts with a byte-order mark (save the file as plain text without one)"},
      {"my12charsec! ", "a blank (space or tab) at the end"},
      {"my12charsec ", "a blank (space or tab) at the end"},  // twelve, yet refused
      {"my12charsec\t", "a blank (space or tab) at the end"},
      {"my12chars\x01c!", "not printable ASCII at position 10"},
      {"my12chars\xc3\xa9", "not printable ASCII at position 10"},
  };
  for (const auto& row : faults) {
    SCOPED_TRACE(row.fault);
    const std::string fault = ScoreCheckSecretFault(row.secret);
    EXPECT_EQ(fault, row.fault);
    const std::string refusal = ScoreCheckSecretRefusal("--score-check-secret-file", fault);
    EXPECT_EQ(refusal.find('\n'), std::string::npos);
    if (row.secret.size() >= 5) {
      EXPECT_EQ(refusal.find(row.secret.substr(0, 5)), std::string::npos);
    }
  }

  // The time limit follows the build's rule (1 to 3600, digits only); the notice mode is on or off.
  const struct {
    const char* seconds;
    bool valid;
  } limits[] = {{"1", true},   {"60", true},   {"3600", true},  {"0", false}, {"3601", false},
                {"-1", false}, {"1.5", false}, {"abc", false},  {"", false},  {"060", false},
                {"+5", false}, {" 5", false},  {"99999", false}};
  for (const auto& row : limits) {
    EXPECT_EQ(IsValidResultTimeoutSeconds(row.seconds), row.valid) << row.seconds;
  }
  // The store confirmation and extras time limits: 0 to 3600, digits only.
  const struct {
    const char* seconds;
    bool valid;
  } waits[] = {{"0", true},    {"1", true},   {"3600", true}, {"3601", false},
               {"00", false},  {"01", false}, {"-1", false},  {"", false},
               {"1.5", false}, {" 3", false}, {"+3", false},  {"99999", false}};
  for (const auto& row : waits) {
    EXPECT_EQ(IsValidStoreConfirmationSeconds(row.seconds), row.valid) << row.seconds;
    EXPECT_EQ(IsValidExtrasTimeoutSeconds(row.seconds), row.valid) << row.seconds;
  }
  for (const char* mode : {"on", "off"}) {
    EXPECT_TRUE(IsValidNoticeMode(mode)) << mode;
  }
  for (const char* mode : {"ON", "Off", "yes", "", "of"}) {
    EXPECT_FALSE(IsValidNoticeMode(mode)) << mode;
  }
}

TEST(SecretText, TakesTheFirstLineWithoutItsEnding) {
  const struct {
    std::string bytes;
    std::string line;
  } rows[] = {
      {"my12charsec!\r\nsecond\n", "my12charsec!"},
      {"my12charsec!\n", "my12charsec!"},
      {"my12charsec!", "my12charsec!"},
      {"my secret 12\r", "my secret 12"},
      {"", ""},
      {std::string(10000, 'a'), std::string(kSecretLineLimit + 1, 'a')},
  };
  for (const auto& row : rows) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(row.bytes.data(), 1, row.bytes.size(), file);
    std::rewind(file);
    std::string line;
    EXPECT_TRUE(ReadSecretLine(file, &line));
    EXPECT_EQ(line, row.line);
    std::fclose(file);
  }
}

TEST(SettingsPatch, RewritesTheOneBlockAndNothingElse) {
  const std::string original = Courier();
  std::string image = original;
  SettingsChange change;
  change.overlayPageAddress = "https://mygame.example/scores";
  change.scoreCheckSecret = "my12charsec!";
  ASSERT_EQ(PatchSettings(image, change), PatchOutcome::kDone);
  ASSERT_EQ(image.size(), original.size());

  const std::size_t at = image.find(SettingsMarker());
  ASSERT_NE(at, std::string::npos);
  SettingsBlock block;
  std::memcpy(&block, image.data() + at, sizeof block);
  EXPECT_STREQ(block.overlayPageAddress, "https://mygame.example/scores");
  EXPECT_STREQ(block.scoreCheckSecret, "my12charsec!");
  // The rest of the address field is cleared, so no trace of a longer old value remains.
  EXPECT_EQ(std::string(block.overlayPageAddress + 29, sizeof block.overlayPageAddress - 29),
            std::string(sizeof block.overlayPageAddress - 29, '\0'));
  EXPECT_EQ(image.compare(0, at, original, 0, at), 0);
  EXPECT_EQ(image.compare(at + sizeof block, std::string::npos, original, at + sizeof block,
                          std::string::npos),
            0);

  // Only the secret: the address stays.
  std::string again = image;
  SettingsChange secretOnly;
  secretOnly.scoreCheckSecret = "another12sec";
  ASSERT_EQ(PatchSettings(again, secretOnly), PatchOutcome::kDone);
  std::memcpy(&block, again.data() + at, sizeof block);
  EXPECT_STREQ(block.overlayPageAddress, "https://mygame.example/scores");
  EXPECT_STREQ(block.scoreCheckSecret, "another12sec");

  // The time limits and the notice mode, read back as --show reads them.
  SettingsChange quiet;
  quiet.resultTimeoutSeconds = "5";
  quiet.noticeMode = "off";
  quiet.storeConfirmationSeconds = "3600";
  quiet.extrasTimeoutSeconds = "0";
  ASSERT_EQ(PatchSettings(again, quiet), PatchOutcome::kDone);
  HeldSettings held;
  ASSERT_EQ(ReadSettings(again, &held), PatchOutcome::kDone);
  EXPECT_EQ(held.layoutVersion, kSettingsLayoutVersion);
  EXPECT_EQ(held.overlayPageAddress, "https://mygame.example/scores");
  EXPECT_EQ(held.scoreCheckSecret, "another12sec");
  EXPECT_EQ(held.resultTimeoutSeconds, "5");
  EXPECT_EQ(held.noticeMode, "off");
  EXPECT_EQ(held.storeConfirmationSeconds, "3600");
  EXPECT_EQ(held.extrasTimeoutSeconds, "0");
  // The build's defaults for the limits set nowhere here.
  ASSERT_EQ(ReadSettings(original, &held), PatchOutcome::kDone);
  EXPECT_EQ(held.storeConfirmationSeconds, "5");
  EXPECT_EQ(held.extrasTimeoutSeconds, "3");
}

TEST(SettingsPatch, RefusesWhatIsNotAWholeCourierBuild) {
  const std::string courier = Courier();
  const std::size_t at = courier.find(SettingsMarker());
  ASSERT_NE(at, std::string::npos);
  std::string twoBlocks = courier;
  twoBlocks.replace(at + sizeof(SettingsBlock), SettingsMarker().size(), SettingsMarker());
  std::string noBlock = courier;
  noBlock[at] = 'C';
  std::string damaged = courier;
  std::memset(&damaged[at + kSettingsMarkerSize + kOverlayPageAddressCapacity], 'x', 13);
  const std::size_t timeoutAt =
      at + kSettingsMarkerSize + kOverlayPageAddressCapacity + kScoreCheckSecretLength + 1;
  std::string badTimeout = courier;
  badTimeout.replace(timeoutAt, 5, std::string("0\0\0\0\0", 5));
  std::string badMode = courier;
  badMode.replace(timeoutAt + kResultTimeoutCapacity, 4, std::string("yes\0", 4));
  std::string badExtras = courier;
  badExtras.replace(at + offsetof(SettingsBlock, extrasTimeoutSeconds), kExtrasTimeoutCapacity,
                    std::string("3601\0\0\0\0", kExtrasTimeoutCapacity));
  std::string unendedExtras = courier;
  unendedExtras.replace(at + offsetof(SettingsBlock, extrasTimeoutSeconds), kExtrasTimeoutCapacity,
                        std::string(kExtrasTimeoutCapacity, '1'));
  // Blocks of the first layout and of the one before this release's, as older couriers hold them.
  const std::size_t versionAt =
      at + std::strlen(kSettingsMarkerFirstHalf) + std::strlen(kSettingsMarkerVersionPrefix);
  std::string older = courier;
  older[versionAt] = '1';
  std::string previous = courier;
  previous[versionAt] = static_cast<char>('0' + kSettingsLayoutVersion - 1);

  struct Row {
    const char* name;
    std::string image;
    PatchOutcome outcome;
  };
  const Row rows[] = {
      {"a text file", "https://example.com\n", PatchOutcome::kNotACourierBuild},
      {"empty", "", PatchOutcome::kNotACourierBuild},
      {"a program without a block", noBlock, PatchOutcome::kNotACourierBuild},
      {"two blocks", twoBlocks, PatchOutcome::kNotACourierBuild},
      {"a damaged block", damaged, PatchOutcome::kNotACourierBuild},
      {"a time limit out of range", badTimeout, PatchOutcome::kNotACourierBuild},
      {"a notice mode neither on nor off", badMode, PatchOutcome::kNotACourierBuild},
      {"an extras time limit out of range", badExtras, PatchOutcome::kNotACourierBuild},
      {"an extras time limit without its NUL", unendedExtras, PatchOutcome::kNotACourierBuild},
      {"an older layout", older, PatchOutcome::kOtherLayout},
      {"the layout before this one", previous, PatchOutcome::kOtherLayout},
      {"cut in the middle", courier.substr(0, courier.size() / 2), PatchOutcome::kIncomplete},
      {"cut inside the block", courier.substr(0, at + 100), PatchOutcome::kIncomplete},
      {"one byte short", courier.substr(0, courier.size() - 1), PatchOutcome::kIncomplete},
      {"headers only", courier.substr(0, 64), PatchOutcome::kIncomplete},
  };
  SettingsChange change;
  change.overlayPageAddress = "https://mygame.example/scores";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string image = row.image;
    EXPECT_EQ(PatchSettings(image, change), row.outcome);
    EXPECT_EQ(image, row.image) << "a refused file is left unchanged";
    HeldSettings held;
    EXPECT_EQ(ReadSettings(row.image, &held), row.outcome);
  }
  HeldSettings held;
  ReadSettings(older, &held);
  EXPECT_EQ(held.layoutVersion, 1);
  ReadSettings(previous, &held);
  EXPECT_EQ(held.layoutVersion, kSettingsLayoutVersion - 1);
}

}  // namespace
