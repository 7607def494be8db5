/*
 * Sorts measured faces into bins by eye distance, keeping sums rather than single values, and
 * divides by the bin's face count only when printing. Faces can therefore be added in any order,
 * and Print can be called at any point without changing the table. Missed faces stay outside the
 * bins and appear only in the closing lines.
 */
#include "SizeTable.h"

#include <algorithm>
#include <cstdio>

namespace facequality {

// Distances below 20 go to bin 0 and the rest advance one bin per 10 pixels: 20 and 29.9 give 1,
// 30 gives 2, 119 gives 10. The cap sends 120 and above to the last bin, 11.
int SizeTable::BinOf(double eyeDistance) {
  if (eyeDistance < 20) return 0;
  return std::min(kBinCount - 1, 1 + static_cast<int>((eyeDistance - 20) / 10));
}

std::string SizeTable::BinName(int bin) {
  if (bin == 0) return "<20";
  if (bin == kBinCount - 1) return ">=120";
  // This must mirror BinOf: bin 3 starts at 40 and reads 40-49, though a distance of 49.7 also
  // falls in it.
  const int low = 20 + 10 * (bin - 1);
  return std::to_string(low) + "-" + std::to_string(low + 9);
}

void SizeTable::Add(const FaceMeasures& measures) {
  Bin& bin = bins_[static_cast<std::size_t>(BinOf(measures.eyeDistance))];
  ++bin.faces;
  bin.passed += measures.overallQuality >= threshold_ ? 1 : 0;
  bin.countQuality += measures.countQuality;
  bin.constantsQuality += measures.constantsQuality;
  bin.sharpnessQuality += measures.sharpnessQuality;
  bin.normalisedSharpness += measures.normalisedSharpness;
  bin.photoSharpness += measures.photoSharpness;
}

void SizeTable::Print(const std::string& title, std::ostream& out) const {
  char line[160];
  out << title << " (means per bin; s = mean deviation from the 3 x 3 mean)\n";
  out << "  eye dist  faces  pass%  count  const  sharp  s(normalised)  s(photo box)\n";
  Bin total;
  for (int index = 0; index < kBinCount; ++index) {
    const Bin& bin = bins_[static_cast<std::size_t>(index)];
    // Skipping empty bins also keeps the divisions by n below away from zero.
    if (bin.faces == 0) continue;
    const double n = bin.faces;
    std::snprintf(line, sizeof line, "  %-8s %6d %6.1f %6.0f %6.0f %6.0f %14.2f %13.2f\n",
                  BinName(index).c_str(), bin.faces, 100.0 * bin.passed / n, bin.countQuality / n,
                  bin.constantsQuality / n, bin.sharpnessQuality / n, bin.normalisedSharpness / n,
                  bin.photoSharpness / n);
    out << line;
    total.faces += bin.faces;
    total.passed += bin.passed;
  }
  // A share from 0 to 1, zero when no face was found. The totals row prints it as a percentage,
  // the RESULT line as the plain share.
  const double passRate = total.faces > 0 ? static_cast<double>(total.passed) / total.faces : 0;
  std::snprintf(line, sizeof line, "  all      %6d %6.1f   (no face found: %d)\n", total.faces,
                100.0 * passRate, missedFaces_);
  out << line;
  out << "RESULT set=" << title << " faces=" << total.faces << " pass=" << passRate
      << " no_face=" << missedFaces_ << "\n\n";
}

}  // namespace facequality
