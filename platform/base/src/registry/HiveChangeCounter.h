// The change count of a registry hive, shared by every process that uses the
// hive: a 64-bit number at the start of the hive's lock file, mapped into
// memory. A writer raises it under the hive's exclusive lock before it
// replaces the hive file, so a reader that finds the count unchanged knows,
// without a system call, that no process has changed the hive through the
// registry functions since it last read it.
#pragma once

#include <cstdint>
#include <string>

namespace platform::registry {

class HiveChangeCounter {
 public:
  HiveChangeCounter() = default;
  ~HiveChangeCounter();
  HiveChangeCounter(const HiveChangeCounter&) = delete;
  HiveChangeCounter& operator=(const HiveChangeCounter&) = delete;

  // Maps the count kept in the hive's lock file, growing the file to hold
  // it, unless it is mapped already. The mapping has an opening of the file
  // of its own: a mapping keeps its opening alive, and with it any lock taken
  // through that opening. False when the count cannot be mapped.
  bool Map(const std::string& hivePath, const std::string& lockPath);
  bool IsMappedFor(const std::string& hivePath) const;

  // Only while mapped.
  std::uint64_t Load() const;
  // Only while mapped and holding the hive's exclusive lock.
  std::uint64_t Raise();

 private:
  void Unmap();

  std::uint64_t* count_ = nullptr;
  std::string hivePath_;
};

}  // namespace platform::registry
