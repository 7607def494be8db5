// One object per thread, made on first use and deleted when the thread ends.
#pragma once

#include <new>

namespace zandrel {

// The pointer is trivially destructible, so that it stays readable while the
// thread's other objects are destroyed; once the thread's object is deleted,
// none is made again and the answer is null.
template <typename T>
class PerThread {
 public:
  // Null when the object cannot be made, or while the thread is ending.
  static T* Get() noexcept {
    if (object_ != nullptr || ending_) return object_;
    thread_local Owner owner;
    object_ = new (std::nothrow) T();
    return object_;
  }

 private:
  struct Owner {
    ~Owner() {
      delete object_;
      object_ = nullptr;
      ending_ = true;
    }
  };

  static inline thread_local T* object_ = nullptr;
  static inline thread_local bool ending_ = false;
};

}  // namespace zandrel
