// Whole-file reads, as every asset loader does them.
#include "engine/runtime/read_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace tov {
namespace {

TEST(ReadWholeFileTest, ReadsEveryByteAndRefusesWhatIsNoFile) {
  const std::filesystem::path folder = testing::TestTempDir("tovenra-read");
  std::filesystem::create_directories(folder);
  const std::string bytes("one\0two\r\n\xff", 10);  // a NUL, a CR and a high byte kept as they are
  std::ofstream(folder / "some.bin", std::ios::binary) << bytes;
  std::ofstream(folder / "empty.bin", std::ios::binary).flush();

  std::string text;
  ASSERT_TRUE(ReadWholeFile(folder / "some.bin", text));
  EXPECT_EQ(text, bytes);
  std::vector<std::uint8_t> raw{1, 2, 3};
  ASSERT_TRUE(ReadWholeFile(folder / "empty.bin", raw));
  EXPECT_TRUE(raw.empty());
  EXPECT_FALSE(ReadWholeFile(folder / "missing.bin", text));
  EXPECT_FALSE(ReadWholeFile(folder, text)) << "a folder";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tov
