/*
 * Turns seeds into fingerprint or palm records without drawing an image. A master print of
 * scattered minutiae is made from one seed, an impression bends, turns, shifts and jitters it with
 * another, and SaveRecord writes the result through the record library. The helpers draw from a
 * generator passed by reference, so an added, removed or reordered draw changes what follows it
 * for the same seed.
 */
#include "records/SyntheticFingers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

#include "BioRecords.h"
#include "NErrors.h"

namespace synthetic {

namespace {

// Directions count 256 to the full turn, so pi/2 radians is 64.
constexpr double kUnitsPerRadian = 128.0 / std::numbers::pi;
// Minutiae of one print keep at least this distance.
constexpr double kMinSpacing = 10;
constexpr NInt kFingerMinutiae = 48;
constexpr NInt kPalmMinutiae = 700;
constexpr NInt kEightNeighborsWithIndexes = 6;

// Uniform numbers from a fixed generator, the same on every platform.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // Divides the raw 32-bit output by 2^32, so the result starts at low and stays below high; the
  // standard distributions may differ between libraries.
  double Uniform(double low, double high) {
    return low + (high - low) * (static_cast<double>(engine_()) / 4294967296.0);
  }
  NInt Below(NInt bound) { return static_cast<NInt>(Uniform(0, bound)); }
  bool Chance(double probability) { return Uniform(0, 1) < probability; }

 private:
  std::mt19937 engine_;
};

// The mask wraps negative and large values alike: -3 becomes 253 and 260 becomes 4.
NInt Wrapped(double direction) { return static_cast<NInt>(std::lround(direction)) & 0xFF; }

// The ridge flow of a loop: directions turn half as fast as the angle
// around the core, plus a slow wave.
double FlowDirection(double x, double y, const Area& area) {
  const double cx = area.width * 0.5;
  const double cy = area.height * 0.4;
  // Left of the core atan2 jumps from pi to -pi; halved, that is 128 units, the same ridge line
  // run the other way, so the flow shows no seam.
  const double around = std::atan2(y - cy, x - cx);
  return (0.5 * around + 0.3 * std::sin(x / 90.0)) * kUnitsPerRadian;
}

Minutia RandomMinutia(Random& random, const Area& area) {
  Minutia m{};
  m.x = random.Uniform(0, area.width);
  m.y = random.Uniform(0, area.height);
  // Endings and bifurcations run both ways along the flow.
  m.direction = Wrapped(FlowDirection(m.x, m.y, area) + (random.Chance(0.5) ? 128 : 0));
  m.type = 1 + random.Below(2);
  // Type 3 has no place in the version 2 stored form.
  if (random.Chance(0.1)) m.type = 0;
  // One in ten gets 255, which Jittered passes through unchanged.
  m.curvature = random.Chance(0.1) ? 255 : random.Below(120);
  m.g = random.Chance(0.1) ? 255 : random.Below(200);
  return m;
}

bool FarFromAll(const std::vector<Minutia>& minutiae, double x, double y) {
  return std::none_of(minutiae.begin(), minutiae.end(), [x, y](const Minutia& m) {
    return std::hypot(m.x - x, m.y - y) < kMinSpacing;
  });
}

// Adds -jitter to +jitter: a jitter of 5 draws 0 to 10 and subtracts 5. The limit of 254 used by
// Impress keeps an ordinary value from becoming 255.
NInt Jittered(Random& random, NInt value, NInt jitter, NInt limit) {
  if (value == 255) return value;
  return std::clamp(value + random.Below(2 * jitter + 1) - jitter, 0, limit);
}

struct RecordFree {
  void operator()(NObject* hRecord) const { NObjectFree(hRecord); }
};

}  // namespace

Master MakeMaster(std::uint32_t seed, NInt minutiaCount, Area area) {
  Random random(seed);
  // The ridge period is drawn before the minutiae, so it depends on the seed alone and not on the
  // count or area.
  Master master{{}, area, random.Uniform(8, 11)};
  // A dense print stops short of its count rather than searching forever.
  for (NInt attempt = 0;
       attempt < 50 * minutiaCount && static_cast<NInt>(master.minutiae.size()) < minutiaCount;
       ++attempt) {
    const Minutia m = RandomMinutia(random, area);
    if (FarFromAll(master.minutiae, m.x, m.y)) master.minutiae.push_back(m);
  }
  return master;
}

Impression NaturalImpression(std::uint32_t seed, double maxRotation, double maxShift) {
  // NaturalRecord hands the same seed here and to Impress; the xor gives this generator another
  // stream, or the rotation would follow from the same draw as the bend's phase.
  Random random(seed ^ 0x9E3779B9u);
  return {random.Uniform(-maxRotation, maxRotation),
          random.Uniform(-maxShift, maxShift),
          random.Uniform(-maxShift, maxShift),
          3.0,
          3,
          5,
          0.15,
          0.10};
}

// With the rates, jitters and bend at 0, Impress keeps the master's minutiae in order, adding and
// dropping none.
Impression RigidImpression(double rotation, double shiftX, double shiftY) {
  return {rotation, shiftX, shiftY, 0, 0, 0, 0, 0};
}

std::vector<Minutia> Impress(const Master& master, const Impression& impression,
                             std::uint32_t seed) {
  Random random(seed);
  const double radians = impression.rotation / kUnitsPerRadian;
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  const double cx = master.area.width * 0.5;
  const double cy = master.area.height * 0.5;
  // The print's centre goes to (margin, margin), far enough from the edges
  // that turned and shifted coordinates stay positive.
  const double margin = 0.5 * std::hypot(master.area.width, master.area.height) + 100;
  const double phaseX = random.Uniform(0, 6.3);
  const double phaseY = random.Uniform(0, 6.3);
  // Bends first, then turns about the centre, then shifts. A rotation of 64 takes a point 10 right
  // of the centre to 10 further along y, and its direction grows by the same 64.
  const auto place = [&](const Minutia& m) {
    Minutia placed = m;
    const double bentX = m.x + impression.elastic * std::sin(m.y / 60.0 + phaseX);
    const double bentY = m.y + impression.elastic * std::sin(m.x / 60.0 + phaseY);
    const double dx = bentX - cx;
    const double dy = bentY - cy;
    placed.x = margin + dx * cosine - dy * sine + impression.shiftX;
    placed.y = margin + dx * sine + dy * cosine + impression.shiftY;
    placed.direction = Wrapped(m.direction + impression.rotation);
    placed.direction = (placed.direction + random.Below(2 * impression.directionJitter + 1) -
                        impression.directionJitter) &
                       0xFF;
    placed.curvature = Jittered(random, m.curvature, impression.featureJitter, 254);
    placed.g = Jittered(random, m.g, impression.featureJitter, 254);
    return placed;
  };
  std::vector<Minutia> minutiae;
  for (const Minutia& m : master.minutiae) {
    if (!random.Chance(impression.dropRate)) minutiae.push_back(place(m));
  }
  // The count comes from the master's size, not from what was kept: a rate of 0.1 on 48 minutiae
  // gives 5.
  const auto spurious = static_cast<NInt>(
      std::lround(impression.spuriousRate * static_cast<double>(master.minutiae.size())));
  for (NInt i = 0; i < spurious; ++i) minutiae.push_back(place(RandomMinutia(random, master.area)));
  return minutiae;
}

Bytes SaveRecord(const std::vector<Minutia>& minutiae, bool isPalm, double ridgePeriod) {
  const uint16_t side = isPalm ? 4000 : 1000;
  HNObject hRecord = nullptr;
  if (NFRecordCreateEx(isPalm ? NTrue : NFalse, side, side, 500, 500, 0, &hRecord) != N_OK) {
    return {};
  }
  const std::unique_ptr<NObject, RecordFree> record(hRecord);
  NFRecordSetMinutiaFormat(hRecord, NFMF_HAS_CURVATURE | NFMF_HAS_G);
  for (const Minutia& m : minutiae) {
    const NFMinutia stored = {static_cast<uint16_t>(std::lround(std::clamp(m.x, 0.0, side - 1.0))),
                              static_cast<uint16_t>(std::lround(std::clamp(m.y, 0.0, side - 1.0))),
                              m.type,
                              static_cast<NByte>(m.direction),
                              0,
                              static_cast<NByte>(m.curvature),
                              static_cast<NByte>(m.g)};
    if (NFRecordAddMinutia(hRecord, &stored) != N_OK) return {};
  }
  NFRecordSetRidgeCountsType(hRecord, kEightNeighborsWithIndexes);
  for (NInt i = 0; i < static_cast<NInt>(minutiae.size()); ++i) {
    NInt slots = 0;
    NFRecordGetMinutiaNeighborCount(hRecord, i, &slots);
    for (NInt s = 0; s < slots; ++s) {
      NFMinutiaNeighbor neighbor{};
      NFRecordGetMinutiaNeighbor(hRecord, i, s, &neighbor);
      if (neighbor.Index < 0) continue;
      // Neighbour indexes address `minutiae` directly because the record was filled in the same
      // order.
      const Minutia& other = minutiae[static_cast<std::size_t>(neighbor.Index)];
      const double distance = std::hypot(other.x - minutiae[i].x, other.y - minutiae[i].y);
      // A distance of 90 at a ridge period of 9 counts as 10 ridges.
      neighbor.RidgeCount =
          std::min<NInt>(254, static_cast<NInt>(std::lround(distance / ridgePeriod)));
      NFRecordSetMinutiaNeighbor(hRecord, i, s, &neighbor);
    }
  }
  NSizeType size = 0;
  // The call without a buffer asks for the size; the second fills the buffer.
  if (NFRecordSaveToMemory(hRecord, nullptr, 0, 0, &size) != N_OK) return {};
  Bytes bytes(size);
  if (NFRecordSaveToMemory(hRecord, bytes.data(), size, 0, &size) != N_OK) return {};
  return bytes;
}

// The same master seed with different impression seeds gives different impressions of one print.
// The 16 units of rotation are 22.5 degrees either way.
Bytes NaturalRecord(std::uint32_t masterSeed, std::uint32_t impressionSeed, bool isPalm) {
  const Master master = isPalm ? MakeMaster(masterSeed, kPalmMinutiae, kPalmArea)
                               : MakeMaster(masterSeed, kFingerMinutiae, kFingerArea);
  const double maxShift = isPalm ? 60 : 30;
  const std::vector<Minutia> minutiae =
      Impress(master, NaturalImpression(impressionSeed, 16, maxShift), impressionSeed);
  return SaveRecord(minutiae, isPalm, master.ridgePeriod);
}

}  // namespace synthetic
