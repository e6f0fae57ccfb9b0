// Helpers over growable lists: shuffle, random picks, taking elements out, de-duplication.
// Random numbers come from the shared generator. An index outside the list is logged (in
// Japanese, as the game's other list errors) and then refused with std::out_of_range;
// the list is unchanged then.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/random/random.h"

namespace tov::ListExtension {

// Removes the first element equal to `value`; the value is always present where this is
// called, the check keeps the optimiser from seeing an erase at end().
template <class T>
void EraseFirst(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

// Swaps every index, in ascending order, with a partner drawn from the whole list.
template <class T>
std::vector<T>& Shuffle(std::vector<T>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    T kept = std::move(list[i]);
    auto j = static_cast<std::size_t>(Random::Range(static_cast<int>(list.size())));
    list[i] = std::move(list[j]);
    list[j] = std::move(kept);
  }
  return list;
}

// Returns the element at `targetNo` and removes the first element equal to it.
template <class T>
T GetAndRemove(std::vector<T>& list, int targetNo) {
  if (targetNo < 0 || static_cast<std::size_t>(targetNo) >= list.size()) {
    Log::Error("リストの範囲を超えています！(ListCount : " + std::to_string(list.size()) +
               ", No : " + std::to_string(targetNo) + ")");
  }
  T element = list.at(static_cast<std::size_t>(targetNo));
  EraseFirst(list, element);
  return element;
}

template <class T>
T Pop(std::vector<T>& list) {
  return GetAndRemove(list, static_cast<int>(list.size()) - 1);
}

template <class T>
T Dequeue(std::vector<T>& list) {
  return GetAndRemove(list, 0);
}

template <class T>
T GetAtRandom(const std::vector<T>& list) {
  if (list.empty()) Log::Error("リストが空です！");
  return list.at(static_cast<std::size_t>(Random::Range(static_cast<int>(list.size()))));
}

template <class T>
T GetAndRemoveAtRandom(std::vector<T>& list) {
  T picked = GetAtRandom(list);
  EraseFirst(list, picked);
  return picked;
}

template <class T>
void AddToNotDuplicate(std::vector<T>& list, T t) {
  if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(std::move(t));
}

// Keeps the first occurrence of each value, in their order.
template <class T>
void RemoveDuplicate(std::vector<T>& list) {
  std::vector<T> unique;
  for (T& element : list) AddToNotDuplicate(unique, std::move(element));
  list = std::move(unique);
}

}  // namespace tov::ListExtension
