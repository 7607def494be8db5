// A held reference to a COM object: how code above the COM layer keeps an
// interface pointer it owns. The holder adds a reference when it is copied
// and lets its own go when it is reset, assigned over or destroyed, so that
// every path out of a function releases exactly what the function took.
//
// A raw pointer is either borrowed or handed over, and the holder is told
// which:
//   ComRef<IPin> kept(pin);                        // borrowed: a reference of its own
//   auto made = ComRef<Filter>::Adopt(new Filter);  // handed over: takes the creation's
//   object->QueryInterface(IID_IPin, pin.PutVoid());  // an out-parameter hands one over
// Detach hands the reference on, to a caller's out-parameter for instance.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/WinCom.h"

namespace platform {

template <typename Interface>
class ComRef {
 public:
  ComRef() noexcept = default;
  ComRef(std::nullptr_t) noexcept {}  // NOLINT: an empty holder reads as null
  // Shares `object`: the holder takes a reference of its own.
  explicit ComRef(Interface* object) noexcept : object_(object) {
    if (object_ != nullptr) object_->AddRef();
  }
  ComRef(const ComRef& other) noexcept : ComRef(other.object_) {}
  ComRef(ComRef&& other) noexcept : object_(other.Detach()) {}
  // From the holder of an object to the holder of one of its interfaces.
  template <typename Other>
    requires std::is_convertible_v<Other*, Interface*>
  ComRef(const ComRef<Other>& other) noexcept : ComRef(other.Get()) {}  // NOLINT: as the pointers convert
  template <typename Other>
    requires std::is_convertible_v<Other*, Interface*>
  ComRef(ComRef<Other>&& other) noexcept : object_(other.Detach()) {}  // NOLINT: as the pointers convert
  ~ComRef() { Reset(); }

  // Copies and moves alike; the new reference is in hand before the old one
  // goes, so that assigning a holder to itself keeps its object.
  ComRef& operator=(ComRef other) noexcept {
    Swap(other);
    return *this;
  }

  // A holder of a reference the caller owns, without adding one.
  [[nodiscard]] static ComRef Adopt(Interface* object) noexcept {
    ComRef held;
    held.object_ = object;
    return held;
  }
  // Takes over a reference the caller owns and lets go of the one held.
  void Attach(Interface* object) noexcept {
    Interface* previous = std::exchange(object_, object);
    // Last, as the release may run code that reaches this holder.
    if (previous != nullptr) previous->Release();
  }
  // Hands the reference to the caller and leaves the holder empty.
  [[nodiscard]] Interface* Detach() noexcept { return std::exchange(object_, nullptr); }
  void Reset() noexcept { Attach(nullptr); }
  void Swap(ComRef& other) noexcept { std::swap(object_, other.object_); }

  Interface* Get() const noexcept { return object_; }
  Interface* operator->() const noexcept { return object_; }
  Interface& operator*() const noexcept { return *object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  friend bool operator==(const ComRef& held, std::nullptr_t) noexcept {
    return held.object_ == nullptr;
  }

  // The out-parameter of a call that hands over a reference (a factory,
  // ConnectedTo, an enumerator's Next). The held reference goes first, so
  // that the one the call writes replaces it rather than leaking it.
  [[nodiscard]] Interface** Put() noexcept {
    Reset();
    return &object_;
  }
  // The same for the calls that take an interface identifier and `void**`
  // (QueryInterface, CoCreateInstance): they write the interface pointer
  // itself there.
  [[nodiscard]] void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

 private:
  Interface* object_ = nullptr;
};

}  // namespace platform
