// The one road of every message the user sees: the catalogue picks the
// page, the resource strings give its caption and text, and the page shows
// them over the page beneath, which is hidden meanwhile.
#pragma once

#include <cstdint>

#include "unmanaged/exceptions/Message.h"

namespace zandrel {

class LogonAppController;

// Shows the message's page modally and gives its result (3, 2 or 1). The
// page beneath is shown again however the message page ends, an exception
// (a malformed text format, say) included.
std::int32_t ShowCatalogueMessage(const Message& message, LogonAppController* controller);

}  // namespace zandrel
