// The finger record as the fingerprint extractor and the finger matchers
// read and write it in place: field order and widths are part of the
// interface between the libraries, and the static_asserts below keep them.
//
// The extractor and the matchers use other names for some fields:
//   CbeffProductType   "extractor kind" or "template kind byte" (its high byte:
//                      1 full extractor, 2 light extractor);
//   AuxSubRecord       "NotFilteredSubRecord", AuxInvertedSubRecord
//                      "NotFilteredInvertedSubRecord";
//   SubRecordMask      "sub-record presence flags";
//   NFSubRecord::G     the sub-record's "quality" (255 unknown);
//   NFMinutia::Angle   "direction";
//   NFMinutiaNeighbor  "index int32, ridge count u8 and 3 bytes": RidgeCount
//                      is an int32 of which only the low byte is significant.
//
// A handle is the address of its object:
//   auto* pRecord = reinterpret_cast<NFRecord*>(hRecord);
// after the handle has passed the type test of NFRecordTypeOf.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NFRecord.h"
#include "nbase/NList.h"
#include "NObject.h"

static_assert(sizeof(NFMinutia) == 12);
static_assert(offsetof(NFMinutia, Type) == 4);
static_assert(offsetof(NFMinutia, Angle) == 8);
static_assert(offsetof(NFMinutia, Quality) == 9);
static_assert(offsetof(NFMinutia, Curvature) == 10);
static_assert(offsetof(NFMinutia, G) == 11);
static_assert(sizeof(NFCore) == 8);
static_assert(offsetof(NFCore, Angle) == 4);
static_assert(sizeof(NFDelta) == 16);
static_assert(offsetof(NFDelta, Angle1) == 4);
static_assert(offsetof(NFDelta, Angle3) == 12);
static_assert(sizeof(NFDoubleCore) == 4);
static_assert(sizeof(NFMinutiaNeighbor) == 8);
static_assert(offsetof(NFMinutiaNeighbor, RidgeCount) == 4);

// The neighbours of one minutia. The slots from Count on are empty: Index -1,
// RidgeCount 255.
//
// In a record with neighbour geometry a used slot's Index is a reference
// word: bits 0 to 15 the neighbour's position, bits 16 to 23 the distance
// between the two minutiae (0 to 254), bits 24 to 31 the neighbour's angle
// minus this minutia's angle, modulo 256. Without geometry it is the
// position alone.
struct NFMinutiaNeighborList {
  NInt Count;
  NFMinutiaNeighbor Neighbors[NFR_MAX_MINUTIA_NEIGHBOR_COUNT];
};

static_assert(sizeof(NFMinutiaNeighborList) == 132);

// One minutia set, embedded in its record; the header's owner is the record,
// which frees the lists.
struct NFSubRecord {
  NObject header;
  // 0 while the set still refers to an unparsed stored form through the
  // pending fields below.
  NBool IsParsed;
  NByte PendingG;
  uint16_t PendingMinutiaCount;
  NUInt PendingRidgeCountsSize;
  const NByte* PendingMinutiae;
  const NByte* PendingRidgeCounts;
  // 255 when unknown.
  NByte G;
  NList<NFMinutia> Minutiae;
  // 0 while the neighbour lists still need the update (selection or
  // geometry).
  NBool NeighborsValid;
  // The ridge-counts type the neighbour lists were built for.
  NInt NeighborsRidgeCountsType;
  // One list per minutia, in the order of Minutiae and with its Count; the
  // extractor sets both Counts together.
  NList<NFMinutiaNeighborList> MinutiaeNeighbors;
};

static_assert(offsetof(NFSubRecord, IsParsed) == 16);
static_assert(offsetof(NFSubRecord, PendingG) == 20);
static_assert(offsetof(NFSubRecord, PendingMinutiaCount) == 22);
static_assert(offsetof(NFSubRecord, PendingRidgeCountsSize) == 24);
static_assert(offsetof(NFSubRecord, PendingMinutiae) == 32);
static_assert(offsetof(NFSubRecord, PendingRidgeCounts) == 40);
static_assert(offsetof(NFSubRecord, G) == 48);
static_assert(offsetof(NFSubRecord, Minutiae) == 56);
static_assert(offsetof(NFSubRecord, NeighborsValid) == 88);
static_assert(offsetof(NFSubRecord, NeighborsRidgeCountsType) == 92);
static_assert(offsetof(NFSubRecord, MinutiaeNeighbors) == 96);
static_assert(sizeof(NFSubRecord) == 128);

// What the last load left for parsing minutia sets after it returned.
struct NFStoredFormState {
  NByte StoredMajor;
  NByte StoredMinor;
  // The largest coordinates whose pixel lies inside the image.
  NInt MaxX;
  NInt MaxY;
  // Version 2 only: bytes per stored minutia, and the bytes that the stored
  // minutia format implies.
  NByte StoredMinutiaSize;
  NByte MinutiaSize;
  NBool StoredHasQuality;
  NBool StoredHasCurvature;
  NBool StoredHasG;
  NBool SkipQuality;
  NBool SkipCurvature;
  NBool SkipG;
  NBool SkipRidgeCounts;
  NInt StoredRidgeCountsType;
};

static_assert(offsetof(NFStoredFormState, MaxX) == 4);
static_assert(offsetof(NFStoredFormState, StoredMinutiaSize) == 12);
static_assert(offsetof(NFStoredFormState, StoredHasQuality) == 16);
static_assert(offsetof(NFStoredFormState, SkipRidgeCounts) == 40);
static_assert(sizeof(NFStoredFormState) == 48);

// A finger record (ImpressionType 0 to 9) or palm record (10 to 15).
struct NFRecord {
  NObject header;
  // Created with NFR_FLAG_LOADABLE.
  NBool IsLoadable;
  // Created with N_FLAG_RELOADABLE: reloadable, and used neighbour slots hold
  // reference words with distance and direction difference.
  NBool HasNeighborGeometry;
  uint16_t Width;
  uint16_t Height;
  uint16_t HorzResolution;
  uint16_t VertResolution;
  NInt Position;
  NInt ImpressionType;
  NInt PatternClass;
  NByte Quality;
  NByte G;
  uint16_t CbeffProductType;
  // Bit k - 1 set: the k-th additional minutia set below carries data.
  NInt SubRecordMask;
  NInt RidgeCountsType;
  // NFMF_HAS_QUALITY, NFMF_HAS_CURVATURE, NFMF_HAS_G.
  NInt MinutiaFormat;
  NFStoredFormState StoredFormState;
  NFSubRecord SubRecord;
  NFSubRecord InvertedSubRecord;
  NFSubRecord AuxSubRecord;
  NFSubRecord AuxInvertedSubRecord;
  NFSubRecord LightSubRecord;
  NFSubRecord LightInvertedSubRecord;
  NList<NFCore> Cores;
  NList<NFDelta> Deltas;
  NList<NFDoubleCore> DoubleCores;
  // Blocks across and down; 0 when there is no grid.
  NInt BoWidth;
  NInt BoHeight;
  // BoWidth x BoHeight bytes row by row, each 0 to 119 (steps of 1.5
  // degrees) or 255 (no orientation); from NAlloc and owned by the record.
  NByte* BlockOrientations;
  // Private to the records library: the grid block it allocated itself and
  // that block's size, so that a block put in its place is never taken for
  // one of known size.
  NByte* OwnBlockOrientations;
  NInt OwnBlockOrientationsCapacity;
  // Private to the records library: bit k set while the k-th minutia set
  // (the main one first, then mask order) has minutiae added since its
  // neighbour lists were last selected; its NeighborsValid is 0 until the
  // next update selects them once for all of those minutiae.
  NInt DeferredNeighborRebuilds;
};

static_assert(offsetof(NFRecord, IsLoadable) == 16);
static_assert(offsetof(NFRecord, HasNeighborGeometry) == 20);
static_assert(offsetof(NFRecord, Width) == 24);
static_assert(offsetof(NFRecord, VertResolution) == 30);
static_assert(offsetof(NFRecord, Position) == 32);
static_assert(offsetof(NFRecord, ImpressionType) == 36);
static_assert(offsetof(NFRecord, PatternClass) == 40);
static_assert(offsetof(NFRecord, Quality) == 44);
static_assert(offsetof(NFRecord, G) == 45);
static_assert(offsetof(NFRecord, CbeffProductType) == 46);
static_assert(offsetof(NFRecord, SubRecordMask) == 48);
static_assert(offsetof(NFRecord, RidgeCountsType) == 52);
static_assert(offsetof(NFRecord, MinutiaFormat) == 56);
static_assert(offsetof(NFRecord, StoredFormState) == 60);
static_assert(offsetof(NFRecord, SubRecord) == 112);
static_assert(offsetof(NFRecord, InvertedSubRecord) == 112 + 1 * sizeof(NFSubRecord));
static_assert(offsetof(NFRecord, AuxSubRecord) == 112 + 2 * sizeof(NFSubRecord));
static_assert(offsetof(NFRecord, AuxInvertedSubRecord) == 112 + 3 * sizeof(NFSubRecord));
static_assert(offsetof(NFRecord, LightSubRecord) == 112 + 4 * sizeof(NFSubRecord));
static_assert(offsetof(NFRecord, LightInvertedSubRecord) == 112 + 5 * sizeof(NFSubRecord));
static_assert(offsetof(NFRecord, Cores) == 880);
static_assert(offsetof(NFRecord, Deltas) == 912);
static_assert(offsetof(NFRecord, DoubleCores) == 944);
static_assert(offsetof(NFRecord, BoWidth) == 976);
static_assert(offsetof(NFRecord, BoHeight) == 980);
static_assert(offsetof(NFRecord, BlockOrientations) == 984);
