#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

namespace tov::testing {
namespace {

// Removes the folders handed out during a test once it (and its fixture's TearDown) ends.
class TempDirCleaner final : public ::testing::EmptyTestEventListener {
 public:
  void Add(const std::filesystem::path& dir) { dirs_.push_back(dir); }

  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const std::filesystem::path& dir : dirs_) {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
    dirs_.clear();
  }

 private:
  std::vector<std::filesystem::path> dirs_;
};

TempDirCleaner& Cleaner() {
  // Owned by gtest's listener list once appended.
  static TempDirCleaner* cleaner = [] {
    auto* made = new TempDirCleaner;
    ::testing::UnitTest::GetInstance()->listeners().Append(made);
    return made;
  }();
  return *cleaner;
}

}  // namespace

std::filesystem::path TestTempDir(const std::string& prefix) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name();
  // Parameterised tests are named "Prefix/Suite" and "Test/3": one folder, not a tree.
  std::replace(name.begin(), name.end(), '/', '_');
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
  Cleaner().Add(dir);
  return dir;
}

}  // namespace tov::testing
