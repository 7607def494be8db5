// Wide strings that hold passwords. Their characters are overwritten with
// zeros before the memory that held them is released, reallocated or given a
// new text, so that a password never survives in freed memory.
#pragma once

#include <string.h>  // explicit_bzero

#include <cstddef>
#include <new>
#include <string>

namespace zandrel {

// Memory of the global operator new, the wiping allocator's default heap.
struct GlobalHeap {
  static void* Allocate(std::size_t bytes) { return ::operator new(bytes); }
  static void Release(void* block, std::size_t bytes) noexcept { ::operator delete(block, bytes); }
};

// Zeroes every block before handing it back to its heap. A growing string
// releases its old block through here too, so reallocation leaves no copy.
template <typename T, typename Heap = GlobalHeap>
class WipingAllocator {
 public:
  using value_type = T;

  WipingAllocator() noexcept = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U, Heap>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(Heap::Allocate(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept {
    explicit_bzero(block, count * sizeof(T));
    Heap::Release(block, count * sizeof(T));
  }

  template <typename U>
  bool operator==(const WipingAllocator<U, Heap>&) const noexcept {
    return true;
  }
};

// A wide text that zeroes its characters before it lets go of them. The
// allocator covers heap blocks; the class itself covers the characters that
// a short text keeps inside the string object.
template <typename Allocator>
class BasicStringSecured {
 public:
  using String = std::basic_string<wchar_t, std::char_traits<wchar_t>, Allocator>;

  BasicStringSecured() = default;
  // Copies the text up to its terminator; a null text gives an empty string.
  explicit BasicStringSecured(const wchar_t* text) : text(text != nullptr ? text : L"") {}
  BasicStringSecured(const BasicStringSecured& other) : text(other.text) {}

  BasicStringSecured& operator=(const BasicStringSecured& other) {
    // Wiping first would destroy the very text that is to be copied.
    if (this != &other) {
      WipeStorage();
      text = other.text;
    }
    return *this;
  }

  virtual ~BasicStringSecured() { WipeStorage(); }

  String text;

 private:
  // Zeroes the whole storage, also characters beyond the length that an
  // earlier shortening left behind. Growing to the capacity never moves the
  // storage and makes every character ours to overwrite.
  void WipeStorage() noexcept {
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size() * sizeof(wchar_t));
  }
};

using StringSecured = BasicStringSecured<WipingAllocator<wchar_t>>;

// Overwrites the characters with zeros in place; the length stays, so the
// text then consists of that many NUL characters.
template <typename Allocator>
void WipeWString(BasicStringSecured<Allocator>& secured) noexcept {
  explicit_bzero(secured.text.data(), secured.text.size() * sizeof(wchar_t));
}

}  // namespace zandrel
