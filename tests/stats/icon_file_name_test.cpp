#include "stats/icon_file_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::string FileOf(const std::string& name) { return IconFileNames({name})[0]; }

std::string Folded(std::string text) {
  for (char& c : text) {
    c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  return text;
}

TEST(IconFileNames, KeepLettersDigitsAndUnderscoresAndWriteEveryOtherByteInHexadecimal) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"ACH_WIN_ONE_GAME", "ACH_WIN_ONE_GAME.png"},
      {"ach_first_win_2", "ach_first_win_2.png"},
      {"../../x", "-2E-2E-2F-2E-2E-2Fx.png"},
      {"a\\b:c d", "a-5Cb-3Ac-20d.png"},
      {"a-2E", "a-2D2E.png"},
      {"\xC3\xA9t\xC3\xA9", "-C3-A9t-C3-A9.png"},
      {"", ".png"},
      {"CON", "CO-4E.png"},
      {"nul", "nu-6C.png"},
      {"Com7", "Com-37.png"},
      {"LPT1", "LPT-31.png"},
      {"CONSOLE", "CONSOLE.png"},
      {"COM0", "COM0.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileOf(c.name), c.file);
  }
}

TEST(IconFileNames, KeepNamesThatDifferOnlyInCaseApartWhereCaseIsNotTold) {
  const std::vector<std::string> names = {"ACH_a", "ACH_A", "ach_a", "OTHER", "ACH_a"};
  const std::vector<std::string> files = IconFileNames(names);
  EXPECT_EQ(files[0], "-41-43-48_a.png");
  EXPECT_EQ(files[1], "-41-43-48_-41.png");
  EXPECT_EQ(files[2], "ach_a.png");
  EXPECT_EQ(files[3], "OTHER.png");
  EXPECT_EQ(files[4], files[0]);  // the same name, the same file
  // A name whose escaped form another name's plain form could spell stays apart too.
  const std::vector<std::string> tricky = IconFileNames({"Ab", "aB", "-41b"});
  std::set<std::string> folded;
  for (const std::string& file : tricky) {
    folded.insert(Folded(file));
  }
  EXPECT_EQ(folded.size(), 3u);
}

TEST(IconFileNames, NameALongNameByItsDigest) {
  const std::string plain(196, 'A');  // 200 bytes with ".png": kept
  EXPECT_EQ(FileOf(plain), plain + ".png");
  const std::string file = FileOf(plain + "A");
  EXPECT_EQ(file.size(), 4 + 32 + 4u);
  EXPECT_EQ(file.compare(0, 4, "md5."), 0);
  EXPECT_NE(file, FileOf(plain + "B"));
  EXPECT_EQ(FileOf(std::string(67, '.')).compare(0, 4, "md5."), 0);  // 201 bytes escaped
}

}  // namespace
