/*
 * Turns the fault found by the constexpr search into a runtime error result.
 */
#include "face/detect/cascade/CascadeModelCheck.h"

#include "nbase/NCheck.h"

namespace nle {

NResult CheckCascadeModel(const NleCascadeClassifier& model) {
  const CascadeModelFault fault = FindCascadeModelFault(model);
  if (fault.message == nullptr) return N_OK;
  // Both strings are literals, so they outlive fault.
  return nbase::Fail(N_E_ARGUMENT, fault.message, fault.paramName);
}

}  // namespace nle
