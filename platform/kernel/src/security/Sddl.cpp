// The SDDL subset of the access lists: "D:" and allow entries.
#include "security/AccessList.h"

namespace platform::kernel {

namespace {

// "A;;<rights>;;;<SID>": type, flags, rights, object type, inherited object
// type, SID.
std::optional<AccessEntry> ParseEntry(std::wstring_view text) {
  std::array<std::wstring_view, 6> fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t semicolon = text.find(L';');
    // A semicolon must end each of the first five fields and must be absent after the sixth, so an
    // entry with too few or too many fields fails here.
    if ((semicolon == std::wstring_view::npos) != (i + 1 == fields.size())) return std::nullopt;
    fields[i] = text.substr(0, semicolon);
    text.remove_prefix(semicolon == std::wstring_view::npos ? text.size() : semicolon + 1);
  }
  if (fields[0] != L"A" || !fields[1].empty() || !fields[3].empty() || !fields[4].empty()) {
    return std::nullopt;
  }
  const auto mask = ParseNumber(fields[2]);
  const auto sid = Sid::Parse(fields[5]);
  if (!mask || !sid) return std::nullopt;
  return AccessEntry{*mask, *sid};
}

}  // namespace

std::optional<AccessList> ParseSddl(std::wstring_view text) {
  // Empty text gives the list that is not present and allows everything; "D:" alone gives a
  // present list without entries, which grants no right.
  if (text.empty()) return AccessList();
  if (!text.starts_with(L"D:")) return std::nullopt;
  text.remove_prefix(2);

  AccessList list = AccessList::Empty();
  while (!text.empty()) {
    const std::size_t close = text.find(L')');
    if (text.front() != L'(' || close == std::wstring_view::npos) return std::nullopt;
    // In "(A;;0x1;;;WD)" the parenthesis closes at index 12, so the 11 characters from index 1 are
    // parsed.
    const auto entry = ParseEntry(text.substr(1, close - 1));
    // A 17th entry makes the whole text fail instead of being dropped.
    if (!entry || !list.Add(*entry)) return std::nullopt;
    text.remove_prefix(close + 1);
  }
  return list;
}

}  // namespace platform::kernel
