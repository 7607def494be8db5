// Empty finger records whose minutia sets the stage tests fill, and the
// minutiae of a set in a form that compares and prints.
#pragma once

#include <ostream>
#include <tuple>
#include <vector>

#include "biorecords/NFRecordLayout.h"
#include "extractors/finger/FingerTestSupport.h"

namespace fingertest {

inline ObjectPtr EmptyRecord(NUInt width, NUInt height, NInt ridgeCountsType = 0) {
  HNFRecord hRecord = nullptr;
  EXPECT_EQ(NFRecordCreate(static_cast<uint16_t>(width), static_cast<uint16_t>(height), 500, 500, 0, &hRecord),
            N_OK);
  reinterpret_cast<NFRecord*>(hRecord)->RidgeCountsType = ridgeCountsType;
  return ObjectPtr(hRecord);
}

// The handle is used as the address of the NFRecord itself. The reference does not keep the record
// alive, so hold the ObjectPtr for as long as the fields are used.
inline NFRecord& RecordFields(const ObjectPtr& record) { return *reinterpret_cast<NFRecord*>(record.get()); }

// Leaves out quality, G and neighbours, so two sets that compare equal here may still differ in
// those.
struct Found {
  NInt x;
  NInt y;
  NInt type;
  NInt direction;

  friend bool operator==(const Found&, const Found&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Found& m) {
    return out << "{" << m.x << ", " << m.y << ", type " << m.type << ", direction " << m.direction << "}";
  }
};

// Keeps the set's own order, so comparing two results also checks the order of the minutiae.
inline std::vector<Found> MinutiaeOf(const NFSubRecord& subRecord) {
  std::vector<Found> found;
  for (NInt i = 0; i < subRecord.Minutiae.Count; ++i) {
    const NFMinutia& m = subRecord.Minutiae.Items[i];
    found.push_back({m.X, m.Y, m.Type, m.Angle});
  }
  return found;
}

// The direction is cut to one byte, a full turn being 256: 128 points opposite to 0, and 256 wraps
// to 0.
inline NFMinutia MinutiaAt(NInt x, NInt y, NInt type, NInt direction) {
  return {static_cast<uint16_t>(x), static_cast<uint16_t>(y), type, static_cast<NByte>(direction), 0, 255, 255};
}

}  // namespace fingertest
