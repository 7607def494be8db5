// One row of the message catalogue: which page shows a message, from which
// template, with which caption and text, and which help its help button
// opens.
#pragma once

#include <cstdint>
#include <string_view>

namespace zandrel {

// The four pages a message can be shown on.
enum class DisplayRoutine : std::uint8_t {
  kMessagePage,          // caption, formatted text, help button
  kExceptionPage,        // caption and formatted text, no help
  kHelpPage,             // an RTF help text
  kRecognitionHelpPage,  // the not-recognised page with its own numbers
};

struct CatalogueEntry {
  DisplayRoutine routine = DisplayRoutine::kMessagePage;
  std::int32_t dialogId = 0;
  std::int32_t captionId = 0;
  // The string of the text's format; on the help pages the "RTF" resource.
  std::int32_t textId = 0;
  // The catalogue key of the help the page's help button shows; empty for
  // none.
  std::string_view helpKey;
  // 1: the message page ends itself when the help page it opened closes.
  std::uint8_t closeAfterHelp = 0;
};

}  // namespace zandrel
