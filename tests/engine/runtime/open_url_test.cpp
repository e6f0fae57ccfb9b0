// Opened addresses: a double tap on a link opens it once, and the list a dump shows stays
// bounded however long the run.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/runtime.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

class OpenUrlTest : public testing::RuntimeTest {};

TEST_F(OpenUrlTest, TheSameAddressWithinASecondOpensOnceAndOthersAtOnce) {
  WriteAsset("scenes/Empty.json", R"({"objects": []})");
  runtime->LoadSceneNow("Empty");
  runtime->OpenUrl("https://a.example/rules");
  runtime->OpenUrl("https://a.example/rules");  // the second tap of a double tap
  runtime->OpenUrl("https://a.example/privacy");
  EXPECT_EQ(runtime->GetOpenedUrlCount(), 2u);
  RunFrames(30);
  runtime->OpenUrl("https://a.example/privacy");
  EXPECT_EQ(runtime->GetOpenedUrlCount(), 2u) << "half a second later";
  RunFrames(31);
  runtime->OpenUrl("https://a.example/privacy");
  EXPECT_EQ(runtime->GetOpenedUrlCount(), 3u) << "more than a second later";
}

TEST_F(OpenUrlTest, TheListKeepsTheLatestAddresses) {
  for (std::size_t i = 0; i < 3 * Runtime::cMaxKeptUrls; ++i)
    runtime->OpenUrl("https://a.example/" + std::to_string(i));
  EXPECT_EQ(runtime->GetOpenedUrlCount(), 3 * Runtime::cMaxKeptUrls);
  ASSERT_EQ(runtime->GetOpenedUrls().size(), Runtime::cMaxKeptUrls);
  EXPECT_EQ(runtime->GetOpenedUrls().back(), "https://a.example/" + std::to_string(3 * Runtime::cMaxKeptUrls - 1));
}

}  // namespace
}  // namespace tov
