/*
 * Decides matches by comparing name endings. FilterMatches cuts the filter at each ";" and passes
 * the pieces to MaskMatches until one fits.
 */
#include "formats/FileNameMatching.h"

#include <cwctype>

namespace nraster {
namespace {

NWChar UpperCase(NWChar c) {
  return static_cast<NWChar>(std::towupper(static_cast<std::wint_t>(c)));
}

}  // namespace

bool MaskMatches(std::u16string_view mask, std::u16string_view fileName) {
  if (mask.empty() || mask.front() != u'*') return false;
  const std::u16string_view ending = mask.substr(1);
  if (ending.size() > fileName.size()) return false;
  if (ending.find_first_of(u"*?") != std::u16string_view::npos) return false;
  // The size test above keeps this subtraction from wrapping: "*.bmp" against "scan.bmp" compares
  // the last 4 of 8 characters.
  const std::u16string_view tail = fileName.substr(fileName.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (UpperCase(ending[i]) != UpperCase(tail[i])) return false;
  }
  return true;
}

bool FilterMatches(std::u16string_view filter, std::u16string_view fileName) {
  while (true) {
    const std::size_t separator = filter.find(u';');
    if (MaskMatches(filter.substr(0, separator), fileName)) return true;
    // The last mask has no ";" after it; an empty filter counts as one empty mask and matches
    // nothing.
    if (separator == std::u16string_view::npos) return false;
    filter.remove_prefix(separator + 1);
  }
}

std::optional<std::u16string_view> FileExtension(std::u16string_view fileName) {
  // "a.b/scan" stops at the "/" and gives none, while "a.tar.gz" gives ".gz".
  const std::size_t found = fileName.find_last_of(u"./\\:");
  if (found == std::u16string_view::npos || fileName[found] != u'.') return std::nullopt;
  return fileName.substr(found);
}

}  // namespace nraster
