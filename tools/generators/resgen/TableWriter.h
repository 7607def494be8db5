// Writes a checked source tree as C++: one source with the bitmaps, which
// every language shares, and one source per language with its string table,
// dialog template records, RTF texts and the platform::ModuleResources table
// that a module registers with platform::RegisterModuleResources.
#pragma once

#include <string>

#include "resgen/ResourceSource.h"

namespace resgen {

struct TableNames {
  std::string prefix;    // names the generated symbols' namespace, e.g. "LogonUi"
  std::string header;    // the header declaring the table functions, as #included
  std::string function;  // the qualified function returning the language's table
};

// The bitmaps as constant byte arrays in namespace resgen_<prefix>.
std::string WriteBitmapSource(const ResourceSource& tree, const std::string& prefix);

// The table of `language`, whose bitmaps come from the bitmap source.
std::string WriteLanguageSource(const ResourceSource& tree, const std::string& language,
                                const TableNames& names);

}  // namespace resgen
