// Writing whole files: through links, never onto devices, keeping permissions, and never
// leaving half a file or a stale temporary behind.
#include "engine/io/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "tests/support/temp_dir.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  AtomicFileTest() : dir(testing::TestTempDir("tovenra-atomic")) {
    // A run that crashed may have left files here, and they would upset the counts Entries()
    // gives, so the folder is emptied before it is made.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~AtomicFileTest() override { fs::remove_all(dir); }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Counts direct children only, but includes names that start with a dot, so a hidden temporary
  // would show up.
  std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }

  fs::path dir;
};

TEST_F(AtomicFileTest, ASymlinkIsFollowedAndKeptAndTheFileKeepsItsMode) {
  fs::create_directories(dir / "real");
  const fs::path real = dir / "real" / "prefs.json";
  WriteFileAtomically(real, "old");
  ::chmod(real.c_str(), 0640);
  // The link's target is relative, so it resolves from the folder that holds the link, not from
  // the working directory.
  fs::create_symlink("real/prefs.json", dir / "link.json");

  WriteFileAtomically(dir / "link.json", "new");

  EXPECT_TRUE(fs::is_symlink(dir / "link.json")) << "the link stays a link";
  EXPECT_EQ(Read(real), "new");
  struct stat status {};
  ASSERT_EQ(::stat(real.c_str(), &status), 0);
  // The mask drops the file type bits, leaving the permission bits to compare with the 0640 set
  // above.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), {}), 1) << "no temporary is left";
}

TEST_F(AtomicFileTest, ATargetThatIsNotARegularFileIsRefusedAndLeftAsItWas) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir / "folder");
  fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
  for (const fs::path& target : {dir / "fifo", dir / "folder", dir / "link-to-fifo", fs::path("/dev/null")}) {
    SCOPED_TRACE(target);
    try {
      WriteFileAtomically(target, "text");
      ADD_FAILURE() << "written";
    } catch (const FileWriteError& e) {
      EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // The fifo, the folder and the link make 3, so a refused write left no temporary here.
  EXPECT_EQ(Entries(), 3u);
}

TEST_F(AtomicFileTest, AWriteThatFailsPartWayLeavesTheOldFileAndNoPartialOne) {
  const fs::path file = dir / "dump.json";
  WriteFileAtomically(file, "before");
  // A file-size limit fails the write the way a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlim_t previous = limit.rlim_cur;
  // "before" is 6 bytes and was written without the limit. The 4096-byte text passes 16 bytes, and
  // with SIGXFSZ ignored the write returns an error instead of ending the process.
  limit.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  EXPECT_THROW(WriteFileAtomically(file, std::string(4096, 'x')), FileWriteError);
  // The limit holds for the whole process, so it is lifted before anything else is written. Only
  // the soft limit was lowered, which an unprivileged process may raise again.
  limit.rlim_cur = previous;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_EQ(Read(file), "before");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, TemporariesOfProcessesThatEndedAreRemovedAndOthersKept) {
  // The child leaves through _exit, so it never runs the fixture's destructor, which would delete
  // the folder. Once waitpid has reaped it, its id belongs to no process.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const fs::path stale = dir / (".prefs.json.tovenra-" + std::to_string(ended) + "-0.tmp");
  // The parent of the test process serves as a process that is still running and is not the test
  // itself.
  const fs::path running = dir / (".prefs.json.tovenra-" + std::to_string(::getppid()) + "-0.tmp");
  const fs::path unrelated = dir / ".prefs.json.tmp";
  for (const fs::path& file : {stale, running, unrelated}) std::ofstream(file) << "half";

  RemoveStaleTemporaries(dir);

  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(unrelated));
}

}  // namespace
}  // namespace tov
