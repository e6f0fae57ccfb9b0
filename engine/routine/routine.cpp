/*
 * Runs coroutines step by step across frames. A new Routine reaches Start, which moves its frame
 * into an entry of the one live scheduler; each co_await writes its wait into the promise, Due
 * reads that wait, and Tick resumes what is due and frees what has ended. An entry whose handle is
 * null is dead: stopping only nulls it, and the sweep at the end of Tick removes it. The frames
 * themselves come from free lists kept by size class.
 */
#include "engine/routine/routine.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace tov {
namespace {

// Routine frames by size class (multiples of cFrameGrain); each class keeps the blocks
// given back, so steady play reuses them. One thread, so no locking.
constexpr std::size_t cFrameGrain = 64;
constexpr std::size_t cPooledClasses = 32;  // frames up to 2 KiB are pooled

// The link is written into the given-back frame itself, so the lists need no memory of their own.
struct FreeBlock {
  FreeBlock* next;
};

RoutineScheduler* gCurrentScheduler = nullptr;

// Returns the list's head by reference, so that callers push and pop through it; sizeClass must be
// below cPooledClasses, which callers check first.
FreeBlock*& FreeList(std::size_t sizeClass) {
  static FreeBlock* lists[cPooledClasses] = {};
  return lists[sizeClass];
}

// Rounds up to whole grains and counts from zero: 64 bytes is class 0, 65 is class 1, 2048 is
// class 31, and 2049 is class 32, the first that goes to the plain heap.
std::size_t SizeClass(std::size_t size) { return (size + cFrameGrain - 1) / cFrameGrain - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t sizeClass = SizeClass(size);
  if (sizeClass >= cPooledClasses) return ::operator new(size);
  FreeBlock*& list = FreeList(sizeClass);
  if (FreeBlock* block = list) {
    list = block->next;
    return block;
  }
  // Allocates the class's full size, since the block may later hold any frame of that class: 100
  // bytes is class 1 and takes 128.
  return ::operator new((sizeClass + 1) * cFrameGrain);
}

// The size must be the one operator new was given, so that the block goes back to the list whose
// frames it can hold.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t sizeClass = SizeClass(size);
  if (sizeClass >= cPooledClasses) {
    ::operator delete(frame);
    return;
  }
  auto* block = static_cast<FreeBlock*>(frame);
  block->next = FreeList(sizeClass);
  FreeList(sizeClass) = block;
}

namespace routinedetail {
double Now() { return RoutineScheduler::Current().GetClock().NowPrecise(); }
std::int64_t FrameCount() { return RoutineScheduler::Current().GetClock().FrameCount(); }
}  // namespace routinedetail

Routine& Routine::operator=(Routine&& other) noexcept {
  // Without this test a self-move would destroy the frame it should keep.
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {
  assert(!gCurrentScheduler && "RoutineScheduler: only one run's scheduler may exist at a time");
  gCurrentScheduler = this;
}

RoutineScheduler& RoutineScheduler::Current() {
  assert(gCurrentScheduler && "RoutineScheduler::Current: no runtime is running");
  return *gCurrentScheduler;
}

RoutineScheduler::~RoutineScheduler() {
  // Current() has nothing to return from here on, so locals destroyed along with the frames below
  // must not use the scheduler.
  gCurrentScheduler = nullptr;
  for (auto& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // The first step ran when the routine was made, so it may be over already. Its error is copied
  // out before the frame that holds it is destroyed.
  if (h.done()) {
    std::exception_ptr error = h.promise().error;
    h.destroy();
    if (error) std::rethrow_exception(error);
    return {};
  }
  std::uint64_t id = nextId_++;
  // Tick asks the Ref whether the owner still exists; the bare address is only compared, in
  // StopAllOf.
  entries_.push_back(Entry{id, Ref<Component>(owner), &owner, h});
  return RoutineHandle{id};
}

// Ids start at 1, so a default handle matches no entry. Nothing is erased here, which lets a
// routine's step call this while Tick walks the entries.
void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries_) {
    if (e.id == handle.id && e.handle) Drop(e);
  }
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  for (auto& e : entries_) {
    if (e.ownerAddress == &owner && e.handle) Drop(e);
  }
}

void RoutineScheduler::Drop(Entry& e) {
  // The routine being resumed is still on the stack: Tick frees it once it suspends.
  if (e.id != resuming_) e.handle.destroy();
  e.handle = nullptr;
}

bool RoutineScheduler::Due(const Routine::promise_type& p) const {
  // A routine suspended in frame 10 is first considered in frame 11, whatever it waits for.
  if (clock_.FrameCount() <= p.suspendedFrame) return false;
  switch (p.wait) {
    case Routine::promise_type::Wait::Seconds:
      return Clock::Reached(clock_.NowPrecise(), p.wakeAt, p.waitSeconds);
    case Routine::promise_type::Wait::Until:
      // An empty condition never comes due.
      return p.until && p.until();
    default:
      return true;
  }
}

void RoutineScheduler::Tick() {
  // Routines started while we resume are appended and wait for the next frame.
  std::size_t count = entries_.size();
  // By index, because a resumed step may call Start, and the push can move the entries in memory.
  for (std::size_t i = 0; i < count; ++i) {
    // Copied, because Drop nulls the entry's handle while the frame still has to be freed below.
    Routine::Handle h = entries_[i].handle;
    if (!h) continue;
    if (!entries_[i].owner) {
      h.destroy();
      entries_[i].handle = nullptr;
      continue;
    }
    bool due = false;
    // A condition that throws a std::exception counts as not due, so it is asked again next frame.
    try {
      due = Due(h.promise());
    } catch (const std::exception& e) {
      Log::Error(std::string("routine wait condition threw: ") + e.what());
    }
    if (!due) continue;
    resuming_ = entries_[i].id;
    h.resume();
    resuming_ = 0;
    // The resumed step may have stopped this very routine.
    if (!entries_[i].handle) {
      h.destroy();
      continue;
    }
    if (!h.done()) continue;
    // The promise caught the exception, so resume returned normally; it is rethrown here only to
    // read its message.
    if (std::exception_ptr error = h.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Log::Error("routine on \"" + entries_[i].owner->GetGameObject().Path() + "\" threw: " + e.what());
      } catch (...) {
        Log::Error("routine threw a non-standard exception");
      }
    }
    h.destroy();
    entries_[i].handle = nullptr;
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

// Stopped entries stay in the list until the sweep, so its size alone would count too many.
std::size_t RoutineScheduler::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle != nullptr; }));
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == handle.id && e.handle; });
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
  return RoutineScheduler::Current().Start(owner, std::move(routine));
}

void StopRoutine(RoutineHandle handle) { RoutineScheduler::Current().Stop(handle); }

}  // namespace tov
