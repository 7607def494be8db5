// The stored forms of the records library that a matcher may be handed, told
// apart by the signature each begins with. A matcher given a form of another
// modality says which form it was given and which it takes, where the
// records library's loader would only find the form broken.
#pragma once

#include <cstdint>

#include "NDefs.h"

namespace nmatch {

enum class StoredForm : std::uint8_t {
  kFingerRecord,
  kFingerTemplate,
  kPalmTemplate,
  kFaceRecord,
  kFaceTemplate,
  kIrisRecord,
  kIrisTemplate,
  kMultiTemplate,
};

constexpr std::uint16_t FormBit(StoredForm form) {
  return static_cast<std::uint16_t>(1u << static_cast<unsigned>(form));
}

// The forms a matcher takes, and how its refusal words them.
struct TakenForms {
  const NWChar* matcherName;  // "NfsMatcher"
  std::uint16_t forms;        // FormBit of each
  const NWChar* description;  // "finger and palm templates (NFTemplate) ..."
};

// -13 for an item whose signature is that of a form the matcher does not
// take, with a text that names the argument, the form and what the matcher
// takes; 0 for the forms it takes and for starts it does not know, which
// its loader judges.
NResult CheckStoredForm(const void* pItem, NSizeType itemSize, const NWChar* argumentName,
                        const TakenForms& taken);

}  // namespace nmatch
