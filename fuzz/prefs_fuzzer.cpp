// The preferences file: any text reads as values or, when corrupt, as no values; what was
// read saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_storage.h"

namespace {

class TextStorage final : public tov::PrefsStorage {
 public:
  explicit TextStorage(std::string text) : text_(std::move(text)) {}
  std::string Name() const override { return "preferences.json"; }
  std::optional<std::string> Read() override { return text_; }
  bool Write(const std::string& text) override {
    text_ = text;
    return true;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tov::Log::SetCapture(true);
  tov::Log::Clear();
  auto storage = std::make_unique<TextStorage>(std::string(reinterpret_cast<const char*>(data), size));
  TextStorage& file = *storage;
  tov::Prefs prefs(std::move(storage));
  const int mute = prefs.GetInt("SoundManagerDataMuteKey", -7);
  const float se = prefs.GetFloat("SoundManagerDataSeVolumeKey", -7.0f);
  // A value set and saved is written back with every other value that was read.
  prefs.SetInt("fuzz", 1);
  prefs.Save();
  const tov::Prefs again(std::make_unique<TextStorage>(file.Text()));
  if (again.GetInt("fuzz") != 1 || again.GetInt("SoundManagerDataMuteKey", -7) != mute) std::abort();
  const float seAgain = again.GetFloat("SoundManagerDataSeVolumeKey", -7.0f);
  if (!(seAgain == se || (seAgain != seAgain && se != se))) std::abort();
  return 0;
}
