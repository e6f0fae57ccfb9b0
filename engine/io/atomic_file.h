// Writing a file whole or not at all. The bytes go to a temporary beside the target, are
// flushed, and are renamed onto it, so a reader never sees half a file and a failed write
// leaves the old file as it was. A symlink is followed (the file it names is replaced, the
// link kept); a target that exists and is not a regular file (a folder, FIFO or device) is
// refused; the old file's permissions are kept. Temporaries left by a killed process are
// removed by RemoveStaleTemporaries, at the next start or the next write beside them.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace tov {

// A write that did not happen; the message names the target and the cause.
class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces `target` by `bytes`. Throws FileWriteError.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Removes, in `folder`, the temporaries of processes that no longer run.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace tov
