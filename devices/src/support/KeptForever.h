// What the scanners' last uninitialisation could not free because a
// callback still ran when its wait for callbacks ran out: the callback may
// still use its FPScanner, the module's scanner object and the module's
// code, so they stay for the rest of the process. A leak by design, and the
// sound trade against a use after free; kept reachable from here, so that
// the leak checker sees them kept rather than lost.
#pragma once

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <vector>

namespace sensorhub {

template <typename T>
class KeptForever {
 public:
  static void Keep(std::vector<T>&& items) {
    Kept& kept = Instance();
    std::lock_guard guard(kept.lock);
    kept.items.insert(kept.items.end(), std::make_move_iterator(items.begin()),
                      std::make_move_iterator(items.end()));
    kept.any.store(!kept.items.empty(), std::memory_order_release);
  }

  // Asked on every image: nothing is kept unless a tear-down gave up, so
  // that case costs no lock.
  static bool Holds(const T& item) {
    Kept& kept = Instance();
    if (!kept.any.load(std::memory_order_acquire)) return false;
    std::lock_guard guard(kept.lock);
    return std::find(kept.items.begin(), kept.items.end(), item) != kept.items.end();
  }

 private:
  struct Kept {
    std::mutex lock;
    std::vector<T> items;
    std::atomic<bool> any{false};
  };

  // Never destroyed: the leak check at exit runs after static destructors,
  // and a stuck callback may outlive them.
  static Kept& Instance() {
    static Kept* const kept = new Kept;
    return *kept;
  }
};

}  // namespace sensorhub
