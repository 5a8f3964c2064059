// A part file is made by this run alone: whatever already has one of its names is passed over
// unopened, and the target gets the bytes whole or keeps its own.

#include "files/part_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class PartFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("courier_part_file_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The name of this process's part file number count for target.
  std::string OwnPart(const std::string& target, int count) const {
    return "." + target + "." + std::to_string(getpid()) + "-" + std::to_string(count) + ".part";
  }

  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
  }

  fs::path folder_;
};

TEST_F(PartFiles, PassesOverEveryNameAlreadyTakenWithoutOpeningIt) {
  const fs::path victim = folder_ / "victim";
  Write(victim, "kept");
  fs::create_symlink(victim, folder_ / OwnPart("a.txt", 0));
  ASSERT_EQ(mkfifo((folder_ / OwnPart("a.txt", 1)).c_str(), 0600), 0);
  fs::create_hard_link(victim, folder_ / OwnPart("a.txt", 2));
  ASSERT_TRUE(WriteFileWhole(folder_.string() + "/", "a.txt", "new bytes"));
  EXPECT_EQ(Read(folder_ / "a.txt"), "new bytes");
  EXPECT_EQ(Read(victim), "kept");
  // The three planted names are still there, and no part file of this run.
  EXPECT_EQ(Entries(), 5u);
  EXPECT_FALSE(fs::exists(folder_ / OwnPart("a.txt", 3)));
}

TEST_F(PartFiles, TheTargetKeepsItsBytesUnlessThePartFileTookItsPlace) {
  Write(folder_ / "a.txt", "old bytes");
  {
    PartFile part;
    ASSERT_TRUE(part.Create(folder_.string(), "a.txt"));
    EXPECT_TRUE(part.Write("half of the"));
    EXPECT_EQ(Entries(), 2u);
  }  // never committed: removed
  EXPECT_EQ(Read(folder_ / "a.txt"), "old bytes");
  EXPECT_EQ(Entries(), 1u);

  // A folder at the target's name: the move fails and the part file goes.
  fs::create_directory(folder_ / "b.txt");
  EXPECT_FALSE(WriteFileWhole(folder_.string(), "b.txt", "bytes"));
  EXPECT_EQ(Entries(), 2u);

  // No folder to make the part file in.
  EXPECT_FALSE(WriteFileWhole((folder_ / "missing").string(), "c.txt", "bytes"));

  // Every name of this run taken: nothing written, nothing opened.
  for (int count = 0; count < 16; ++count) {
    Write(folder_ / OwnPart("d.txt", count), "taken");
  }
  EXPECT_FALSE(WriteFileWhole(folder_.string(), "d.txt", "bytes"));
  EXPECT_FALSE(fs::exists(folder_ / "d.txt"));
  EXPECT_EQ(Read(folder_ / OwnPart("d.txt", 15)), "taken");
}

// A regular file's permissions go to the file that replaces it.
TEST_F(PartFiles, TheNewFileTakesTheOldOnesPermissions) {
  Write(folder_ / "a.txt", "old");
  fs::permissions(folder_ / "a.txt", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileWhole(folder_.string(), "a.txt", "new"));
  EXPECT_EQ(fs::status(folder_ / "a.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
