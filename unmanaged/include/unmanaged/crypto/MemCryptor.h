// Turns a whole byte buffer into another in one step, such as encrypting or
// decrypting it, and keeps the result until the next step.
#pragma once

#include <cstddef>

#include "platform/WinTypes.h"

namespace zandrel {

class MemCryptor {
 public:
  virtual ~MemCryptor() = default;

  // Replaces the result with the processed copy of the data; the data is
  // not changed. A failure leaves the previous result in place.
  virtual void Process(const void* data, std::size_t length) = 0;
  // The result; null and 0 while there is none. It stays valid until the
  // next Process or Clear.
  virtual const BYTE* Data() const noexcept = 0;
  virtual DWORD Size() const noexcept = 0;
  // Drops the result.
  virtual void Clear() noexcept = 0;
};

}  // namespace zandrel
