// A temporary folder of the running test's own: ctest runs tests as parallel processes, so
// folders shared between tests would race.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tov::testing {

inline std::filesystem::path TestTempDir(const std::string& prefix) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::path(::testing::TempDir()) /
         (prefix + "-" + info->test_suite_name() + "-" + info->name());
}

}  // namespace tov::testing
