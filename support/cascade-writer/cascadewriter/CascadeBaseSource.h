// Writes a cascade base as the C++ source from which the detector's cascades
// are compiled: one constexpr CascadeArrays object in namespace nle, every
// number in decimal, one weak classifier per line.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "face/detect/compiled/CascadeArrays.h"

namespace cascadegen {

struct CascadeBaseSource {
  // The object's name, such as kUprightCascadeBase.
  std::string_view name;
  // The comment at the top of the file: what the base is and what wrote it.
  std::string_view description;
  std::span<const NUInt> featureCounts;
  std::span<const NUInt> thresholds;
  std::span<const NUInt> totalErrors;
  std::span<const NleCalcFeature> calcFeatures;
  std::span<const NleHiddenFeature> hiddenFeatures;
};

void WriteCascadeBase(std::ostream& out, const CascadeBaseSource& base);

template <std::size_t StageCount, std::size_t FeatureCount>
CascadeBaseSource SourceOf(std::string_view name, std::string_view description,
                           const nle::CascadeArrays<StageCount, FeatureCount>& base) {
  return {name,
          description,
          base.featureCounts,
          base.thresholds,
          base.totalErrors,
          base.calcFeatures,
          base.hiddenFeatures};
}

}  // namespace cascadegen
