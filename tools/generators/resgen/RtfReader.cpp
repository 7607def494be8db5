// Checks an RTF help text before it is carried byte for byte: it is an RTF 1
// document, it is plain ASCII (other characters are written \'xx in code page
// 1252), and its groups are balanced, since a reader that meets an unclosed
// group drops the text after it.
#include "resgen/SourceReaders.h"

namespace resgen {
namespace {

// Returns the place of the first fault and its message, or nothing.
std::optional<Diagnostic> FindFault(const SourceFile& file) {
  if (file.lines.empty() || file.lines[0].rfind("{\\rtf1", 0) != 0) {
    return Diagnostic{file.At(0), "an RTF text begins with '{\\rtf1'"};
  }
  std::vector<SourcePlace> openGroups;
  bool ended = false;
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const std::string& line = file.lines[i];
    for (std::size_t k = 0; k < line.size(); ++k) {
      const auto c = static_cast<unsigned char>(line[k]);
      if (c == '}' && openGroups.empty()) {
        return Diagnostic{file.At(i), "unbalanced braces: '}' closes no group"};
      }
      if (ended && c != ' ' && c != '\t') {
        return Diagnostic{file.At(i), "text after the end of the RTF document"};
      }
      if (c >= 0x80) {
        return Diagnostic{file.At(i), "a character outside ASCII; write it as \\'xx (code page 1252)"};
      }
      if (c == '\\') {
        ++k;  // the escaped character, \{ \} \\ among them, opens and closes nothing
      } else if (c == '{') {
        openGroups.push_back(file.At(i));
      } else if (c == '}') {
        openGroups.pop_back();
        ended = openGroups.empty();
      }
    }
  }
  if (!openGroups.empty()) {
    return Diagnostic{openGroups.back(), "unbalanced braces: this '{' is never closed"};
  }
  return std::nullopt;
}

}  // namespace

void ReadRtf(const SourceFile& file, int number, std::map<int, RtfText>& texts,
             Diagnostics& diagnostics) {
  if (const std::optional<Diagnostic> fault = FindFault(file)) {
    diagnostics.Error(fault->place, fault->message);
    return;
  }
  RtfText text;
  text.place = file.At(0);
  for (const std::string& line : file.lines) text.bytes += line + "\n";
  texts.emplace(number, std::move(text));
}

}  // namespace resgen
