/*
 * Reads the parameter ids of a header line by line. ReadHeaderFacts matches each define, takes the
 * type off its comment, splits the rest at the palm part and lets ReadValues parse both halves. A
 * matching define whose comment cannot be parsed is kept with its reason in unreadable, so a
 * caller can report it; lines of another shape are skipped.
 */
#include "HeaderParameterFacts.h"

#include <fstream>
#include <regex>
#include <stdexcept>

namespace parameterfacts {

namespace {

const char kNumber[] = R"(-?[0-9]+(?:\.[0-9]+)?)";

// "[lo..hi, ]default d", where either bound may be left out.
std::optional<Values> ReadValues(const std::string& text) {
  static const std::regex pattern(std::string("(?:(") + kNumber + ")?\\.\\.(" + kNumber +
                                  ")?, )?default (" + kNumber + ")");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return std::nullopt;
  Values values;
  // An omitted bound stays unset instead of becoming 0: "..255, default 10" sets only the maximum.
  if (match[1].matched) values.minimum = match[1].str();
  if (match[2].matched) values.maximum = match[2].str();
  values.defaultValue = match[3].str();
  return values;
}

}  // namespace

std::vector<Fact> ReadHeaderFacts(const std::string& path) {
  std::ifstream header(path);
  if (!header) throw std::runtime_error(path + ": cannot be read");
  // The comment group is optional, so a define without a comment still matches; its empty text
  // then fails the type pattern and is recorded as unreadable.
  static const std::regex define(R"(#define (\w+_PARAMETER_\w+) ([0-9]+)(?:  // (.*))?)");
  static const std::regex fact(R"((NBool|NByte|NShort|NInt|NUInt|float|double) ?(.*))");
  std::vector<Fact> facts;
  std::string text;
  for (int line = 1; std::getline(header, text); ++line) {
    std::smatch match;
    if (!std::regex_match(text, match, define)) continue;
    Fact entry;
    entry.macro = match[1].str();
    entry.id = std::stoi(match[2].str());
    entry.line = line;
    const std::string comment = match[3].str();
    if (comment == "group") {
      entry.type = "group";
      facts.push_back(entry);
      continue;
    }
    std::smatch typed;
    if (!std::regex_match(comment, typed, fact)) {
      entry.unreadable = "says no type, range and default";
      facts.push_back(entry);
      continue;
    }
    entry.type = typed[1].str();
    // "[lo..hi], default d[; palm [lo..hi, ]default d]": the space of the
    // range and the comma of the default are the same separators as in the
    // palm part, so both read alike.
    std::string rest = typed[2].str();
    // Without a range the type is followed directly by a comma: "NInt, default 3" leaves ",
    // default 3", which must become "default 3".
    if (rest.rfind(", ", 0) == 0) rest.erase(0, 2);
    const std::size_t palmAt = rest.find("; palm ");
    const std::optional<Values> values = ReadValues(rest.substr(0, palmAt));
    if (!values) {
      entry.unreadable = "\"" + comment + "\" reads as no range and default";
      facts.push_back(entry);
      continue;
    }
    entry.values = entry.palm = *values;
    if (palmAt != std::string::npos) {
      // Skips the seven characters of "; palm ".
      const std::string palmText = rest.substr(palmAt + 7);
      const std::optional<Values> palm = ReadValues(palmText);
      if (!palm) {
        entry.unreadable = "\"" + comment + "\" reads as no palm range and default";
        facts.push_back(entry);
        continue;
      }
      entry.palm = *palm;
      // "palm default d" keeps the finger range.
      if (palmText.rfind("default", 0) == 0) {
        // So "0..255, default 10; palm default 100" gives palms 0..255 with default 100.
        entry.palm.minimum = values->minimum;
        entry.palm.maximum = values->maximum;
      }
    }
    facts.push_back(entry);
  }
  return facts;
}

}  // namespace parameterfacts
