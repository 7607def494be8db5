// An enumerator over a fixed list of narrow names (static strings), with its
// own name and version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "capture/IBCommon.h"
#include "model/CoreHeap.h"

namespace capture {

class BSimpleEnumerator : public IBEnumerator, public CoreAllocated {
 public:
  BSimpleEnumerator(const char* name, const char* version, std::span<const char* const> entries);

  const char* GetName() override { return name_; }
  const char* GetVersion() override { return version_; }
  // An enumerator keeps no status: no texts, and 0.
  const char* GetStatusText(std::int32_t) override { return nullptr; }
  const char* GetLastStatusText() override { return nullptr; }
  std::int32_t GetLastStatus() override { return 0; }

  std::int32_t Reset(const char* filter) override;
  std::int32_t MoveNext() override;
  std::int32_t GetCurrent(char* buffer, std::int32_t* pLength, std::int32_t bufferSize) override;

 private:
  std::span<const char* const> entries_;
  // entries_.size() stands for past the end, where a fresh enumerator is.
  std::size_t position_;
  const char* name_;
  const char* version_;
};

}  // namespace capture
