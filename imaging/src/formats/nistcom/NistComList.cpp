/*
 * Keeps entries in insertion order with unique names and converts them to and from line text.
 * Parsing feeds each key through FetListSet, so a repeated key keeps its first position and takes
 * its last value. The getters hand out views into the list's own strings, which hold only until
 * that entry or the list changes.
 */
#include "formats/nistcom/NistComList.h"

#include <algorithm>
#include <new>

#include "formats/nistcom/NistComKeys.h"

namespace nraster {

namespace {

// Characters that end a key, and whose runs separate entries.
constexpr std::string_view kSeparators = " \t\n";
// Leaves out the line feed, so that a key without value does not take the next line as its value.
constexpr std::string_view kBlanks = " \t";

// The entry named exactly `name`, or the end of the entries.
template <typename Entries>
auto FindNamed(Entries& entries, std::string_view name) {
  return std::find_if(entries.begin(), entries.end(),
                      [name](const FetList::Entry& entry) { return entry.name == name; });
}

// The position of the first character of `text` from `from` on that is not
// in `set`, or the text's size.
std::size_t SkipAll(std::string_view text, std::size_t from, std::string_view set) {
  // A search without a match returns npos, the largest size, which the minimum turns into the
  // text's size.
  return std::min(text.find_first_not_of(set, from), text.size());
}

// The position of the first character from `from` on that is in `set`, or
// the text's size.
std::size_t FindAny(std::string_view text, std::size_t from, std::string_view set) {
  return std::min(text.find_first_of(set, from), text.size());
}

}  // namespace

const FetList::Entry* FetList::Find(std::string_view name) const {
  const auto found = FindNamed(entries_, name);
  return found == entries_.end() ? nullptr : &*found;
}

CoderStatus FetListSet(std::string_view name, std::optional<std::string_view> value,
                       FetList& list) noexcept {
  try {
    // Copying before the list is touched keeps it unchanged when memory runs out, and lets the
    // value be a view into the entry that is about to be replaced.
    std::optional<std::string> copy;
    if (value) copy.emplace(*value);
    const auto found = FindNamed(list.entries_, name);
    if (found != list.entries_.end()) {
      found->value = std::move(copy);
    } else {
      list.entries_.push_back({std::string(name), std::move(copy)});
    }
    return CoderStatus::kOk;
  } catch (const std::bad_alloc&) {
    return CoderStatus::kOutOfMemory;
  }
}

CoderStatus FetListGetPpi(const FetList& list, std::optional<std::string_view>& value) {
  const FetList::Entry* entry = list.Find(nistcom::kPpi);
  if (entry == nullptr) return CoderStatus::kNotFound;
  value = entry->value;
  return CoderStatus::kOk;
}

bool FetListGetLossy(const FetList& list, std::optional<std::string_view>& value) {
  const FetList::Entry* entry = list.Find(nistcom::kLossy);
  if (entry == nullptr) return false;
  value = entry->value;
  return true;
}

CoderStatus FetListToText(const FetList& list, std::string& text) noexcept {
  try {
    std::string built;
    for (const FetList::Entry& entry : list.Entries()) {
      if (!built.empty()) built += '\n';
      built += entry.name;
      built += ' ';
      // An entry without value still ends in its blank, and so does one with an empty value; both
      // read back as absent.
      if (entry.value) built += *entry.value;
    }
    text = std::move(built);
    return CoderStatus::kOk;
  } catch (const std::bad_alloc&) {
    return CoderStatus::kOutOfMemory;
  }
}

CoderStatus FetListFromText(std::string_view text, FetList& list) noexcept {
  FetList read;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t keyEnd = FindAny(text, position, kSeparators);
    // Each round ends on a non-separator, so an empty key arises only when the text itself begins
    // with a blank, tab or line feed.
    if (keyEnd == position) {
      list = FetList{};
      return CoderStatus::kCorruptData;
    }
    const std::string_view key = text.substr(position, keyEnd - position);
    const std::size_t valueStart = SkipAll(text, keyEnd, kBlanks);
    const std::size_t valueEnd = FindAny(text, valueStart, "\n");
    std::optional<std::string_view> value;
    // For "PPI 500\nLOSSY 1" the first key ends at 3, its value spans 4 to 7, and the next round
    // starts at 8. Trailing blanks stay in the value.
    if (valueEnd > valueStart) value = text.substr(valueStart, valueEnd - valueStart);
    const CoderStatus status = FetListSet(key, value, read);
    if (status != CoderStatus::kOk) {
      list = FetList{};
      return status;
    }
    position = SkipAll(text, valueEnd, kSeparators);
  }
  list = std::move(read);
  return CoderStatus::kOk;
}

}  // namespace nraster
