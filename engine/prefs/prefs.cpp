// The store's values in memory and their JSON text:
//   {"int": {"SoundManagerDataMuteKey": 1}, "float": {"SoundManagerDataSeVolumeKey": 0.5}}
// Kinds are kept apart so that a float of 1 stays a float through the file.
#include "engine/prefs/prefs.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/io/json_nesting.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs_storage.h"
#include "engine/scene/field_json.h"

namespace tov {
namespace {

using Value = std::variant<int, float>;

// The values in `text`, or none (after a warning naming `where`) when it is not a
// preferences file.
std::map<std::string, Value, std::less<>> Parse(const std::string& text, const std::string& where) {
  std::map<std::string, Value, std::less<>> values;
  std::string problem;
  const nlohmann::json j = LineOfTooDeepNesting(text) ? nlohmann::json(nlohmann::json::value_t::discarded)
                                                      : nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    problem = "not JSON";
  } else if (!j.is_object()) {
    problem = "not a JSON object";
  } else {
    for (const auto& [kind, entries] : j.items()) {
      if ((kind != "int" && kind != "float") || !entries.is_object()) {
        problem = "unexpected \"" + kind + "\"";
        break;
      }
      for (const auto& [key, value] : entries.items()) {
        if (kind == "int" && value.is_number_integer() && detail::IntegerFits<int>(value)) {
          values[key] = value.get<int>();
        } else if (kind == "float" && value.is_number() && std::isfinite(value.get<float>())) {
          // Beyond a float's range a value would read as infinity and save as null.
          values[key] = value.get<float>();
        } else {
          problem = "\"" + key + "\" is not " + (kind == "int" ? "an integer" : "a number a float can hold");
          break;
        }
      }
      if (!problem.empty()) break;
    }
  }
  if (problem.empty()) return values;
  Log::Warning("prefs: " + where + " is corrupt (" + problem + "); every preference starts at its default");
  return {};
}

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(std::unique_ptr<PrefsStorage> storage) : storage_(std::move(storage)) {
  if (!storage_) return;
  if (auto text = storage_->Read()) values_ = Parse(*text, storage_->Name());
}

Prefs::~Prefs() = default;

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}

void Prefs::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  dirty_ = true;
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void Prefs::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

void Prefs::Save() {
  if (!dirty_ || !storage_) return;
  nlohmann::json j = {{"int", nlohmann::json::object()}, {"float", nlohmann::json::object()}};
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      j["int"][key] = *i;
    } else {
      j["float"][key] = detail::ShortestDouble(std::get<float>(value));
    }
  }
  // A failed write stays dirty, so the next Save tries again.
  if (storage_->Write(j.dump(2) + "\n")) dirty_ = false;
}

std::string Prefs::StoreName() const { return storage_ ? storage_->Name() : "memory"; }

std::filesystem::path Prefs::DefaultFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The XDG rule: a relative value is invalid and is ignored.
  if (config && *config == '/') return std::filesystem::path(config) / "tovenra" / "preferences.json";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".config" / "tovenra" / "preferences.json";
  return {};
}

}  // namespace tov
