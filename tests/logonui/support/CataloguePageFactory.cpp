#include "logonui/support/CataloguePageFactory.h"

#include "messages/ShowCatalogueMessage.h"
#include "unmanaged/text/TextConversions.h"

namespace logonuitest {

std::int32_t CataloguePageFactory::ShowMessage(const zandrel::Message& message,
                                               zandrel::LogonAppController* controller) {
  Record("message " + zandrel::ToNarrow(message.Name()));
  return zandrel::ShowCatalogueMessage(message, controller);
}

void CatalogueAppController::KeepFailure(const char* messageId) {
  try {
    throw std::runtime_error(messageId);
  } catch (const std::exception&) {
    KeepCaughtException(zandrel::SourceSite{__FILE__, __LINE__, "CatalogueAppController"});
  }
}

}  // namespace logonuitest
