#include "finger-road/StatusText.h"

std::string ExtractionStatusText(NfeExtractionStatus status) {
  switch (status) {
    case nfeesTemplateCreated:
      return "template created";
    case nfeesTooFewMinutiae:
      return "too few minutiae";
    case nfeesQualityCheckFailed:
      return "quality check failed";
    case nfeesNoGeneralizedRecord:
      return "no generalized record";
  }
  // No status at all: the call itself failed, which it reports apart.
  return "status " + std::to_string(static_cast<int>(status));
}
