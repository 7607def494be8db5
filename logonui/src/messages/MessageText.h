// The text a message page shows: the row's format filled with the message's
// values, or for the fallback row a listing of the message's name and values.
#pragma once

#include <cstdint>
#include <string>

#include "messages/CatalogueEntry.h"
#include "unmanaged/exceptions/Message.h"

namespace zandrel {

// Format `textId` fed with the message's values in the order they were set.
std::wstring FillText(std::int32_t textId, const Message& message);

// The fallback text: format 118 fed with the message's name, then one line
// "\n  $(name) = value" (format 177) per value.
std::wstring ListText(const Message& message);

// What the message page shows for the row: ListText for the fallback row,
// FillText otherwise.
std::wstring MessagePageText(const CatalogueEntry& entry, const Message& message);

}  // namespace zandrel
