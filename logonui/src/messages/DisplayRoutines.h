// The four routines that show a catalogue row's page, each creating the
// page, running it modally and destroying it.
#pragma once

#include <cstdint>

#include "messages/CatalogueEntry.h"
#include "unmanaged/exceptions/Message.h"

namespace zandrel {

class LogonAppController;

// Runs the row's routine for the message and gives the page's result.
std::int32_t RunDisplayRoutine(const CatalogueEntry& entry, const Message& message,
                               LogonAppController* controller);

}  // namespace zandrel
