// The readers of the four kinds of source file. Each adds what it reads to
// the tree and reports every line it cannot use; a definition that repeats
// a number already in the tree is reported and dropped.
#pragma once

#include <string>
#include <vector>

#include "resgen/Diagnostics.h"
#include "resgen/LineTokens.h"
#include "resgen/ResourceSource.h"
#include "resgen/SourceFile.h"

namespace resgen {

// Calls `read(tokens, place)` for each line of `file` that holds words, until
// it returns false; a line that cannot be split into words is reported and
// skipped.
template <typename Read>
void ForEachLine(const SourceFile& file, Diagnostics& diagnostics, Read read) {
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const TokenizedLine tokenized = TokenizeLine(file.lines[i]);
    if (!tokenized.error.empty()) {
      diagnostics.Error(file.At(i), tokenized.error);
    } else if (!tokenized.tokens.empty() && !read(tokenized.tokens, file.At(i))) {
      return;
    }
  }
}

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
