// A temporary folder of the running test's own: ctest runs tests as parallel processes (and
// other checkouts may run the same tests at once), so folders shared between them would race.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tov::testing {

inline std::filesystem::path TestTempDir(const std::string& prefix) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::path(::testing::TempDir()) /
         (prefix + "-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
}

}  // namespace tov::testing
