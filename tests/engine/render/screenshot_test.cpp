// Screenshots of scripted headless runs, through the `tovenra` executable.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each test runs the executable as a child process on a small asset folder and judges it from
// outside, by exit status, printed output and the image it leaves. The constructor writes a scene
// with nothing but a camera, so the picture is its plain background colour. A test that needs a
// script adds it with Write, then passes its arguments to Run. The folder is removed before and
// after each test, so an old image can't pass for a new one.
class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() {
    dir = tov::testing::TestTempDir("tovenra-shot");
    fs::remove_all(dir);
    Write("assets/scenes/Shot.json", R"({"objects": [
      {"name": "Camera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "fields": {"backgroundColor": [0.2, 0.4, 0.6, 1.0]}}]}
    ]})");
  }
  ~ScreenshotTest() override { fs::remove_all(dir); }

  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative, std::ios::binary) << text;
  }

  // Runs tovenra on the test's assets; returns the exit status, with its output in `output`.
  int Run(const std::string& arguments, std::string& output) {
    // popen reads standard output alone, so 2>&1 is needed for error messages to reach `output`.
    const std::string command = std::string(TOVENRA_EXECUTABLE) + " --headless --assets " + (dir / "assets").string() +
                                " --scene Shot " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int raw = pclose(pipe);
    // A child killed by a signal has no exit status; -1 keeps a crash from matching an expected 0,
    // 1 or 2.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  fs::path dir;
};

TEST_F(ScreenshotTest, AScriptedScreenshotWritesAPngOfTheScreenSize) {
  const fs::path shot = dir / "shot.png";
  Write("s.txt", "1 screenshot " + shot.string() + "\n");
  std::string output;
  ASSERT_EQ(Run("--frames 2 --size 120x200 --script " + (dir / "s.txt").string(), output), 0) << output;

  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
  EXPECT_EQ(width, 120);
  EXPECT_EQ(height, 200);
  // Row 100 of 120 pixels, column 60, at the 4 bytes a pixel asked of stbi_load. The background
  // 0.2, 0.4, 0.6 times 255 is 51, 102, 153.
  const stbi_uc* middle = pixels + (100 * 120 + 60) * 4;
  EXPECT_NEAR(middle[0], 51, 2);
  EXPECT_NEAR(middle[1], 102, 2);
  EXPECT_NEAR(middle[2], 153, 2);
  EXPECT_EQ(middle[3], 255);
  stbi_image_free(pixels);
}

TEST_F(ScreenshotTest, AScreenshotThatCannotBeWrittenNamesTheFileAndFailsTheRun) {
  // The constructor emptied `dir`, so none of these parent folders exists.
  const fs::path shot = dir / "no" / "such" / "folder" / "shot.png";
  Write("s.txt", "0 screenshot " + shot.string() + "\n");
  std::string output;
  EXPECT_EQ(Run("--size 8x8 --script " + (dir / "s.txt").string(), output), 1);
  EXPECT_NE(output.find(shot.string()), std::string::npos) << output;
}

TEST_F(ScreenshotTest, ASizeThatIsNotWidthByHeightIsACommandLineError) {
  for (const std::string size : {"1080", "0x1920", "1080x", "12x-3", "axb", "1080x1920x2", "99999x10"}) {
    SCOPED_TRACE(size);
    std::string output;
    EXPECT_EQ(Run("--size " + size, output), 2) << output;
    EXPECT_NE(output.find("--size needs WIDTHxHEIGHT"), std::string::npos) << output;
  }
}

}  // namespace
