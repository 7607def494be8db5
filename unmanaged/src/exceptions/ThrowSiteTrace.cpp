/*
 * Collects the source sites an exception passes, in one trace per thread, and formats them for the
 * logs. PushThrowSite appends to the calling thread's trace, ThrowSiteTrace::Format reads it and
 * ClearThrowSiteTrace clears it. Recording relies on malloc and realloc, which do not throw, so a
 * site that finds no memory is dropped.
 */
#include "unmanaged/exceptions/ThrowSiteTrace.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "kernel/PerThread.h"
#include "platform/FaultSeams.h"
#include "unmanaged/text/TextConversions.h"

namespace zandrel {

ThrowSiteTrace::ThrowSiteTrace() noexcept
    : entries_(static_cast<Entry*>(std::malloc(kBlockEntries * sizeof(Entry)))) {
  // Without the first block the trace starts empty and the first push tries
  // again.
  if (entries_ != nullptr) capacity_ = kBlockEntries;
}

ThrowSiteTrace::~ThrowSiteTrace() { std::free(entries_); }

ThrowSiteTrace* ThrowSiteTrace::ForCurrentThread() noexcept {
  return PerThread<ThrowSiteTrace>::Get();
}

bool ThrowSiteTrace::Grow() noexcept {
  // Added in 64 bits, so that the sum cannot wrap before it is compared with the 32-bit limit.
  const std::uint64_t capacity = std::uint64_t{count_} + kBlockEntries;
  if (capacity > UINT32_MAX || platform::FaultSeamHit(platform::FaultSeam::kThrowSiteTraceGrowth)) {
    return false;
  }
  // A null left by a failed first allocation makes this a plain allocation. On failure the old
  // block stays valid, so entries_ changes only on success.
  void* grown = std::realloc(entries_, capacity * sizeof(Entry));
  if (grown == nullptr) return false;
  entries_ = static_cast<Entry*>(grown);
  capacity_ = static_cast<std::uint32_t>(capacity);
  return true;
}

void ThrowSiteTrace::Push(const char* sourcePath, std::int32_t line) noexcept {
  if (count_ >= capacity_ && !Grow()) return;
  if (sourcePath == nullptr) sourcePath = "";
  Entry& entry = entries_[count_];
  // Cuts a long path to leave room for a null; the memset below zeroes the rest and so ends the
  // text.
  const std::size_t length = strnlen(sourcePath, sizeof entry.sourcePath - 1);
  std::memcpy(entry.sourcePath, sourcePath, length);
  std::memset(entry.sourcePath + length, 0, sizeof entry.sourcePath - length);
  entry.line = line;
  ++count_;
}

// Drops only neighbouring repeats: the sites A, A, B, A are listed as A, B, A.
void ThrowSiteTrace::FormatEntries(std::vector<std::string>& lines) const {
  std::string previous;
  for (std::uint32_t i = 0; i < count_; ++i) {
    std::string line = "    ";
    line += entries_[i].sourcePath;
    line += " (";
    line += IntToString(entries_[i].line);
    line += ")\n";
    // A re-throw inside a loop passes the same site again and again.
    if (i > 0 && line == previous) continue;
    lines.push_back(line);
    previous = std::move(line);
  }
}

std::string ThrowSiteTrace::Format() {
  std::vector<std::string> lines;
  try {
    if (const ThrowSiteTrace* trace = ForCurrentThread()) trace->FormatEntries(lines);
  } catch (...) {
    // Discards a partial list, so that a failure reads the same as an empty trace.
    lines.clear();
  }
  if (lines.empty()) return "[Exception.Stack] : not available\n";
  std::string text = "[Exception.Stack] :\n";
  for (const std::string& line : lines) text += line;
  return text;
}

void PushThrowSite(const char* sourcePath, std::int32_t line) noexcept {
  if (ThrowSiteTrace* trace = ThrowSiteTrace::ForCurrentThread()) trace->Push(sourcePath, line);
}

void ClearThrowSiteTrace() noexcept {
  if (ThrowSiteTrace* trace = ThrowSiteTrace::ForCurrentThread()) trace->Clear();
}

}  // namespace zandrel
