// The ordered key/value list that a NISTCOM comment holds, and its text: one
// line per entry, the key, one blank and the value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/CoderStatus.h"

namespace nraster {

class FetList {
 public:
  struct Entry {
    std::string name;
    // Absent for a key without value.
    std::optional<std::string> value;
  };

  const std::vector<Entry>& Entries() const { return entries_; }

  // The entry whose name is exactly `name`, or null.
  const Entry* Find(std::string_view name) const;

 private:
  friend CoderStatus FetListSet(std::string_view name, std::optional<std::string_view> value,
                                FetList& list) noexcept;

  std::vector<Entry> entries_;
};

// Replaces the value of the entry named `name`, in its place, or appends a
// new entry at the end. On failure the list is unchanged.
CoderStatus FetListSet(std::string_view name, std::optional<std::string_view> value,
                       FetList& list) noexcept;

// The value of "PPI" (absent when the entry has none); kNotFound without
// the entry.
CoderStatus FetListGetPpi(const FetList& list, std::optional<std::string_view>& value);

// True with the value of "LOSSY" when the list holds that entry.
bool FetListGetLossy(const FetList& list, std::optional<std::string_view>& value);

// Each entry as its name, a blank and its value, lines separated by a line
// feed, with none after the last.
CoderStatus FetListToText(const FetList& list, std::string& text) noexcept;

// The entries of a text as FetListToText writes it: the key runs to the
// first blank, tab or line feed, the value from the next other character to
// the end of the line, and runs of blanks, tabs and line feeds separate the
// entries. kCorruptData, with the list left empty, for a line that starts
// with a blank or tab.
CoderStatus FetListFromText(std::string_view text, FetList& list) noexcept;

}  // namespace nraster
