/*
 * Checks through the shell that the built executable starts and exits cleanly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Cli, HelpExitsZero) {
  EXPECT_EQ(std::system((std::string(TOVENRA_EXECUTABLE) + " --help > /dev/null").c_str()), 0);
}
