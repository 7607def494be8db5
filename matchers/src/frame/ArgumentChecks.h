// How an export treats a NULL pointer argument: refused with a text that
// names it, or passed on to the code that reads it (the records library's
// loaders refuse it there, after the checks that come first).
#pragma once

#include "nbase/NCheck.h"

namespace nmatch {

struct NullRule {
  bool checked;
  const NWChar* message;
  const NWChar* name;
};

inline constexpr NullRule kNotChecked = {false, nullptr, nullptr};

constexpr NullRule Named(const NWChar* message, const NWChar* name) {
  return {true, message, name};
}

// The arguments of the exports by their names in the headers.
inline constexpr NullRule kNamedMatcherOut = Named(u"pHMatcher is NULL", u"pHMatcher");
inline constexpr NullRule kNamedProbe = Named(u"pProbe is NULL", u"pProbe");
inline constexpr NullRule kNamedGallery = Named(u"pGallery is NULL", u"pGallery");
inline constexpr NullRule kNamedScore = Named(u"pScore is NULL", u"pScore");

inline NResult CheckArgument(const void* argument, const NullRule& rule) {
  if (!rule.checked || argument != nullptr) return N_OK;
  return nbase::Fail(N_E_ARGUMENT_NULL, rule.message, rule.name);
}

}  // namespace nmatch
