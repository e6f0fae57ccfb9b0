// Copying a component's declared fields from a built original to a fresh component of the
// same type, for the copies of a template (engine/scene/template_prototype.h). Only the
// fields the file set are copied, so every other field keeps the fresh component's own
// default, exactly as reading the file again would leave it. References to objects and
// components of the original's tree are pointed at their counterparts in the copy.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/field_json.h"
#include "engine/scene/ref.h"

namespace tov {

// The objects and components of an original tree and of its copy, in the same order.
class CopyCounterparts {
 public:
  // `originals` sorted by address, each with its index in build order.
  explicit CopyCounterparts(const std::vector<std::pair<const Trackable*, std::size_t>>& originals)
      : originals_(originals), copies_(originals.size(), nullptr) {}
  // The copy of the original at build-order position `index`.
  void Set(std::size_t index, Trackable& copy) { copies_[index] = &copy; }
  // The copy's counterpart of `original`, which must belong to the original tree.
  Trackable* Of(const Trackable* original) const {
    auto it = std::lower_bound(originals_.begin(), originals_.end(), original,
                               [](const auto& entry, const Trackable* wanted) { return entry.first < wanted; });
    assert(it != originals_.end() && it->first == original && "a template's reference leaves its tree");
    return copies_[it->second];
  }

 private:
  const std::vector<std::pair<const Trackable*, std::size_t>>& originals_;
  std::vector<Trackable*> copies_;
};

// The address of each declared field, in declaration order, or nullptr where `json` (the
// file's "fields" object) does not set it.
class FieldSourceRecorder {
 public:
  FieldSourceRecorder(const nlohmann::json* json, std::vector<const void*>& sources) : json_(json), sources_(sources) {}
  template <class T>
  void operator()(const char* name, T& field) {
    sources_.push_back(json_ && json_->contains(name) ? &field : nullptr);
  }
  template <class T>
  void Required(const char* name, T& field) {
    (*this)(name, field);
  }
  template <class T>
  void DumpOnly(const char*, const T&) {}

 private:
  const nlohmann::json* json_;
  std::vector<const void*>& sources_;
};

// Copies into each declared field the value at its recorded source (FieldSourceRecorder).
class FieldCopier {
 public:
  FieldCopier(const std::vector<const void*>& sources, const CopyCounterparts& counterparts)
      : sources_(sources), counterparts_(counterparts) {}
  template <class T>
  void operator()(const char*, T& field) {
    assert(next_ < sources_.size() && "a component's fields differ from its original's");
    if (const void* source = sources_[next_++]) Copy(*static_cast<const T*>(source), field);
  }
  template <class T>
  void Required(const char* name, T& field) {
    (*this)(name, field);
  }
  template <class T>
  void DumpOnly(const char*, const T&) {}

 private:
  template <class T>
  void Copy(const T& from, T& to) const {
    if constexpr (detail::IsRef<T>::value) {
      to.Reset();
      to.SetOrigin(from.Origin());
      if (auto* target = from.Get()) {
        using U = std::remove_pointer_t<decltype(target)>;
        to.Retarget(T(dynamic_cast<U*>(counterparts_.Of(target))));
      }
    } else if constexpr (detail::IsVector<T>::value) {
      to.clear();
      to.resize(from.size());
      for (std::size_t i = 0; i < from.size(); ++i) Copy(from[i], to[i]);
    } else if constexpr (detail::IsArray<T>::value) {
      for (std::size_t i = 0; i < from.size(); ++i) Copy(from[i], to[i]);
    } else if constexpr (detail::IsShared<T>::value) {
      // Each copy gets its own value, as each reading made one.
      if (!from) {
        to.reset();
      } else {
        to = std::make_shared<typename T::element_type>();
        Copy(*from, *to);
      }
    } else if constexpr (detail::IsRecord<T>::value) {
      // Every field of the record: a record's defaults are plain values.
      std::vector<const void*> sources;
      RecordAddresses addresses{sources};
      const_cast<T&>(from).fields(addresses);
      FieldCopier nested(sources, counterparts_);
      to.fields(nested);
    } else {
      to = from;
    }
  }

  // Every declared field's address (a record's fields are copied whole).
  struct RecordAddresses {
    std::vector<const void*>& sources;
    template <class T>
    void operator()(const char*, T& field) {
      sources.push_back(&field);
    }
    template <class T>
    void Required(const char* name, T& field) {
      (*this)(name, field);
    }
    template <class T>
    void DumpOnly(const char*, const T&) {}
  };

  const std::vector<const void*>& sources_;
  const CopyCounterparts& counterparts_;
  std::size_t next_ = 0;
};

}  // namespace tov
