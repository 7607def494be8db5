// The quality measures gathered by eye distance, in bins of 10 pixels from
// 20 to 120 with one bin below and one above, and printed as a table.
#pragma once

#include <array>
#include <ostream>
#include <string>

#include "FaceMeasures.h"

namespace facequality {

class SizeTable {
 public:
  explicit SizeTable(int threshold) : threshold_(threshold) {}

  void Add(const FaceMeasures& measures);
  void CountMissedFace() { ++missedFaces_; }

  // One row per bin that holds a face, then a line of totals and a
  // machine-readable RESULT line named by title.
  void Print(const std::string& title, std::ostream& out) const;

 private:
  struct Bin {
    int faces = 0;
    int passed = 0;
    double countQuality = 0;
    double constantsQuality = 0;
    double sharpnessQuality = 0;
    double normalisedSharpness = 0;
    double photoSharpness = 0;
  };
  static constexpr int kBinCount = 12;
  static int BinOf(double eyeDistance);
  static std::string BinName(int bin);

  int threshold_;
  int missedFaces_ = 0;
  std::array<Bin, kBinCount> bins_{};
};

}  // namespace facequality
