// How an export treats a NULL pointer argument: some are refused with a
// named text, some with the code's default text, and some are passed on to
// the code that reads them (the records library's loaders refuse them
// there).
#pragma once

#include "nbase/NCheck.h"

namespace nmatch {

struct NullRule {
  bool checked;
  const NWChar* message;
  const NWChar* name;
};

inline constexpr NullRule kNotChecked = {false, nullptr, nullptr};
inline constexpr NullRule kDefaultText = {true, nullptr, nullptr};

constexpr NullRule Named(const NWChar* message, const NWChar* name) {
  return {true, message, name};
}

inline NResult CheckArgument(const void* argument, const NullRule& rule) {
  if (!rule.checked || argument != nullptr) return N_OK;
  return nbase::Fail(N_E_ARGUMENT_NULL, rule.message, rule.name);
}

}  // namespace nmatch
