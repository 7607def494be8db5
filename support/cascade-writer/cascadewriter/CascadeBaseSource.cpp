/*
 * Prints a cascade base as a C++ header that defines one constexpr object. WriteCascadeBase fixes
 * the order of the sections, and the helpers format the comment, the number arrays and the two
 * kinds of feature rows. The initialisers are positional, so the sections must follow the member
 * order of CascadeArrays.
 */
#include "cascadewriter/CascadeBaseSource.h"

#include <string>

namespace cascadegen {

namespace {

void WriteComment(std::ostream& out, std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    // The last line may lack a newline, in which case it ends with the text. "a\n\nb" gives "//
    // a", "//" and "// b"; an empty text gives nothing.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    out << (line.empty() ? "//" : "// ") << line << '\n';
    start = end + 1;
  }
}

void WriteNumbers(std::ostream& out, std::string_view title, std::span<const NUInt> numbers) {
  constexpr std::size_t kPerLine = 10;
  out << "    // " << title << "\n    {{";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i % kPerLine == 0) out << "\n        ";
    // The tenth number of a row gets a bare comma, avoiding a trailing space, and the last number
    // gets none: 12 numbers make a row of 10 and a row of 2.
    out << numbers[i]
        << (i + 1 < numbers.size() ? (i % kPerLine == kPerLine - 1 ? "," : ", ") : "");
  }
  out << "\n    }},\n";
}

void WriteCalcFeature(std::ostream& out, const NleCalcFeature& feature) {
  // The unary plus turns byte-sized fields into int, as a stream would print them as characters.
  out << "        {" << feature.Id << ", " << +feature.Type << ", " << +feature.X << ", "
      << +feature.Y << ", {";
  for (int k = 0; k < 6; ++k) out << (k > 0 ? ", " : "") << +feature.Sizes[k];
  out << "}, {" << +feature.Reserved[0] << ", " << +feature.Reserved[1] << ", "
      << +feature.Reserved[2] << "}},\n";
}

void WriteHiddenFeature(std::ostream& out, const NleHiddenFeature& hidden) {
  out << "        {" << hidden.Type << ", " << hidden.CornerCount << ", ";
  // The smallest int32 has no decimal literal of its own.
  if (hidden.Low == INT32_MIN) {
    out << "INT32_MIN";
  } else {
    out << hidden.Low;
  }
  out << ", " << hidden.Width << "u, " << hidden.InsideValue << "u, " << hidden.OutsideValue
      << "u},\n";
}

}  // namespace

void WriteCascadeBase(std::ostream& out, const CascadeBaseSource& base) {
  WriteComment(out, base.description);
  // The array sizes come from featureCounts and calcFeatures alone, so the other spans must match
  // them in length.
  out << "#pragma once\n\n#include <cstdint>\n\n#include \"face/detect/compiled/CascadeArrays.h\"\n\nnamespace nle {\n\n"
      << "inline constexpr CascadeArrays<" << base.featureCounts.size() << ", "
      << base.calcFeatures.size() << "> " << base.name << " = {\n";
  WriteNumbers(out, "FeatureCounts", base.featureCounts);
  WriteNumbers(out, "Thresholds", base.thresholds);
  WriteNumbers(out, "TotalErrors", base.totalErrors);
  out << "    // CalcFeatures: Id, Type, X, Y, s1 .. s6, reserved\n    {{\n";
  for (const NleCalcFeature& feature : base.calcFeatures) WriteCalcFeature(out, feature);
  out << "    }},\n"
      << "    // HiddenFeatures: Type, CornerCount, Low, Width, InsideValue, OutsideValue\n"
      << "    {{\n";
  for (const NleHiddenFeature& hidden : base.hiddenFeatures) WriteHiddenFeature(out, hidden);
  out << "    }},\n};\n\n}  // namespace nle\n";
}

}  // namespace cascadegen
