// Copying the parameter values of one object to another of the same type.
//
// The engine copies the plain values, then the type's copy function takes
// over the values it keeps behind hooks. That function may refuse (a busy
// destination, objects of different kinds); the destination must then stay
// as it was, so the plain values go through a buffer: the source's values
// (strings copied) are staged there, exchanged with the destination's, and
// exchanged back when the type refuses.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NParameters.h"
#include "NStrings.h"
#include "parameters/ParameterTree.h"

namespace {

using nbase::parameters::ForEachPlainValue;
using nbase::parameters::PlainValue;

// The plain values of one object, packed in descriptor order. Strings in it
// are owned by the buffer.
class PlainValueBuffer {
 public:
  explicit PlainValueBuffer(const NType& type) : type_(type) {}
  PlainValueBuffer(const PlainValueBuffer&) = delete;
  PlainValueBuffer& operator=(const PlainValueBuffer&) = delete;
  ~PlainValueBuffer() { FreeStrings(); }

  NResult Allocate() {
    std::uint64_t size = 0;
    N_CHECK(ForEachPlainValue(type_, [&size](const PlainValue& value) {
      size += value.size;
      return N_OK;
    }));
    // Each value lies inside the instance, so the sum fits unless values overlap.
    if (size > UINT32_MAX) return nbase::Fail(N_E_OUT_OF_MEMORY);
    void* block = nullptr;
    N_CHECK(NCAlloc(static_cast<NSizeType>(size), &block));
    bytes_ = static_cast<NByte*>(block);
    return N_OK;
  }

  // Stages the object's values, with copies of its strings.
  NResult Stage(HNObject object) {
    return Visit([object](const PlainValue& value, NByte* staged) {
      const NByte* slot = reinterpret_cast<const NByte*>(object) + value.offset;
      if (!value.isString) {
        std::memcpy(staged, slot, value.size);
        return N_OK;
      }
      for (NInt i = 0; i < value.count; ++i) {
        const std::size_t at = i * sizeof(NWChar*);
        NWChar* text = nullptr;
        std::memcpy(&text, slot + at, sizeof text);
        NWChar* copy = nullptr;
        N_CHECK(NStrCloneW(text, &copy));
        std::memcpy(staged + at, &copy, sizeof copy);
      }
      return N_OK;
    });
  }

  // Exchanges the staged values with the object's.
  NResult ExchangeWith(HNObject object) {
    return Visit([object](const PlainValue& value, NByte* staged) {
      NByte* slot = reinterpret_cast<NByte*>(object) + value.offset;
      std::swap_ranges(slot, slot + value.size, staged);
      return N_OK;
    });
  }

 private:
  template <typename Action>
  NResult Visit(Action&& action) {
    NByte* cursor = bytes_;
    return ForEachPlainValue(type_, [&](const PlainValue& value) {
      NByte* staged = cursor;
      cursor += value.size;
      return action(value, staged);
    });
  }

  void FreeStrings() {
    if (bytes_ == nullptr) return;
    static_cast<void>(Visit([](const PlainValue& value, NByte* staged) {
      for (NInt i = 0; value.isString && i < value.count; ++i) {
        NWChar* text = nullptr;
        std::memcpy(&text, staged + i * sizeof(NWChar*), sizeof text);
        NFree(text);
      }
      return N_OK;
    }));
    NFree(bytes_);
  }

  const NType& type_;
  NByte* bytes_{};
};

}  // namespace

NResult NObjectCopyParameters(HNObject hDestination, HNObject hSource) {
  N_CHECK_NOT_NULL(hDestination);
  N_CHECK_NOT_NULL(hSource);
  if (hSource->type != hDestination->type) {
    return nbase::Fail(N_E_ARGUMENT, u"hSource type is not the one that is expected", u"hSource");
  }
  const NType& type = *hDestination->type;
  PlainValueBuffer values(type);
  N_CHECK(values.Allocate());
  N_CHECK(values.Stage(hSource));
  N_CHECK(values.ExchangeWith(hDestination));
  const NCopyParametersProc copy =
      type.parameters != nullptr ? type.parameters->copyParameters : nullptr;
  const NResult result = copy != nullptr ? copy(hDestination, hSource) : N_OK;
  if (NFailed(result)) {
    // Placement was checked above; exchanging back cannot fail.
    static_cast<void>(values.ExchangeWith(hDestination));
    return nbase::PassUp(result);
  }
  // The buffer now holds the destination's old strings and frees them.
  return N_OK;
}
