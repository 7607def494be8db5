// Loading and checking a whole resource source folder:
//
//   layouts/<n>.dlg          one dialog template each, shared by the languages
//   bitmaps.txt              the bitmaps, shared by the languages (optional)
//   <language>/texts.txt     strings, captions and control texts
//   rtf/<language>/<n>.rtf   help texts (optional)
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "resgen/Diagnostics.h"
#include "resgen/ResourceSource.h"

namespace resgen {

// Reads every file of the folder for the given languages (the first is the
// reference the others are checked against), then checks the tree as a
// whole. The tree is usable only when `diagnostics` stays empty.
ResourceSource LoadSourceTree(const std::filesystem::path& root,
                              const std::vector<std::string>& languages,
                              Diagnostics& diagnostics);

// The checks across files: every text exists in every language, every
// control that shows a text has one, texts name existing controls, a
// translation keeps its original's placeholders, RTF texts exist in every
// language, pictures name existing bitmaps.
void CheckSourceTree(const ResourceSource& tree, Diagnostics& diagnostics);

}  // namespace resgen
