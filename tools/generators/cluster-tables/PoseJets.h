// The coarse-grid jets of a labelled face in its nine pose variants, made by
// the extractor's own steps: the face warped with its eyes on the normalised
// eye positions and turned by the variant's yaw and pitch, its lighting
// normalised, and the jets taken at the coarse grid's points.
#pragma once

#include <string>
#include <vector>

#include "cascade-trainer/FaceCrops.h"
#include "NLExtractor.h"
#include "face/settings/NleExtractParams.h"

namespace clustertables {

// A new extractor, whose Extract block (with its coarse grid) sets how
// faces are normalised and their jets taken.
class CodingSetup {
 public:
  CodingSetup();
  ~CodingSetup();
  CodingSetup(const CodingSetup&) = delete;
  CodingSetup& operator=(const CodingSetup&) = delete;

  const NleExtractParams& Params() const;

 private:
  HNLExtractor extractor_ = nullptr;
};

inline constexpr int kVariantCount = 9;
inline constexpr int kPointCount = 81;
inline constexpr int kJetLength = 129;

// kVariantCount x kPointCount jets of kJetLength values, variant-major;
// throws std::runtime_error when the image cannot be read or a step fails.
std::vector<float> PoseJetsOf(const cascadetrain::LabelledFace& face, const CodingSetup& setup);

}  // namespace clustertables
