// How two face records compare: the largest number of equal bits over the
// pairs of their subrecords (binary feature vectors of one size), as a
// fraction of the vector's bits, normalised between two anchor fractions
// and corrected by the subrecord counts into a score between 0 and 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NDefs.h"

namespace nmatch {

// The anchors of the normalised score and the scale between them,
// 1 / (ScoreHigh - ScoreLow), which the two setters keep finite.
struct FaceNormalisation {
  NBool use;
  double scoreLow;
  double scoreHigh;
  double scale;
};

// What MatchingSpeed sets: comparisons of records with more than count
// subrecords in all stop as soon as the best equal-bit count is below bits.
struct FaceGate {
  NInt count;
  NInt bits;
};

// The first count subrecords of a record, each a block of the record's
// subrecord size.
struct FaceSubrecords {
  NByte* const* blocks;
  NInt count;
};

// The largest equal-bit count over the probe subrecords in order and,
// within each, the gallery subrecords in order, ended early by the gate.
std::uint64_t BestEqualBits(const FaceSubrecords& probe, const FaceSubrecords& gallery,
                            std::size_t subrecordSize, const FaceGate& gate);

// The score of a best equal-bit count, with the subrecord counts compared;
// 0 below the threshold.
double FaceScore(std::uint64_t bestEqualBits, std::size_t subrecordSize, NInt probeCount,
                 NInt galleryCount, const FaceNormalisation& normalisation,
                 double matchingThreshold);

}  // namespace nmatch
