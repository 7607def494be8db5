/*
 * Builds page text by feeding a message's values into string-resource formats, either into one
 * format's placeholders or as a listing with one formatted line per value.
 */
#include "messages/MessageText.h"

#include "messages/MessageCatalogue.h"
#include "messages/ResourceStrings.h"

namespace zandrel {

namespace {

// The format of one value line of the fallback text.
constexpr unsigned kValueLineTextId = 177;

}  // namespace

std::wstring FillText(std::int32_t textId, const Message& message) {
  boost::wformat format = MakeFormat(static_cast<unsigned>(textId));
  // Position decides the placeholder: value 0 fills %1%, value 1 fills %2%.
  for (std::size_t i = 0; i < message.ValueNames().size(); ++i) format % message.GetValueAt(i);
  return format.str();
}

std::wstring ListText(const Message& message) {
  std::wstring text = (MakeFormat(kFallbackTextId) % message.Name()).str();
  for (std::size_t i = 0; i < message.ValueNames().size(); ++i) {
    text += (MakeFormat(kValueLineTextId) % message.GetValueNameAt(i) % message.GetValueAt(i)).str();
  }
  return text;
}

std::wstring MessagePageText(const CatalogueEntry& entry, const Message& message) {
  // The text number selects the listing, not the key, so a row with text 118 gets it whatever its
  // name.
  return entry.textId == kFallbackTextId ? ListText(message) : FillText(entry.textId, message);
}

}  // namespace zandrel
