// Seeded random finger and palm records for the property tests of the stored
// forms, and a value copy of everything a record holds, for comparing a
// record with what a save and a load made of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/finger/FingerRecordTestSupport.h"

namespace fingertest {

struct RandomRecordShape {
  bool isPalm = false;
  // Every present minutia set holds 0 to this many minutiae.
  NInt maxMinutiae = 24;
  // Minutia types are drawn from 0 to this value; version 2 stores 0 to 2.
  NInt maxMinutiaType = 3;
  // Additional minutia sets, with a product type that allows them.
  bool additionalSets = true;
  // A grid of block orientations, in finger records only.
  bool blockOrientations = true;
  // Half of the records get one minutia or singular point beyond the image,
  // written in place as an extractor might write it: no stored form keeps
  // it.
  bool strayItems = false;
};

// The same seed and shape give the same record. Its header fields, minutiae
// and singular points are any that the record accepts (but for a stray item
// when the shape asks for them); its neighbour lists
// follow its ridge-counts type, lists of type 132 holding 0 to 16 neighbours
// close enough for neighbour geometry. Ridge counts are 0 to 14 or 255 in a
// finger record (what the compact encoding keeps), any byte in a palm
// record. Minutia sets beyond the main one and the grid are filled in place,
// as the extractor fills them. The record has no neighbour geometry.
Object RandomFingerRecord(std::uint32_t seed, const RandomRecordShape& shape = {});

struct MinutiaSetSnapshot {
  NByte g = 255;
  std::vector<NFMinutia> minutiae;
  // Each list up to its Count, positions only.
  std::vector<std::vector<NFMinutiaNeighbor>> neighbors;
};

// Everything a record holds, every minutia set updated first.
struct FingerRecordSnapshot {
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t horzResolution = 0;
  uint16_t vertResolution = 0;
  NInt position = 0;
  NInt impressionType = 0;
  NInt patternClass = 0;
  NByte quality = 0;
  NByte g = 0;
  uint16_t cbeffProductType = 0;
  NInt subRecordMask = 0;
  NInt ridgeCountsType = 0;
  NInt minutiaFormat = 0;
  MinutiaSetSnapshot sets[6];
  std::vector<NFCore> cores;
  std::vector<NFDelta> deltas;
  std::vector<NFDoubleCore> doubleCores;
  NInt boWidth = 0;
  NInt boHeight = 0;
  std::vector<NByte> blockOrientations;
};

// Updates every minutia set of the record (parsing deferred ones) and copies
// it. An update failure is a test failure.
FingerRecordSnapshot Snapshot(HNObject hRecord);

// The first difference between two snapshots, or empty when they are equal.
std::string Difference(const FingerRecordSnapshot& expected, const FingerRecordSnapshot& actual);

}  // namespace fingertest
