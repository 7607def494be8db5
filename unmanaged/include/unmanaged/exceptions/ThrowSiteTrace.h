// The per-thread trace of throw sites. A throw site records its source file
// and line before it throws, and every instrumented function records its own
// when an exception leaves it, so that at the catch site the trace reads like
// the call stack of the failure, innermost first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zandrel {

class ThrowSiteTrace {
 public:
  struct Entry {
    char sourcePath[256];  // always terminated: at most 255 characters kept
    std::int32_t line;
  };
  // Entries come in blocks of this many; the first block is allocated with
  // the trace, so the first throws of a thread allocate nothing.
  static constexpr std::uint32_t kBlockEntries = 1024;

  ThrowSiteTrace() noexcept;
  ~ThrowSiteTrace();
  ThrowSiteTrace(const ThrowSiteTrace&) = delete;
  ThrowSiteTrace& operator=(const ThrowSiteTrace&) = delete;

  // The calling thread's trace, made on first use and freed when the thread
  // ends; null only while the thread is being torn down.
  static ThrowSiteTrace* ForCurrentThread() noexcept;

  // Appends one entry. When the entries cannot grow, the entry is dropped.
  void Push(const char* sourcePath, std::int32_t line) noexcept;
  void Clear() noexcept { count_ = 0; }

  // One line "    <path> (<line>)\n" per entry, oldest first; a line equal
  // to the one appended just before it is left out.
  void FormatEntries(std::vector<std::string>& lines) const;
  // The stack section of the calling thread's trace: "[Exception.Stack] :"
  // and the entry lines, or "[Exception.Stack] : not available" when there
  // is no entry or the listing fails.
  static std::string Format();

  std::uint32_t Count() const noexcept { return count_; }
  std::uint32_t Capacity() const noexcept { return capacity_; }

 private:
  bool Grow() noexcept;

  std::uint32_t count_ = 0;
  std::uint32_t capacity_ = 0;
  Entry* entries_ = nullptr;
};

static_assert(sizeof(ThrowSiteTrace::Entry) == 260);

// The patterns' guarded uses of the calling thread's trace: any failure,
// a missing trace included, is ignored.
void PushThrowSite(const char* sourcePath, std::int32_t line) noexcept;
void ClearThrowSiteTrace() noexcept;

}  // namespace zandrel
