// The readers of the four kinds of source file. Each adds what it reads to
// the tree and reports every line it cannot use; a definition that repeats
// a number already in the tree is reported and dropped.
#pragma once

#include <string>

#include "Diagnostics.h"
#include "ResourceSource.h"
#include "SourceFile.h"

namespace resgen {

// layouts/<n>.dlg: one dialog template.
void ReadLayout(const SourceFile& file, ResourceSource& tree, Diagnostics& diagnostics);

// <language>/texts.txt: strings, captions and control texts.
void ReadTexts(const SourceFile& file, LanguageTexts& texts, Diagnostics& diagnostics);

// bitmaps.txt: one bitmap per line.
void ReadBitmaps(const SourceFile& file, ResourceSource& tree, Diagnostics& diagnostics);

// rtf/<language>/<n>.rtf: one help text, kept byte for byte.
void ReadRtf(const SourceFile& file, int number, std::map<int, RtfText>& texts,
             Diagnostics& diagnostics);

// "first at file:line", for the message about a repeated number.
std::string FirstAt(const SourcePlace& place);

}  // namespace resgen
