// Reads a language's texts:
//
//   string <number> [translated] "<text>"
//   caption <template> [translated] "<text>"
//   control <template> <control id> [translated] "<text>"
#include "resgen/SourceReaders.h"

namespace resgen {

std::string FirstAt(const SourcePlace& place) {
  return "first at " + place.file + ":" + std::to_string(place.line);
}

namespace {

// The first definition of a key stays in the map; a later one is dropped and reported at its own
// place, with the place of the first in the message.
template <typename Key>
void Add(std::map<Key, Text>& texts, const Key& key, Text text, const std::string& what,
         Diagnostics& diagnostics) {
  const SourcePlace place = text.place;
  // When the key is taken, try_emplace changes nothing, so `existing` points at the earlier text.
  const auto [existing, added] = texts.try_emplace(key, std::move(text));
  if (!added) {
    diagnostics.Error(place, what + " is defined twice (" + FirstAt(existing->second.place) + ")");
  }
}

// Reads one line: string <number>, caption <template> or control <template>
// <id>, then "translated" where the team translated the text, then the text.
void ReadTextLine(const std::vector<Token>& tokens, const SourcePlace& place,
                  LanguageTexts& texts, Diagnostics& diagnostics) {
  // ForEachLine passes on only lines that hold words, so there is a first token.
  const std::string& keyword = tokens[0].text;
  const std::size_t keys = keyword == "control" ? 2 : 1;
  if (keyword != "string" && keyword != "caption" && keyword != "control") {
    diagnostics.Error(place, "unknown keyword '" + keyword + "'");
    return;
  }
  // The index of the first word after the numbers: 2 for a string or caption, 3 for a control.
  std::size_t next = keys + 1;
  Text text;
  text.place = place;
  // Only the bare word is the mark; a quoted "translated" is the text itself. The size is tested
  // first because a short line may end before this word.
  if (next < tokens.size() && !tokens[next].quoted && tokens[next].text == "translated") {
    text.translated = true;
    ++next;
  }
  // Demands the text as the last word, which also guarantees that the number words read below
  // exist. For control 5 -1 translated "Name", `next` goes from 3 to 4 and the line must have 5
  // words.
  if (tokens.size() != next + 1 || !tokens[next].quoted) {
    diagnostics.Error(place, "'" + keyword + "' takes " +
                                 (keys == 1 ? "a number" : "two numbers") +
                                 ", then 'translated' where the team translated it, and a "
                                 "quoted text");
    return;
  }
  std::vector<int> numbers;
  for (std::size_t k = 1; k <= keys; ++k) {
    // A control id of -1 names the unnamed static controls.
    const long long lowest = keyword == "control" && k == 2 ? -1 : 1;
    const std::optional<long long> number =
        tokens[k].quoted ? std::nullopt : ParseNumber(tokens[k].text);
    if (!number || *number < lowest || *number > 65535) {
      diagnostics.Error(place, "'" + tokens[k].text + "' is not a resource number");
      return;
    }
    // The range test above makes this narrowing lossless.
    numbers.push_back(static_cast<int>(*number));
  }
  text.utf8 = tokens[next].text;
  // Each keyword has its own map, so string 5 and caption 5 do not clash.
  if (keyword == "string") {
    Add(texts.strings, numbers[0], std::move(text), "string " + std::to_string(numbers[0]),
        diagnostics);
  } else if (keyword == "caption") {
    Add(texts.captions, numbers[0], std::move(text),
        "the caption of dialog " + std::to_string(numbers[0]), diagnostics);
  } else {
    // The pair is dialog first, control second, the order in which CheckControlTexts looks it up.
    Add(texts.controlTexts, std::pair(numbers[0], numbers[1]), std::move(text),
        "the text of control " + std::to_string(numbers[1]) + " of dialog " +
            std::to_string(numbers[0]),
        diagnostics);
  }
}

}  // namespace

void ReadTexts(const SourceFile& file, LanguageTexts& texts, Diagnostics& diagnostics) {
  // Returning true even after a faulty line keeps ForEachLine going, so one run reports the faults
  // of the whole file.
  ForEachLine(file, diagnostics, [&](const std::vector<Token>& tokens, const SourcePlace& place) {
    ReadTextLine(tokens, place, texts, diagnostics);
    return true;
  });
}

}  // namespace resgen
