/*
 * Builds pseudo-random finger and palm records from a seed, and turns a record into plain values
 * that can be compared field by field. One generator is passed by reference through every drawing
 * step, so each value depends on all the draws before it. Header fields come first, because the
 * product type and minutia format drawn there steer the minutiae; ridge counts follow the
 * minutiae, and a stray item comes last. For comparison, a snapshot copies the lists out of the
 * record, and two snapshots are reduced to a text that is empty when they match.
 */
#include "records/finger/RandomFingerRecords.h"

#include <algorithm>
#include <random>
#include <sstream>

#include "NMemory.h"
#include "finger/FingerRecord.h"

namespace fingertest {

namespace {

// Coordinates have 11 bits in a version 2 item word, hence 2047. The palm limit is 14 bits, as
// version 3 puts the minutia type above bit 13 of x.
constexpr NInt kFingerCoordinateLimit = 2047;
constexpr NInt kPalmCoordinateLimit = 16383;
constexpr NInt kRidgeCountsTypes[] = {0, 1, 2, 5, 6, 132};
// Neighbour geometry keeps references closer than this on both axes and in
// distance.
constexpr NInt kNearestFar = 254;

// Draws from a seeded generator the same way on every platform.
class Dice {
 public:
  // The standard fixes the output of mt19937 for a given seed but not that of the distribution
  // classes, so the range reduction is done by hand in Roll.
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  // first to last, both included.
  NInt Roll(NInt first, NInt last) {
    // Takes one engine value per call. Roll(-3, 3) takes the remainder by 7, 0 to 6, and shifts it
    // to -3 to 3. The range must not be empty: last equal to first - 1 would divide by zero.
    return first + static_cast<NInt>(engine_() % static_cast<std::uint32_t>(last - first + 1));
  }
  // Chance(20) is true for the rolls 0 to 19. It uses up a draw whatever the outcome.
  bool Chance(NInt percent) { return Roll(0, 99) < percent; }
  template <typename T, std::size_t N>
  T Pick(const T (&choices)[N]) {
    return choices[Roll(0, static_cast<NInt>(N) - 1)];
  }

 private:
  std::mt19937 engine_;
};

// Gives the largest coordinate c whose pixel position c * resolution / 500, rounded to nearest, is
// still below size. That means c * resolution + 250 < 500 * size, hence the 251. With size 500 and
// resolution 500 it is 249749 / 500 = 499; size 1200 at resolution 250 gives 2398, which a finger
// record cuts to 2047.
NInt LargestInside(uint16_t size, uint16_t resolution, bool isPalm) {
  const NInt inside = (500 * NInt{size} - 251) / resolution;
  return std::min(inside, isPalm ? kPalmCoordinateLimit : kFingerCoordinateLimit);
}

// All four edges are inclusive, as RollX and RollY pass them straight to Roll.
struct Area {
  NInt left, top, right, bottom;
};

// Items cluster in a window of at most 600 units, so that minutiae have
// neighbours.
Area RandomArea(Dice& dice, NInt maxX, NInt maxY) {
  // The max with 0 keeps the range valid for small images. With maxX 499 the window is 0 to 499;
  // with maxX 2047 left is 0 to 1447 and right is left + 600.
  const NInt left = dice.Roll(0, std::max(0, maxX - 600));
  const NInt top = dice.Roll(0, std::max(0, maxY - 600));
  return {left, top, std::min(maxX, left + 600), std::min(maxY, top + 600)};
}

uint16_t RollX(Dice& dice, const Area& area) {
  return static_cast<uint16_t>(dice.Roll(area.left, area.right));
}
uint16_t RollY(Dice& dice, const Area& area) {
  return static_cast<uint16_t>(dice.Roll(area.top, area.bottom));
}

// One angle in five is -1, an unknown direction; the others fill the byte range.
NInt RollAngle(Dice& dice) { return dice.Chance(20) ? -1 : dice.Roll(0, 255); }

NFMinutia RollMinutia(Dice& dice, const Area& area, const RandomRecordShape& shape,
                      NInt minutiaFormat) {
  // The members of a braced list are evaluated left to right, so the draws have a fixed order.
  // Function call arguments would not give that guarantee.
  NFMinutia minutia = {RollX(dice, area),
                       RollY(dice, area),
                       dice.Roll(0, shape.maxMinutiaType),
                       static_cast<NByte>(dice.Roll(0, 255)),
                       static_cast<NByte>(dice.Roll(0, 100)),
                       static_cast<NByte>(dice.Roll(0, 255)),
                       static_cast<NByte>(dice.Roll(0, 255))};
  // Values the format does not declare are reset only after being drawn, so the format does not
  // shift the draws that follow.
  if ((minutiaFormat & NFMF_HAS_QUALITY) == 0) minutia.Quality = 0;
  if ((minutiaFormat & NFMF_HAS_CURVATURE) == 0) minutia.Curvature = 255;
  if ((minutiaFormat & NFMF_HAS_G) == 0) minutia.G = 255;
  return minutia;
}

// 255 has its own draw because both ranges below stop short of it. For a finger record that leaves
// sixteen possible values.
NInt RollRidgeCount(Dice& dice, bool isPalm) {
  if (dice.Chance(15)) return 255;
  return dice.Roll(0, isPalm ? 254 : 14);
}

// The distance test is strict: a gap of 254 along one axis alone gives 64516 < 64516 and is not
// near. Gaps of 200 and 150 give 62500 and are near.
bool AreNear(const NFMinutia& a, const NFMinutia& b) {
  const NInt dx = NInt{a.X} - NInt{b.X};
  const NInt dy = NInt{a.Y} - NInt{b.Y};
  return std::abs(dx) <= kNearestFar && std::abs(dy) <= kNearestFar &&
         dx * dx + dy * dy < kNearestFar * kNearestFar;
}

// A list of type 132: up to 16 distinct near minutiae in random order.
void RollVariableNeighbors(Dice& dice, NFSubRecord& set, NInt minutiaIndex, bool isPalm) {
  std::vector<NInt> candidates;
  for (NInt j = 0; j < set.Minutiae.Count; ++j) {
    if (j != minutiaIndex && AreNear(set.Minutiae.Items[minutiaIndex], set.Minutiae.Items[j])) {
      candidates.push_back(j);
    }
  }
  // A Fisher-Yates shuffle written out with Roll, since std::shuffle may use the engine
  // differently from one library to another.
  for (std::size_t i = candidates.size(); i > 1; --i) {
    std::swap(candidates[i - 1], candidates[static_cast<std::size_t>(dice.Roll(0, NInt(i) - 1))]);
  }
  // The drawn length is cut to what is available: a roll of 9 with 5 candidates gives 5
  // neighbours.
  const NInt count =
      std::min(dice.Roll(0, NFR_MAX_MINUTIA_NEIGHBOR_COUNT), static_cast<NInt>(candidates.size()));
  NFMinutiaNeighborList& list = set.MinutiaeNeighbors.Items[minutiaIndex];
  // Every slot is emptied first, also those past the new count, so nothing remains of the type 2
  // lists that RollRidgeCounts set up before.
  for (NFMinutiaNeighbor& slot : list.Neighbors) slot = {-1, 255};
  for (NInt k = 0; k < count; ++k) {
    list.Neighbors[k] = {candidates[static_cast<std::size_t>(k)], RollRidgeCount(dice, isPalm)};
  }
  list.Count = count;
}

// For types other than 132 the neighbour indexes already in the lists are kept and only the ridge
// counts are drawn.
void RollNeighbors(Dice& dice, NFSubRecord& set, NInt ridgeCountsType, bool isPalm) {
  for (NInt i = 0; i < set.MinutiaeNeighbors.Count; ++i) {
    if (ridgeCountsType == 132) {
      RollVariableNeighbors(dice, set, i, isPalm);
      continue;
    }
    NFMinutiaNeighborList& list = set.MinutiaeNeighbors.Items[i];
    for (NInt k = 0; k < list.Count; ++k) {
      // A slot without a neighbour keeps its ridge count and uses no draw.
      if (list.Neighbors[k].Index != -1)
        list.Neighbors[k].RidgeCount = RollRidgeCount(dice, isPalm);
    }
  }
}

// A smooth orientation field with holes, as the extractor finds it.
void RollBlockOrientations(Dice& dice, NFRecord& record) {
  // Both sides are at least 1, so the grid is never empty; the largest is 128 by 128, or 16384
  // cells.
  const NInt width = dice.Chance(10) ? 128 : dice.Roll(1, 40);
  const NInt height = dice.Chance(10) ? 128 : dice.Roll(1, 40);
  void* block = nullptr;
  NAlloc(static_cast<NSizeType>(width * height), &block);
  auto* cells = static_cast<NByte*>(block);
  NInt value = dice.Roll(0, 119);
  for (NInt i = 0; i < width * height; ++i) {
    // A rare jump to an unrelated orientation breaks the otherwise gradual walk.
    if (dice.Chance(3)) value = dice.Roll(0, 119);
    // Adding 120 keeps the remainder from going negative: 1 with a step of -3 becomes 118. Values
    // stay within 0 to 119.
    value = (value + dice.Roll(-3, 3) + 120) % 120;
    // A hole is written as 255 while value walks on underneath, so the field continues smoothly
    // after it.
    cells[i] = dice.Chance(20) ? 255 : static_cast<NByte>(value);
  }
  // The old grid is released before its pointer is overwritten; the record then holds the new
  // block, which is why it comes from NAlloc.
  NFree(record.BlockOrientations);
  record.BlockOrientations = cells;
  record.BoWidth = width;
  record.BoHeight = height;
}

void RollHeader(Dice& dice, HNObject hRecord, const RandomRecordShape& shape) {
  const bool isPalm = shape.isPalm;
  // MoveBeyondTheImage later recognises a palm record by an impression type of 10 or more, so
  // these two ranges must stay apart.
  EXPECT_EQ(NFRecordSetImpressionType(hRecord, isPalm ? dice.Roll(10, 15) : dice.Roll(0, 9)), 0);
  EXPECT_EQ(NFRecordSetPosition(hRecord, isPalm ? dice.Roll(20, 36) : dice.Roll(0, 10)), 0);
  const NInt patternClass = dice.Chance(10) ? 15 : dice.Roll(0, 12);
  EXPECT_EQ(NFRecordSetPatternClass(hRecord, isPalm ? 0 : patternClass), 0);
  EXPECT_EQ(NFRecordSetQuality(hRecord, static_cast<NByte>(dice.Roll(0, 255))), 0);
  EXPECT_EQ(NFRecordSetG(hRecord, static_cast<NByte>(dice.Roll(0, 255))), 0);
  // Must be set before RollMinutiae, which reads the format back from the record for every
  // minutia.
  EXPECT_EQ(NFRecordSetMinutiaFormat(hRecord, dice.Roll(0, 7)), 0);

  constexpr NInt kFullMasks[] = {0, 1, 7, 31};
  constexpr NInt kLightMasks[] = {0, 1};
  // The product goes in the high byte of the product type: product 2 with low byte 1 gives 0x0201.
  // Only products 1 and 2 can lead to a nonzero set mask below.
  const NInt product = shape.additionalSets ? dice.Roll(0, 3) : 0;
  const NInt lowByte = dice.Roll(0, 255);
  EXPECT_EQ(NFRecordSetCbeffProductType(hRecord, static_cast<uint16_t>(product << 8 | lowByte)), 0);
  NFRecord& record = *FingerFields(hRecord);
  record.SubRecordMask = product == 1   ? dice.Pick(kFullMasks)
                         : product == 2 ? dice.Pick(kLightMasks)
                                        : 0;
}

void RollMinutiae(Dice& dice, HNObject hRecord, const RandomRecordShape& shape, const Area& area) {
  NFRecord& record = *FingerFields(hRecord);
  const NInt mainCount = dice.Roll(0, shape.maxMinutiae);
  for (NInt i = 0; i < mainCount; ++i) {
    const NFMinutia minutia = RollMinutia(dice, area, shape, record.MinutiaFormat);
    EXPECT_EQ(NFRecordAddMinutia(hRecord, &minutia), 0);
  }
  // Index 0 is the main set, filled above through the record's own function. Set k belongs to mask
  // bit k - 1, so mask 7 fills sets 1 to 3 and mask 31 fills all five.
  for (int k = 1; k < 6; ++k) {
    if ((record.SubRecordMask & (1 << (k - 1))) == 0) continue;
    NFSubRecord& set = record.*nrec::kSubRecords[k];
    set.G = static_cast<NByte>(dice.Roll(0, 255));
    const NInt count = dice.Roll(0, shape.maxMinutiae);
    for (NInt i = 0; i < count; ++i) {
      AppendInPlace(set, RollMinutia(dice, area, shape, record.MinutiaFormat));
    }
  }
  record.SubRecord.G = static_cast<NByte>(dice.Roll(0, 255));
}

// Runs after RollMinutiae, because near neighbours are sought among the minutiae already present.
void RollRidgeCounts(Dice& dice, HNObject hRecord, bool isPalm) {
  const NInt type = dice.Pick(kRidgeCountsTypes);
  // Type 132 keeps the lists of another type; they are replaced below.
  if (type == 132) {
    EXPECT_EQ(NFRecordSetRidgeCountsType(hRecord, 2), 0);
  }
  EXPECT_EQ(NFRecordSetRidgeCountsType(hRecord, type), 0);
  NFRecord& record = *FingerFields(hRecord);
  for (NFSubRecord NFRecord::*set : nrec::kSubRecords)
    RollNeighbors(dice, record.*set, type, isPalm);
}

// One list in twenty is filled to the limit of 15 or 255 points, to reach the largest count; the
// rest hold 0 to 3.
template <typename Item>
void RollPoints(Dice& dice, HNObject hRecord, bool isPalm, NResult (*add)(HNFRecord, const Item*),
                Item (*roll)(Dice&, const Area&), const Area& area) {
  const NInt limit = isPalm ? 255 : 15;
  const NInt count = dice.Chance(5) ? limit : dice.Roll(0, 3);
  for (NInt i = 0; i < count; ++i) {
    const Item item = roll(dice, area);
    EXPECT_EQ(add(hRecord, &item), 0);
  }
}

NFCore RollCore(Dice& dice, const Area& area) {
  return {RollX(dice, area), RollY(dice, area), RollAngle(dice)};
}
// Each angle has its own chance of being -1, so one delta can mix known and unknown directions.
NFDelta RollDelta(Dice& dice, const Area& area) {
  return {RollX(dice, area), RollY(dice, area), RollAngle(dice), RollAngle(dice), RollAngle(dice)};
}
NFDoubleCore RollDoubleCore(Dice& dice, const Area& area) {
  return {RollX(dice, area), RollY(dice, area)};
}

// Moves one item of a list across the image's right or bottom edge, still
// within the coordinate range of the record's kind; false when the list is
// empty or the image reaches the end of that range.
template <typename Item>
bool MoveBeyondTheImage(Dice& dice, const NFRecord& record, NList<Item>& items) {
  if (items.Count == 0) return false;
  Item& item = items.Items[dice.Roll(0, items.Count - 1)];
  const bool isPalm = record.ImpressionType >= 10;
  const NInt limit = isPalm ? kPalmCoordinateLimit : kFingerCoordinateLimit;
  const bool acrossX = dice.Chance(50);
  const NInt inside = acrossX ? LargestInside(record.Width, record.HorzResolution, isPalm)
                              : LargestInside(record.Height, record.VertResolution, isPalm);
  // No coordinate is left beyond the image, as in a finger record 1200 wide at resolution 250,
  // where inside is already 2047.
  if (inside >= limit) return false;
  // With inside 499 the new coordinate is 500 to 599. The other coordinate keeps its place.
  const auto beyond = static_cast<uint16_t>(dice.Roll(inside + 1, std::min(limit, inside + 100)));
  (acrossX ? item.X : item.Y) = beyond;
  return true;
}

// Rolls 3 and 4 both choose a minutia set. The record stays unchanged when the chosen list is
// empty, the set is not in the mask, or the image leaves no room.
void PlaceStrayItem(Dice& dice, NFRecord& record) {
  switch (dice.Roll(0, 4)) {
    case 0:
      MoveBeyondTheImage(dice, record, record.Cores);
      return;
    case 1:
      MoveBeyondTheImage(dice, record, record.Deltas);
      return;
    case 2:
      MoveBeyondTheImage(dice, record, record.DoubleCores);
      return;
    default: {
      const int k = dice.Roll(0, 5);
      if (k == 0 || (record.SubRecordMask & (1 << (k - 1))) != 0) {
        MoveBeyondTheImage(dice, record, (record.*nrec::kSubRecords[k]).Minutiae);
      }
    }
  }
}

// Works on a copy, so the record keeps the upper bits that are masked off here.
std::vector<NFMinutiaNeighbor> ListPositions(const NFMinutiaNeighborList& list) {
  std::vector<NFMinutiaNeighbor> slots(list.Neighbors, list.Neighbors + list.Count);
  for (NFMinutiaNeighbor& slot : slots) {
    // -1 is left alone, since masking would turn the empty mark into index 65535.
    if (slot.Index != -1) slot.Index &= 0xFFFF;
    slot.RidgeCount &= 0xFF;
  }
  return slots;
}

template <typename T>
std::vector<T> Items(const NList<T>& list) {
  return std::vector<T>(list.Items, list.Items + list.Count);
}

// These overloads compare member by member and are preferred to the template below, which needs an
// operator== for its type.
bool Same(const NFCore& a, const NFCore& b) {
  return a.X == b.X && a.Y == b.Y && a.Angle == b.Angle;
}
bool Same(const NFDelta& a, const NFDelta& b) {
  return a.X == b.X && a.Y == b.Y && a.Angle1 == b.Angle1 && a.Angle2 == b.Angle2 &&
         a.Angle3 == b.Angle3;
}
bool Same(const NFDoubleCore& a, const NFDoubleCore& b) { return a.X == b.X && a.Y == b.Y; }
template <typename T>
bool Same(const T& a, const T& b) {
  return a == b;
}

// Adds "name" to out when the two lists differ, with the first index.
template <typename T>
void CompareLists(std::ostringstream& out, const char* name, const std::vector<T>& expected,
                  const std::vector<T>& actual) {
  // Returning here also keeps the loop below from indexing past the shorter list.
  if (expected.size() != actual.size()) {
    out << name << ": " << expected.size() << " items expected, " << actual.size() << " found; ";
    return;
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (!Same(expected[i], actual[i])) {
      out << name << " differ at " << i << "; ";
      return;
    }
  }
}

template <typename T>
void CompareValues(std::ostringstream& out, const char* name, const T& expected, const T& actual) {
  // The unary plus widens a byte to int, so a quality of 70 prints as 70 and not as the character
  // F.
  if (expected != actual)
    out << name << ": " << +expected << " expected, " << +actual << " found; ";
}

}  // namespace

Object RandomFingerRecord(std::uint32_t seed, const RandomRecordShape& shape) {
  // The only source of randomness for the record. Adding, removing or reordering a draw changes
  // what existing seeds produce from that point on.
  Dice dice(seed);
  const bool isPalm = shape.isPalm;
  const auto width = static_cast<uint16_t>(isPalm ? dice.Roll(300, 4000) : dice.Roll(100, 1200));
  const auto height = static_cast<uint16_t>(isPalm ? dice.Roll(300, 4000) : dice.Roll(100, 1200));
  const auto horzResolution = static_cast<uint16_t>(dice.Roll(250, 1000));
  const auto vertResolution = static_cast<uint16_t>(dice.Roll(250, 1000));
  HNObject hRecord = nullptr;
  EXPECT_EQ(NFRecordCreateEx(isPalm, width, height, horzResolution, vertResolution, 0, &hRecord),
            0);
  Object record(hRecord);
  const Area area = RandomArea(dice, LargestInside(width, horzResolution, isPalm),
                               LargestInside(height, vertResolution, isPalm));
  RollHeader(dice, hRecord, shape);
  RollMinutiae(dice, hRecord, shape, area);
  RollRidgeCounts(dice, hRecord, isPalm);
  RollPoints<NFCore>(dice, hRecord, isPalm, NFRecordAddCore, RollCore, area);
  RollPoints<NFDelta>(dice, hRecord, isPalm, NFRecordAddDelta, RollDelta, area);
  RollPoints<NFDoubleCore>(dice, hRecord, isPalm, NFRecordAddDoubleCore, RollDoubleCore, area);
  // The chance is drawn only when a grid is possible, so blockOrientations also affects the draws
  // after it.
  if (!isPalm && shape.blockOrientations && dice.Chance(50)) {
    RollBlockOrientations(dice, *FingerFields(hRecord));
  }
  // Being the last step, it leaves all earlier draws alone: the same seed with strayItems on gives
  // the same record apart from the moved item.
  if (shape.strayItems && dice.Chance(50)) PlaceStrayItem(dice, *FingerFields(hRecord));
  return record;
}

FingerRecordSnapshot Snapshot(HNObject hRecord) {
  NFRecord& record = *FingerFields(hRecord);
  FingerRecordSnapshot snapshot;
  snapshot.width = record.Width;
  snapshot.height = record.Height;
  snapshot.horzResolution = record.HorzResolution;
  snapshot.vertResolution = record.VertResolution;
  snapshot.position = record.Position;
  snapshot.impressionType = record.ImpressionType;
  snapshot.patternClass = record.PatternClass;
  snapshot.quality = record.Quality;
  snapshot.g = record.G;
  snapshot.cbeffProductType = record.CbeffProductType;
  snapshot.subRecordMask = record.SubRecordMask;
  snapshot.ridgeCountsType = record.RidgeCountsType;
  snapshot.minutiaFormat = record.MinutiaFormat;
  for (int k = 0; k < 6; ++k) {
    NFSubRecord& set = record.*nrec::kSubRecords[k];
    // The update has to come before the lists are read, as it may change the record's sets. All
    // six sets are copied, whether or not the mask names them.
    EXPECT_EQ(NFSubRecordUpdate(&set.header), 0) << "set " << k;
    MinutiaSetSnapshot& copy = snapshot.sets[k];
    copy.g = set.G;
    copy.minutiae = Items(set.Minutiae);
    for (NInt i = 0; i < set.MinutiaeNeighbors.Count; ++i) {
      copy.neighbors.push_back(ListPositions(set.MinutiaeNeighbors.Items[i]));
    }
  }
  snapshot.cores = Items(record.Cores);
  snapshot.deltas = Items(record.Deltas);
  snapshot.doubleCores = Items(record.DoubleCores);
  snapshot.boWidth = record.BoWidth;
  snapshot.boHeight = record.BoHeight;
  // Without cells the grid pointer is not touched and the vector stays empty.
  if (record.BoWidth * record.BoHeight != 0) {
    snapshot.blockOrientations.assign(record.BlockOrientations,
                                      record.BlockOrientations + record.BoWidth * record.BoHeight);
  }
  return snapshot;
}

// Every value or list adds at most one entry, so the text can name several differences, such as
// "width: 500 expected, 600 found; ".
std::string Difference(const FingerRecordSnapshot& expected, const FingerRecordSnapshot& actual) {
  std::ostringstream out;
  CompareValues(out, "width", expected.width, actual.width);
  CompareValues(out, "height", expected.height, actual.height);
  CompareValues(out, "horzResolution", expected.horzResolution, actual.horzResolution);
  CompareValues(out, "vertResolution", expected.vertResolution, actual.vertResolution);
  CompareValues(out, "position", expected.position, actual.position);
  CompareValues(out, "impressionType", expected.impressionType, actual.impressionType);
  CompareValues(out, "patternClass", expected.patternClass, actual.patternClass);
  CompareValues(out, "quality", expected.quality, actual.quality);
  CompareValues(out, "g", expected.g, actual.g);
  CompareValues(out, "cbeffProductType", expected.cbeffProductType, actual.cbeffProductType);
  CompareValues(out, "subRecordMask", expected.subRecordMask, actual.subRecordMask);
  CompareValues(out, "ridgeCountsType", expected.ridgeCountsType, actual.ridgeCountsType);
  CompareValues(out, "minutiaFormat", expected.minutiaFormat, actual.minutiaFormat);
  for (int k = 0; k < 6; ++k) {
    const std::string set = "set " + std::to_string(k);
    CompareValues(out, (set + " g").c_str(), expected.sets[k].g, actual.sets[k].g);
    CompareLists(out, (set + " minutiae").c_str(), expected.sets[k].minutiae,
                 actual.sets[k].minutiae);
    CompareLists(out, (set + " neighbours").c_str(), expected.sets[k].neighbors,
                 actual.sets[k].neighbors);
  }
  CompareLists(out, "cores", expected.cores, actual.cores);
  CompareLists(out, "deltas", expected.deltas, actual.deltas);
  CompareLists(out, "double cores", expected.doubleCores, actual.doubleCores);
  // The sides are compared as well as the cells, because a 2 by 1 grid and a 1 by 2 grid can hold
  // the same bytes.
  CompareValues(out, "boWidth", expected.boWidth, actual.boWidth);
  CompareValues(out, "boHeight", expected.boHeight, actual.boHeight);
  CompareLists(out, "block orientations", expected.blockOrientations, actual.blockOrientations);
  return out.str();
}

}  // namespace fingertest
