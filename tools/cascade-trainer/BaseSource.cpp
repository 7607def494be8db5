/*
 * Prints a ModelArrays as a header that holds one aggregate initialiser. The initialiser is
 * positional, so the blocks must keep the member order of CascadeArrays. Its two sizes come from
 * featureCounts and calcFeatures, and the other vectors have to match these in length.
 */
#include "BaseSource.h"

#include <climits>

namespace cascadetrain {

namespace {

// A final newline adds no extra line, and an empty line becomes a bare comment mark without a
// trailing space.
void WriteComment(std::ostream& out, std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    out << (line.empty() ? "//" : "// ") << line << '\n';
    start = end + 1;
  }
}

void WriteNumbers(std::ostream& out, std::string_view title, const std::vector<NUInt>& numbers) {
  constexpr std::size_t kPerLine = 10;
  out << "    // " << title << "\n    {{";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // With 12 numbers, index 9 ends its row with a bare comma, index 10 opens the second row and
    // index 11 gets no comma.
    if (i % kPerLine == 0) out << "\n        ";
    out << numbers[i]
        << (i + 1 < numbers.size() ? (i % kPerLine == kPerLine - 1 ? "," : ", ") : "");
  }
  out << "\n    }},\n";
}

}  // namespace

void WriteBaseSource(std::ostream& out, std::string_view objectName, std::string_view description,
                     const ModelArrays& model) {
  WriteComment(out, description);
  out << "#pragma once\n\n#include <cstdint>\n\n#include \"CascadeArrays.h\"\n\nnamespace nle {\n\n"
      << "inline constexpr CascadeArrays<" << model.featureCounts.size() << ", "
      << model.calcFeatures.size() << "> " << objectName << " = {\n";
  WriteNumbers(out, "FeatureCounts", model.featureCounts);
  WriteNumbers(out, "Thresholds", model.thresholds);
  WriteNumbers(out, "TotalErrors", model.totalErrors);
  out << "    // CalcFeatures: Id, Type, X, Y, s1 .. s6, reserved\n    {{\n";
  for (const NleCalcFeature& f : model.calcFeatures) {
    // Unary plus promotes byte-sized fields to int; the stream would otherwise print them as
    // characters.
    out << "        {" << f.Id << ", " << +f.Type << ", " << +f.X << ", " << +f.Y << ", {";
    for (int k = 0; k < 6; ++k) out << (k > 0 ? ", " : "") << +f.Sizes[k];
    out << "}, {0, 0, 0}},\n";
  }
  out << "    }},\n"
      << "    // HiddenFeatures: Type, CornerCount, Low, Width, InsideValue, OutsideValue\n"
      << "    {{\n";
  for (const NleHiddenFeature& h : model.hiddenFeatures) {
    out << "        {" << h.Type << ", " << h.CornerCount << ", ";
    // Written as digits, INT_MIN would be a minus applied to 2147483648, which does not fit an
    // int.
    if (h.Low == INT_MIN) {
      out << "INT32_MIN";
    } else {
      out << h.Low;
    }
    out << ", " << h.Width << "u, " << h.InsideValue << "u, " << h.OutsideValue << "u},\n";
  }
  out << "    }},\n};\n\n}  // namespace nle\n";
}

}  // namespace cascadetrain
