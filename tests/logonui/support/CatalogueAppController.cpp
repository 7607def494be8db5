/*
 * Turns a message name into a kept failure by throwing and catching it on the spot, inside one
 * call.
 */
#include "logonui/support/CatalogueAppController.h"

#include <stdexcept>

namespace logonuitest {

void CatalogueAppController::KeepFailure(const char* messageId) {
  try {
    throw std::runtime_error(messageId);
  } catch (const std::exception&) {
    KeepCaughtException(zandrel::SourceSite{__FILE__, __LINE__, "CatalogueAppController"});
  }
}

}  // namespace logonuitest
