// Whole-file reads through the one check every loader uses.
#include "engine/io/checked_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace tov {
namespace {

// The message of the FileReadError that reading `file` throws; empty when it reads.
std::string RefusalOf(const std::filesystem::path& file, FileKind kind) {
  try {
    ReadCheckedFile(file, kind);
  } catch (const FileReadError& e) {
    return e.what();
  }
  return {};
}

TEST(CheckedFileTest, ReadsEveryByteAndRefusesWhatIsNoFileOrTooLarge) {
  const std::filesystem::path folder = testing::TestTempDir("tovenra-read");
  std::filesystem::create_directories(folder);
  const std::string bytes("one\0two\r\n\xff", 10);  // a NUL, a CR and a high byte kept as they are
  std::ofstream(folder / "some.bin", std::ios::binary) << bytes;
  std::ofstream(folder / "empty.bin", std::ios::binary).flush();
  std::ofstream(folder / "big.json", std::ios::binary) << std::string(MaxFileBytes(FileKind::Prefs) + 1, ' ');

  EXPECT_EQ(ReadCheckedFile(folder / "some.bin", FileKind::Scene), bytes);
  EXPECT_EQ(ReadCheckedFile(folder / "empty.bin", FileKind::Clip), "");
  EXPECT_NE(RefusalOf(folder / "missing.bin", FileKind::Scene).find("missing.bin: cannot be opened"),
            std::string::npos);
  EXPECT_NE(RefusalOf(folder, FileKind::Scene).find("a folder"), std::string::npos);
  EXPECT_NE(RefusalOf(folder / "big.json", FileKind::Prefs).find("more than the 64 KB"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tov
