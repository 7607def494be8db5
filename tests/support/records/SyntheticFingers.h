// Synthetic finger and palm records for the matcher's tests and benchmarks.
//
// A master print is a set of minutiae on a smooth ridge-flow field, made
// from a seed. An impression of it turns and shifts the print, bends it a
// little (a smooth elastic displacement), jitters directions, drops some
// minutiae and adds spurious ones; its neighbour lists come from the records
// library and its ridge counts from the distance between the two minutiae
// and the print's ridge period. Two impressions of one master form a
// genuine pair; impressions of masters of other seeds are impostors. The
// same seeds give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "NDefs.h"

namespace synthetic {

using Bytes = std::vector<std::uint8_t>;

struct Minutia {
  double x;
  double y;
  // 1/256 turns, 0 to 255.
  NInt direction;
  // 0 unknown, 1 or 2.
  NInt type;
  // 255 unknown.
  NInt curvature;
  NInt g;
};

// The area a print covers, in 1/500 inch.
struct Area {
  double width;
  double height;
};

inline constexpr Area kFingerArea = {300, 400};
inline constexpr Area kPalmArea = {1400, 1800};

struct Master {
  std::vector<Minutia> minutiae;
  Area area;
  // Ridges per unit of distance are 1 / ridgePeriod.
  double ridgePeriod;
};

Master MakeMaster(std::uint32_t seed, NInt minutiaCount, Area area);

struct Impression {
  // Turn in 1/256 turns and shift, applied about the print's centre.
  double rotation;
  double shiftX;
  double shiftY;
  // Amplitude of the smooth displacement.
  double elastic;
  // Largest change of a direction, and of a curvature or G.
  NInt directionJitter;
  NInt featureJitter;
  double dropRate;
  double spuriousRate;
};

// An impression with the rotation and shift drawn from the seed (up to
// maxRotation and maxShift), bent, jittered, with 15% of the minutiae lost
// and 10% spurious ones added.
Impression NaturalImpression(std::uint32_t seed, double maxRotation, double maxShift);
// The exact turn and shift, nothing else.
Impression RigidImpression(double rotation, double shiftX, double shiftY);

std::vector<Minutia> Impress(const Master& master, const Impression& impression,
                             std::uint32_t seed);

// The stored form of a finger (or palm) record holding the minutiae, with
// eight neighbours, their indexes and ridge counts.
Bytes SaveRecord(const std::vector<Minutia>& minutiae, bool isPalm, double ridgePeriod);

// A master of seed masterSeed impressed naturally with impressionSeed, saved.
Bytes NaturalRecord(std::uint32_t masterSeed, std::uint32_t impressionSeed, bool isPalm);

}  // namespace synthetic
