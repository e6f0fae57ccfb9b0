// References that know when their target is gone.
//
// Every scene object and component is Trackable: it owns a small shared token that points
// back at it and is cleared when it is destroyed. A Ref<T> holds a copy of that token, so
// a reference to a destroyed target reads as none instead of dangling. Copying a Ref is
// cheap; testing one costs a pointer load.
//
// Following (-> or *) a reference that is none or whose target is gone throws
// DeadReferenceError in every build; a reference read from a scene file carries where it
// was declared (component type, object, file and field), so the error names them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace tov {

class DeadReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

namespace detail {
// One shared copy of each declaration text, kept for the run: references only point at it.
const std::string* InternReferenceOrigin(const std::string& origin);
[[noreturn]] void ThrowDeadReference(const std::string* origin, bool wasSet);
}  // namespace detail

class Trackable {
 public:
  Trackable() : token_(std::make_shared<Trackable*>(this)) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { *token_ = nullptr; }

  const std::shared_ptr<Trackable*>& LifeToken() const { return token_; }

 private:
  std::shared_ptr<Trackable*> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null pointer
  Ref(T* target)          // NOLINT(google-explicit-constructor)
      : token_(target ? target->LifeToken() : nullptr) {}
  Ref(T& target) : token_(target.LifeToken()) {}  // NOLINT(google-explicit-constructor)
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {  // NOLINT(google-explicit-constructor)
    origin_ = other.Origin();
  }

  // The target, or nullptr once it has been destroyed (or if none was set).
  T* Get() const { return token_ && *token_ ? static_cast<T*>(*token_) : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* target = Get();
    if (!target) detail::ThrowDeadReference(origin_, token_ != nullptr);
    return target;
  }
  T& operator*() const { return *operator->(); }
  void Reset() { token_.reset(); }

  // Where the reference was declared ("MainGameManager on \"Manager\" (file), field btnCheck"),
  // or nullptr. Kept when the target changes through Retarget.
  const std::string* Origin() const { return origin_; }
  void SetOrigin(const std::string* origin) { origin_ = origin; }
  void Retarget(const Ref& target) { token_ = target.token_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  std::shared_ptr<Trackable*> token_;
  const std::string* origin_ = nullptr;
};

}  // namespace tov
