// Small finger and palm records with every part of the stored forms, and
// their version 2 and version 3 bytes written out field by field.
//
// Version 2 of the finger record, 93 bytes: header 0-21, format 22; main set
// G 23, count 24, minutia size 25, minutiae 26-35, ridge-counts type 36,
// length 37-38, ridge counts 39-50; cores 51-56, deltas 57-65, double cores
// 66-71; grid 72-77; inverted set G 78, count 79, minutia 80-84, length
// 85-86, ridge counts 87-92.
//
// Version 3 of the palm record, 104 bytes: header 0-31; main block 32-71
// (size 32, header size 36, G 37, count 38, length 40, minutiae 44-59,
// ridge counts 60-71); inverted block 72-83; core 84-91, delta 92-99, double
// core 100-103.
#pragma once

#include <cstdint>
#include <vector>

#include "NMemory.h"
#include "records/finger/FingerRecordTestSupport.h"

namespace fingertest {

// A version 2 item word: x in bits 21-31, y in bits 10-20, the item's own bits below.
inline std::uint32_t Word(std::uint32_t x, std::uint32_t y, std::uint32_t own) {
  return x << 21 | y << 10 | own;
}

// A finger record with every part version 2 keeps: two minutiae with
// qualities and type 5 neighbours in the main set, one minutia in the
// inverted set, one point of each kind and a grid of two blocks.
inline Object GoldenFingerRecord() {
  Object record = NewFingerRecord(0, 500, 600, 500);
  HNObject hRecord = record.get();
  NFRecord& fields = *FingerFields(hRecord);
  EXPECT_EQ(NFRecordSetPosition(hRecord, 3), 0);
  EXPECT_EQ(NFRecordSetImpressionType(hRecord, 2), 0);
  EXPECT_EQ(NFRecordSetPatternClass(hRecord, 5), 0);
  EXPECT_EQ(NFRecordSetQuality(hRecord, 70), 0);
  EXPECT_EQ(NFRecordSetG(hRecord, 80), 0);
  EXPECT_EQ(NFRecordSetCbeffProductType(hRecord, 0x0100), 0);
  EXPECT_EQ(NFRecordSetMinutiaFormat(hRecord, NFMF_HAS_QUALITY), 0);
  fields.SubRecordMask = 1;
  fields.SubRecord.G = 0x11;
  AddMinutiae(hRecord, {Minutia(100, 200, 10, 1, 50), Minutia(150, 220, 20, 2, 60)});
  fields.InvertedSubRecord.G = 0x5A;
  AppendInPlace(fields.InvertedSubRecord, Minutia(300, 310, 200, 1, 0));
  EXPECT_EQ(NFRecordSetRidgeCountsType(hRecord, 5), 0);
  // Minutia 1 lies in sector 0 of minutia 0, minutia 0 in sector 1 of 1.
  SetRidgeCount(hRecord, 0, 0, 3);
  SetRidgeCount(hRecord, 1, 1, 20);
  const NFCore core = {120, 130, 40};
  const NFDelta delta = {140, 150, 1, -1, 3};
  const NFDoubleCore doubleCore = {160, 170};
  EXPECT_EQ(NFRecordAddCore(hRecord, &core), 0);
  EXPECT_EQ(NFRecordAddDelta(hRecord, &delta), 0);
  EXPECT_EQ(NFRecordAddDoubleCore(hRecord, &doubleCore), 0);
  void* grid = nullptr;
  NAlloc(2, &grid);
  static_cast<NByte*>(grid)[0] = 10;
  static_cast<NByte*>(grid)[1] = 255;
  fields.BlockOrientations = static_cast<NByte*>(grid);
  fields.BoWidth = 2;
  fields.BoHeight = 1;
  return record;
}

inline std::vector<std::uint8_t> GoldenVersion2(std::uint32_t version = 0x23) {
  recordtest::Bytes bytes;
  bytes.Text("NFR").U8(version).U16(93).U8(22);
  bytes.U16(500).U16(600).U16(500).U16(500).U8(3).U8(0x25).U8(70).U8(80).U16(0x0100).U8(1);
  bytes.U8(NFMF_HAS_QUALITY);
  // Main set: G, count, bytes per minutia, minutiae, type 5, ridge counts.
  bytes.U8(0x11).U8(2).U8(5);
  bytes.U32(Word(100, 200, 1 << 8 | 10)).U8(50).U32(Word(150, 220, 2 << 8 | 20)).U8(60);
  bytes.U8(5).U16(12);
  bytes.U8(1).U8(0xFF).U8(0x3F).U8(0xFF).U8(0xFF).U8(0xFF);
  bytes.U8(0xFF).U8(0).U8(0xFE).U8(0xFF).U8(0xFF).U8(0xFF);
  // Cores, deltas, double cores.
  bytes.U8(1).U8(4).U32(Word(120, 130, 0x100 | 40));
  bytes.U8(1).U8(7).U32(Word(140, 150, 1 | 4)).U8(1).U8(0xFF).U8(3);
  bytes.U8(1).U8(4).U32(Word(160, 170, 0));
  // Grid: one literal, then the rest of the grid is empty.
  bytes.U16(4).U8(1).U8(0).U8(10).U8(0xE0);
  // Inverted set: G, count, minutia, ridge counts.
  bytes.U8(0x5A).U8(1).U32(Word(300, 310, 1 << 8 | 200)).U8(0);
  bytes.U16(6).Fill(6, 0xFF);
  return bytes.Data();
}

// A palm record with an inverted set, Gs only and type 132 neighbours.
inline Object GoldenPalmRecord() {
  Object record = NewPalmRecord(3000, 3000);
  HNObject hRecord = record.get();
  NFRecord& fields = *FingerFields(hRecord);
  EXPECT_EQ(NFRecordSetImpressionType(hRecord, 12), 0);
  EXPECT_EQ(NFRecordSetPosition(hRecord, 25), 0);
  EXPECT_EQ(NFRecordSetQuality(hRecord, 55), 0);
  EXPECT_EQ(NFRecordSetG(hRecord, 66), 0);
  EXPECT_EQ(NFRecordSetCbeffProductType(hRecord, 0x0201), 0);
  EXPECT_EQ(NFRecordSetMinutiaFormat(hRecord, NFMF_HAS_G), 0);
  fields.SubRecordMask = 1;
  fields.SubRecord.G = 0x21;
  fields.InvertedSubRecord.G = 0x22;
  NFMinutia first = Minutia(1000, 2000, 5, 3);
  first.G = 77;
  AddMinutiae(hRecord, {first, Minutia(1010, 2005, 6, 0)});
  EXPECT_EQ(NFRecordSetRidgeCountsType(hRecord, 132), 0);
  NFMinutiaNeighborList& list = fields.SubRecord.MinutiaeNeighbors.Items[0];
  list.Neighbors[0] = {1, 200};
  list.Count = 1;
  const NFCore core = {1100, 2100, -1};
  const NFDelta delta = {1200, 2200, 10, -1, 30};
  const NFDoubleCore doubleCore = {1300, 2300};
  EXPECT_EQ(NFRecordAddCore(hRecord, &core), 0);
  EXPECT_EQ(NFRecordAddDelta(hRecord, &delta), 0);
  EXPECT_EQ(NFRecordAddDoubleCore(hRecord, &doubleCore), 0);
  return record;
}

inline std::vector<std::uint8_t> GoldenVersion3() {
  recordtest::Bytes bytes;
  bytes.Text("NFR").U8(0x30).U32(104).U16(32).U8(12).U8(25);
  bytes.U16(3000).U16(3000).U16(500).U16(500).U8(0).U8(55).U8(66).U8(1).U16(0x0201);
  bytes.U8(NFMF_HAS_G).U8(132).U8(1).U8(1).U8(1).U8(0);
  // Main block: size, header size, G, count, ridge-counts length.
  bytes.U32(40).U8(12).U8(0x21).U16(2).U32(12);
  bytes.U16(1000 | 3 << 14).U16(2000).U8(5).U8(0).U8(255).U8(77);
  bytes.U16(1010).U16(2005).U8(6).U8(0).U8(255).U8(255);
  // Wide type 132: one neighbour (minutia 1, 200 ridges), then none; padded.
  bytes.U8(1).U8(0).U16(1).U16(0xFFFF).U8(200).U8(255).U8(0).U8(0).Fill(2, 0);
  // Inverted block, empty.
  bytes.U32(12).U8(12).U8(0x22).U16(0).U32(0);
  // Core without direction, delta with its second direction unknown, double core.
  bytes.U16(1100).U16(2100).U8(255).Fill(3, 0);
  bytes.U16(1200 | 0x8000).U16(2200 | 0x8000).U8(10).U8(255).U8(30).U8(0);
  bytes.U16(1300).U16(2300);
  return bytes.Data();
}

}  // namespace fingertest
