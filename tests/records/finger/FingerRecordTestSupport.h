// Helpers of the finger record tests: records built through the accessors,
// minutia sets filled in place as the fingerprint extractor fills them, and
// the neighbour lists read back as plain values, and finger templates with
// their palm flag.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "NFTemplate.h"
#include "records/RecordTestSupport.h"

// Found by argument lookup: the item records live in the global namespace.
inline bool operator==(const NFMinutiaNeighbor& a, const NFMinutiaNeighbor& b) {
  return a.Index == b.Index && a.RidgeCount == b.RidgeCount;
}
inline bool operator==(const NFMinutia& a, const NFMinutia& b) {
  return a.X == b.X && a.Y == b.Y && a.Type == b.Type && a.Angle == b.Angle &&
         a.Quality == b.Quality && a.Curvature == b.Curvature && a.G == b.G;
}

inline bool operator==(const NFCore& a, const NFCore& b) {
  return a.X == b.X && a.Y == b.Y && a.Angle == b.Angle;
}
inline bool operator==(const NFDelta& a, const NFDelta& b) {
  return a.X == b.X && a.Y == b.Y && a.Angle1 == b.Angle1 && a.Angle2 == b.Angle2 &&
         a.Angle3 == b.Angle3;
}
inline bool operator==(const NFDoubleCore& a, const NFDoubleCore& b) {
  return a.X == b.X && a.Y == b.Y;
}

inline std::ostream& operator<<(std::ostream& out, const NFMinutiaNeighbor& n) {
  return out << '{' << n.Index << ", " << n.RidgeCount << '}';
}

namespace fingertest {

using recordtest::Object;

inline NFRecord* FingerFields(HNObject hRecord) { return reinterpret_cast<NFRecord*>(hRecord); }
inline HNObject MainSet(HNObject hRecord) { return &FingerFields(hRecord)->SubRecord.header; }

inline Object NewFingerTemplate(NBool isPalm) {
  HNObject hTemplate = nullptr;
  EXPECT_EQ(NFTemplateCreateEx(isPalm, 0, &hTemplate), 0);
  return Object(hTemplate);
}

// -1 when the flag cannot be read.
inline NBool IsPalmTemplate(HNObject hTemplate) {
  NBool value = -1;
  EXPECT_EQ(NFTemplateIsPalm(hTemplate, &value), 0);
  return value;
}

// The angle that survives the stored steps of 1.5 degrees.
inline NByte StoredAngle(NInt angle) {
  const NInt direction = (angle * 240 + 128) >> 8;
  return static_cast<NByte>((direction * 256 + 120) / 240);
}

inline NFMinutia Minutia(uint16_t x, uint16_t y, NByte angle = 0, NInt type = 1,
                         NByte quality = 0) {
  return {x, y, type, angle, quality, 255, 255};
}

// A record of 1000 x 1000 pixels at 500 ppi unless told otherwise.
inline Object NewFingerRecord(NUInt flags = 0, uint16_t width = 1000, uint16_t height = 1000,
                              uint16_t resolution = 500) {
  HNObject hRecord = nullptr;
  EXPECT_EQ(NFRecordCreate(width, height, resolution, resolution, flags, &hRecord), 0);
  return Object(hRecord);
}

inline Object NewPalmRecord(uint16_t width = 4000, uint16_t height = 4000) {
  HNObject hRecord = nullptr;
  EXPECT_EQ(NFRecordCreateEx(NTrue, width, height, 500, 500, 0, &hRecord), 0);
  return Object(hRecord);
}

inline void AddMinutiae(HNObject hRecord, const std::vector<NFMinutia>& minutiae) {
  for (const NFMinutia& minutia : minutiae) ASSERT_EQ(NFRecordAddMinutia(hRecord, &minutia), 0);
}

// Appends a minutia with an empty neighbour list to a set, in place.
inline void AppendInPlace(NFSubRecord& subRecord, const NFMinutia& minutia) {
  NFMinutiaNeighborList empty{};
  for (NFMinutiaNeighbor& slot : empty.Neighbors) slot = {-1, 255};
  nbase::ListAdd(subRecord.Minutiae, minutia, N_LIST_EXPRESSION((subRecord.Minutiae).Count));
  nbase::ListAdd(subRecord.MinutiaeNeighbors, empty,
                 N_LIST_EXPRESSION((subRecord.MinutiaeNeighbors).Count));
}

// The neighbours of one minutia of the main set, as the accessors give them.
inline std::vector<NFMinutiaNeighbor> Neighbors(HNObject hRecord, NInt minutiaIndex) {
  NInt count = -1;
  EXPECT_EQ(NFRecordGetMinutiaNeighborCount(hRecord, minutiaIndex, &count), 0);
  std::vector<NFMinutiaNeighbor> neighbors(static_cast<std::size_t>(std::max(count, 0)));
  if (!neighbors.empty()) {
    EXPECT_EQ(NFRecordGetMinutiaNeighbors(hRecord, minutiaIndex, neighbors.data()), 0);
  }
  return neighbors;
}

// The neighbour positions of one list of a set, read in place.
inline std::vector<NInt> PositionsInPlace(const NFSubRecord& subRecord, NInt minutiaIndex) {
  const NFMinutiaNeighborList& list = subRecord.MinutiaeNeighbors.Items[minutiaIndex];
  std::vector<NInt> positions;
  for (NInt k = 0; k < list.Count; ++k) {
    const NInt index = list.Neighbors[k].Index;
    positions.push_back(index == -1 ? -1 : index & 0xFFFF);
  }
  return positions;
}

inline std::vector<NFMinutia> Minutiae(HNObject hRecord) {
  NInt count = 0;
  EXPECT_EQ(NFRecordGetMinutiaCount(hRecord, &count), 0);
  std::vector<NFMinutia> minutiae(static_cast<std::size_t>(count));
  if (!minutiae.empty()) {
    EXPECT_EQ(NFRecordGetMinutiae(hRecord, minutiae.data()), 0);
  }
  return minutiae;
}

inline void SetRidgeCount(HNObject hRecord, NInt minutiaIndex, NInt slot, NInt ridgeCount) {
  NFMinutiaNeighbor neighbor{};
  ASSERT_EQ(NFRecordGetMinutiaNeighbor(hRecord, minutiaIndex, slot, &neighbor), 0);
  neighbor.RidgeCount = ridgeCount;
  ASSERT_EQ(NFRecordSetMinutiaNeighbor(hRecord, minutiaIndex, slot, &neighbor), 0);
}

}  // namespace fingertest
