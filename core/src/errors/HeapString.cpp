/*
 * Allocates zeroed blocks and copies strings on the C heap, asking the fault seam before each
 * allocation.
 */
#include "errors/HeapString.h"

#include <cstdlib>
#include <cstring>

#include "NStrings.h"
#include "text/StringLength.h"
#include "platform/FaultSeams.h"

namespace nbase::heap {

void* AllocZeroed(std::size_t count, std::size_t size) {
  if (platform::FaultSeamHit(platform::FaultSeam::kCoreAllocation)) return nullptr;
  return std::calloc(count, size);
}

// On failure the old block stays valid and still belongs to the caller.
void* Resize(void* block, std::size_t size) {
  if (platform::FaultSeamHit(platform::FaultSeam::kCoreAllocation)) return nullptr;
  return std::realloc(block, size);
}

void Free(void* block) { std::free(block); }

NWChar* CloneW(const NWChar* text) {
  if (text == nullptr) return nullptr;
  const std::size_t length = WideLength(text);
  // The extra element stays zero and ends the string, so only the characters themselves are
  // copied.
  auto* copy = static_cast<NWChar*>(AllocZeroed(length + 1, sizeof(NWChar)));
  if (copy != nullptr) std::memcpy(copy, text, length * sizeof(NWChar));
  return copy;
}

NWChar* WidenUtf8(const NAChar* text) {
  if (text == nullptr) return nullptr;
  // This call has no buffer and only measures; the second one converts into a buffer of length +
  // 1.
  const NInt length = NCharsAToW(NTrue, text, -1, nullptr, 0, NFalse);
  if (length < 0) return nullptr;
  auto* wide = static_cast<NWChar*>(AllocZeroed(static_cast<std::size_t>(length) + 1, sizeof(NWChar)));
  if (wide == nullptr) return nullptr;
  if (NCharsAToW(NTrue, text, -1, wide, length + 1, NFalse) < 0) {
    Free(wide);
    return nullptr;
  }
  return wide;
}

}  // namespace nbase::heap
