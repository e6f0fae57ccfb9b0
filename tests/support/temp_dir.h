// A temporary folder of the running test's own: ctest runs tests as parallel processes (and
// other checkouts may run the same tests at once), so folders shared between them would race.
// The folder is removed when the test ends, so runs do not pile folders up in the system's
// temporary directory.
#pragma once

#include <filesystem>
#include <string>

namespace tov::testing {

std::filesystem::path TestTempDir(const std::string& prefix);

}  // namespace tov::testing
