// The table of the two parameter groups, Params and LightParams: one row per
// setting with its id, type, declared limits, General defaults and its
// places in the two blocks. The descriptor tree, the defaults and the
// scanner presets are all read from it, so that a setting is described once.
//
// Declared limits the stages narrow. Callers may store any value a limit
// admits, so the limits stay as declared; the stage that reads the value
// clamps it to what it can handle:
//  - SPCurvatureWindow (>= 0): the curvature-variation window would read
//    outside the image above 16 in Params and above 8 in LightParams; the
//    singular-point stage takes at most those.
//  - OrientFilteringWindow (>= 0): the iterated orientation filter needs at
//    least 5 with long kernels and at least 2 with short ones; the filtering
//    stage raises smaller values to those.
//  - EyesEliminationTraceLength (>= 0): a branch trace holds 30 points; the
//    elimination traces at most 30.
//  - FilteringNecessaryIterations + FilteringAdditionalIterations (each
//    0..7) can reach 14, but a filtering level has 3 bits; the oriented
//    filtering stage takes at most 7 levels.
#pragma once

#include <cstddef>

#include "NObject.h"
#include "finger/instance/NFExtractorObject.h"

namespace nfe {

// A row's place in a block it is absent from.
inline constexpr NInt kAbsent = -1;

// Describes one setting for both groups at once. GroupChildren turns a row into a descriptor for
// each block that holds the field, while the reset passes a row to WriteGroupValue together with
// the place and default of the wanted block. Place and block must come from the same side:
// paramsPlace used on the LightParams block could hit some other field. The rows are filled by
// position, so the member order here is the column order of kGroupRows.
struct GroupRow {
  // The Params id; the LightParams id is this plus kLightIdOffset.
  NInt id;
  // Becomes the descriptor's name in whichever groups hold the setting. It points to a string
  // literal, so nothing has to free it.
  const NWChar* name;
  // Decides how wide the stored value is: WriteGroupValue writes one byte for N_VALUE_TYPE_BYTE
  // and a whole NInt for the other types. It must therefore agree with the field's declaration in
  // the block. BinarizationThreshold1 marked as INT32 would overwrite BinarizationThreshold2,
  // which lies right behind it.
  NUInt valueType;
  // A null pointer means that no limit is declared, which differs from a limit of 0. The target is
  // an NInt, and in the table just the INT32 rows have limits.
  const NInt* minimum;
  // Set for three rows: 100 for the percentage and 7 for each of the two filtering iteration
  // counts. The other INT32 rows have no declared upper end.
  const NInt* maximum;
  // Held as NInt whatever the row's type and narrowed to a byte on writing, so a byte row needs a
  // default from 0 to 255: 230 is kept, while 300 would be stored as 44.
  NInt paramsDefault;
  // Chosen row by row, not computed from paramsDefault. Many lengths are about half, as 12 and 6
  // for OrientsWindow or 15 and 8 for LinesEliminationWindow, but GImageWindow is 16 in both and
  // OrientFilteringIterations goes up from 2 to 3. Rows absent from LightParams hold 0 here as a
  // filler.
  NInt lightDefault;
  // Byte offset of the field from the start of NfeParams, not of the extractor, or kAbsent. Zero
  // is a real place, that of UareU4KTweaks, so absence has to be tested by comparing with kAbsent
  // and not with zero.
  NInt paramsPlace;
  // The same for NfeLightParams. One setting can have different offsets in the two blocks, since
  // each has fields the other lacks: WienerFirst is only in Params and UnusedWords only in
  // LightParams.
  NInt lightPlace;
  // Only the reset writes it: the scanner presets leave it as it is.
  bool resetOnly;
};

// Keeps the ids of the two groups apart. Params ids run from 10210 to 19200 and LightParams ids
// from 20210 to 29200, so OrientsWindow is 10501 in one and 20501 in the other. A new row with an
// id of 20210 or more could collide with an existing LightParams id.
inline constexpr NInt kLightIdOffset = 10000;
// The limits are named objects because rows and descriptors keep their addresses. Being inline,
// each is one object in the whole program with static lifetime, so those pointers stay valid.
inline constexpr NInt kZero = 0;
// Lower limit of BadMinutiaeCount, the one INT32 row that does not admit 0.
inline constexpr NInt kOne = 1;
inline constexpr NInt kSeven = 7;
inline constexpr NInt kHundred = 100;

// The place is worked out from the struct, so moving a field needs no change in the table, and a
// misspelled field does not compile. The cast gives the signed type that is compared with kAbsent.
#define NFE_PARAMS(field) static_cast<NInt>(offsetof(NfeParams, field))
#define NFE_LIGHT(field) static_cast<NInt>(offsetof(NfeLightParams, field))

// A setting held by both blocks has one row even if its defaults differ. The id 11403 stands in
// two rows, because it names BadMinutiaeEndsDistance in Params and, as 21403,
// BadMinutiaeTwoDistance in LightParams; each of them is absent from the other block, so no group
// gets the id twice. The order of the rows is the order of the descriptors. To add a setting, add
// the field to its block or blocks and a row here, then raise the matching counts below.
inline constexpr GroupRow kGroupRows[] = {
    {10210, u"UareU4KTweaks", N_VALUE_TYPE_BOOL, nullptr, nullptr, 0, 0, NFE_PARAMS(UareU4KTweaks),
     NFE_LIGHT(UareU4KTweaks), false},
    {10211, u"UareU4KEdgesMinWhite", N_VALUE_TYPE_BYTE, nullptr, nullptr, 230, 230,
     NFE_PARAMS(UareU4KEdgesMinWhite), NFE_LIGHT(UareU4KEdgesMinWhite), false},
    {10212, u"UareU4KEdgesWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 5, 5,
     NFE_PARAMS(UareU4KEdgesWindow), NFE_LIGHT(UareU4KEdgesWindow), false},
    {10213, u"UareU4KEdgesPercent", N_VALUE_TYPE_INT32, &kZero, &kHundred, 30, 30,
     NFE_PARAMS(UareU4KEdgesPercent), NFE_LIGHT(UareU4KEdgesPercent), false},
    {10214, u"UareU4KEdgesSmoothWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 2, 2,
     NFE_PARAMS(UareU4KEdgesSmoothWindow), NFE_LIGHT(UareU4KEdgesSmoothWindow), false},
    {10301, u"WienerFirst", N_VALUE_TYPE_BOOL, nullptr, nullptr, 0, 0, NFE_PARAMS(WienerFirst),
     kAbsent, false},
    {10401, u"NormalizationSmoothingWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 4, 2,
     NFE_PARAMS(NormalizationSmoothingWindow), NFE_LIGHT(NormalizationSmoothingWindow), false},
    {10402, u"NormalizationWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 128, 64,
     NFE_PARAMS(NormalizationWindow), NFE_LIGHT(NormalizationWindow), false},
    {10500, u"UseOldOrients", N_VALUE_TYPE_BOOL, nullptr, nullptr, 0, 0, NFE_PARAMS(UseOldOrients),
     NFE_LIGHT(UseOldOrients), true},
    {10501, u"OrientsWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 12, 6, NFE_PARAMS(OrientsWindow),
     NFE_LIGHT(OrientsWindow), false},
    {10502, u"OrientsMinModule", N_VALUE_TYPE_BYTE, nullptr, nullptr, 70, 70,
     NFE_PARAMS(OrientsMinModule), NFE_LIGHT(OrientsMinModule), false},
    {10511, u"BadAreaWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 16, 8, NFE_PARAMS(BadAreaWindow),
     NFE_LIGHT(BadAreaWindow), false},
    {10512, u"BadAreaMinCoherence", N_VALUE_TYPE_BYTE, nullptr, nullptr, 60, 70,
     NFE_PARAMS(BadAreaMinCoherence), NFE_LIGHT(BadAreaMinCoherence), false},
    {10513, u"BadAreaSPDistance", N_VALUE_TYPE_INT32, &kZero, nullptr, 16, 8,
     NFE_PARAMS(BadAreaSPDistance), NFE_LIGHT(BadAreaSPDistance), false},
    {10541, u"SPCurvatureWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 2, 2,
     NFE_PARAMS(SPCurvatureWindow), NFE_LIGHT(SPCurvatureWindow), false},
    {10542, u"SPDirectionRadius", N_VALUE_TYPE_INT32, &kZero, nullptr, 40, 20,
     NFE_PARAMS(SPDirectionRadius), NFE_LIGHT(SPDirectionRadius), false},
    {10600, u"UseGImage", N_VALUE_TYPE_BOOL, nullptr, nullptr, 1, 1, NFE_PARAMS(UseGImage),
     NFE_LIGHT(UseGImage), false},
    {10601, u"GImageWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 16, 16, NFE_PARAMS(GImageWindow),
     NFE_LIGHT(GImageWindow), false},
    {10602, u"GImageSmoothingWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 16, 16,
     NFE_PARAMS(GImageSmoothingWindow), NFE_LIGHT(GImageSmoothingWindow), false},
    {10701, u"BinarizationWindow1", N_VALUE_TYPE_INT32, &kZero, nullptr, 3, 1,
     NFE_PARAMS(BinarizationWindow1), NFE_LIGHT(BinarizationWindow1), false},
    {10702, u"BinarizationWindow2", N_VALUE_TYPE_INT32, &kZero, nullptr, 5, 2,
     NFE_PARAMS(BinarizationWindow2), NFE_LIGHT(BinarizationWindow2), false},
    {10703, u"BinarizationWindow3", N_VALUE_TYPE_INT32, &kZero, nullptr, 7, 3,
     NFE_PARAMS(BinarizationWindow3), NFE_LIGHT(BinarizationWindow3), false},
    {10711, u"BinarizationThreshold1", N_VALUE_TYPE_BYTE, nullptr, nullptr, 130, 160,
     NFE_PARAMS(BinarizationThreshold1), NFE_LIGHT(BinarizationThreshold1), false},
    {10712, u"BinarizationThreshold2", N_VALUE_TYPE_BYTE, nullptr, nullptr, 115, 140,
     NFE_PARAMS(BinarizationThreshold2), NFE_LIGHT(BinarizationThreshold2), false},
    {10801, u"OrientFilteringWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 12, 6,
     NFE_PARAMS(OrientFilteringWindow), NFE_LIGHT(OrientFilteringWindow), false},
    {10802, u"OrientFilteringIterations", N_VALUE_TYPE_INT32, &kZero, nullptr, 2, 3,
     NFE_PARAMS(OrientFilteringIterations), NFE_LIGHT(OrientFilteringIterations), false},
    {10901, u"FilteringOrientsWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 12, 0,
     NFE_PARAMS(FilteringOrientsWindow), kAbsent, false},
    {10902, u"FilteringMaxCoherence", N_VALUE_TYPE_BYTE, nullptr, nullptr, 255, 0,
     NFE_PARAMS(FilteringMaxCoherence), kAbsent, false},
    {10903, u"FilteringMinCoherence", N_VALUE_TYPE_BYTE, nullptr, nullptr, 245, 0,
     NFE_PARAMS(FilteringMinCoherence), kAbsent, false},
    {10911, u"FilteringNecessaryIterations", N_VALUE_TYPE_INT32, &kZero, &kSeven, 0, 0,
     NFE_PARAMS(FilteringNecessaryIterations), kAbsent, false},
    {10912, u"FilteringAdditionalIterations", N_VALUE_TYPE_INT32, &kZero, &kSeven, 4, 0,
     NFE_PARAMS(FilteringAdditionalIterations), kAbsent, false},
    {11001, u"SkeletonizationMaxIterations", N_VALUE_TYPE_INT32, &kZero, nullptr, 6, 6,
     NFE_PARAMS(SkeletonizationMaxIterations), NFE_LIGHT(SkeletonizationMaxIterations), false},
    {11101, u"LinesEliminationTraceLength", N_VALUE_TYPE_INT32, &kZero, nullptr, 10, 5,
     NFE_PARAMS(LinesEliminationTraceLength), NFE_LIGHT(LinesEliminationTraceLength), false},
    {11102, u"LinesEliminationMinLength", N_VALUE_TYPE_INT32, &kZero, nullptr, 4, 3,
     NFE_PARAMS(LinesEliminationMinLength), NFE_LIGHT(LinesEliminationMinLength), false},
    {11103, u"LinesEliminationWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 15, 8,
     NFE_PARAMS(LinesEliminationWindow), NFE_LIGHT(LinesEliminationWindow), false},
    {11104, u"LinesEliminationDirDiff", N_VALUE_TYPE_BYTE, nullptr, nullptr, 117, 117,
     NFE_PARAMS(LinesEliminationDirDiff), NFE_LIGHT(LinesEliminationDirDiff), false},
    {11201, u"EyesEliminationTraceLength", N_VALUE_TYPE_INT32, &kZero, nullptr, 30, 15,
     NFE_PARAMS(EyesEliminationTraceLength), NFE_LIGHT(EyesEliminationTraceLength), false},
    {11202, u"EyesEliminationDir1", N_VALUE_TYPE_BYTE, nullptr, nullptr, 117, 117,
     NFE_PARAMS(EyesEliminationDir1), NFE_LIGHT(EyesEliminationDir1), false},
    {11203, u"EyesEliminationDir2", N_VALUE_TYPE_BYTE, nullptr, nullptr, 100, 100,
     NFE_PARAMS(EyesEliminationDir2), NFE_LIGHT(EyesEliminationDir2), false},
    {11204, u"EyesEliminationDir3", N_VALUE_TYPE_BYTE, nullptr, nullptr, 75, 75,
     NFE_PARAMS(EyesEliminationDir3), NFE_LIGHT(EyesEliminationDir3), false},
    {11205, u"EyesEliminationDir4", N_VALUE_TYPE_BYTE, nullptr, nullptr, 53, 53,
     NFE_PARAMS(EyesEliminationDir4), NFE_LIGHT(EyesEliminationDir4), false},
    {11206, u"EyesEliminationDir5", N_VALUE_TYPE_BYTE, nullptr, nullptr, 32, 32,
     NFE_PARAMS(EyesEliminationDir5), NFE_LIGHT(EyesEliminationDir5), false},
    {11207, u"EyesEliminationLength1", N_VALUE_TYPE_INT32, &kZero, nullptr, 10, 5,
     NFE_PARAMS(EyesEliminationLength1), NFE_LIGHT(EyesEliminationLength1), false},
    {11208, u"EyesEliminationLength2", N_VALUE_TYPE_INT32, &kZero, nullptr, 15, 8,
     NFE_PARAMS(EyesEliminationLength2), NFE_LIGHT(EyesEliminationLength2), false},
    {11209, u"EyesEliminationLength3", N_VALUE_TYPE_INT32, &kZero, nullptr, 5, 3,
     NFE_PARAMS(EyesEliminationLength3), NFE_LIGHT(EyesEliminationLength3), false},
    {11210, u"EyesEliminationLengthT", N_VALUE_TYPE_INT32, &kZero, nullptr, 3, 2,
     NFE_PARAMS(EyesEliminationLengthT), NFE_LIGHT(EyesEliminationLengthT), false},
    {11211, u"EyesEliminationDirDiff", N_VALUE_TYPE_BYTE, nullptr, nullptr, 43, 43,
     NFE_PARAMS(EyesEliminationDirDiff), NFE_LIGHT(EyesEliminationDirDiff), false},
    {11301, u"LineTraceLength", N_VALUE_TYPE_INT32, &kZero, nullptr, 20, 10,
     NFE_PARAMS(LineTraceLength), NFE_LIGHT(LineTraceLength), false},
    {11302, u"EndMinLength", N_VALUE_TYPE_INT32, &kZero, nullptr, 20, 9, NFE_PARAMS(EndMinLength),
     NFE_LIGHT(EndMinLength), false},
    {11303, u"BranchMinLength", N_VALUE_TYPE_INT32, &kZero, nullptr, 10, 5,
     NFE_PARAMS(BranchMinLength), NFE_LIGHT(BranchMinLength), false},
    {11304, u"TraceCorrectLength", N_VALUE_TYPE_BOOL, nullptr, nullptr, 0, 0,
     NFE_PARAMS(TraceCorrectLength), NFE_LIGHT(TraceCorrectLength), true},
    {11305, u"UseOldDirCompute", N_VALUE_TYPE_BOOL, nullptr, nullptr, 0, 0,
     NFE_PARAMS(UseOldDirCompute), NFE_LIGHT(UseOldDirCompute), true},
    {11306, u"UseBranchHeuristics", N_VALUE_TYPE_BOOL, nullptr, nullptr, 1, 1,
     NFE_PARAMS(UseBranchHeuristics), NFE_LIGHT(UseBranchHeuristics), true},
    {11311, u"MinutiaQualityWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 16, 8,
     NFE_PARAMS(MinutiaQualityWindow), NFE_LIGHT(MinutiaQualityWindow), false},
    {11321, u"MinutiaCurvatureWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 10, 5,
     NFE_PARAMS(MinutiaCurvatureWindow), NFE_LIGHT(MinutiaCurvatureWindow), false},
    {11401, u"BadMinutiaeDistance", N_VALUE_TYPE_INT32, &kZero, nullptr, 15, 8,
     NFE_PARAMS(BadMinutiaeDistance), NFE_LIGHT(BadMinutiaeDistance), false},
    {11402, u"BadMinutiaeCount", N_VALUE_TYPE_INT32, &kOne, nullptr, 5, 5,
     NFE_PARAMS(BadMinutiaeCount), NFE_LIGHT(BadMinutiaeCount), false},
    {11403, u"BadMinutiaeEndsDistance", N_VALUE_TYPE_INT32, &kZero, nullptr, 3, 0,
     NFE_PARAMS(BadMinutiaeEndsDistance), kAbsent, false},
    {11403, u"BadMinutiaeTwoDistance", N_VALUE_TYPE_INT32, &kZero, nullptr, 0, 3, kAbsent,
     NFE_LIGHT(BadMinutiaeTwoDistance), false},
    {11404, u"BadMinutiaeBifurcationsDistance", N_VALUE_TYPE_INT32, &kZero, nullptr, 6, 0,
     NFE_PARAMS(BadMinutiaeBifurcationsDistance), kAbsent, false},
    {11405, u"BadMinutiaeDirDiff", N_VALUE_TYPE_BYTE, nullptr, nullptr, 21, 0,
     NFE_PARAMS(BadMinutiaeDirDiff), kAbsent, false},
    {11406, u"BadMinutiaeEdgeDistance", N_VALUE_TYPE_INT32, &kZero, nullptr, 10, 5,
     NFE_PARAMS(BadMinutiaeEdgeDistance), NFE_LIGHT(BadMinutiaeEdgeDistance), false},
    {18000, u"RidgeCountsPWA", N_VALUE_TYPE_BOOL, nullptr, nullptr, 1, 1,
     NFE_PARAMS(RidgeCountsPWA), NFE_LIGHT(RidgeCountsPWA), true},
    {18001, u"RidgeCountsWindow", N_VALUE_TYPE_INT32, &kZero, nullptr, 4, 2,
     NFE_PARAMS(RidgeCountsWindow), NFE_LIGHT(RidgeCountsWindow), false},
    {18002, u"RidgeCountsEdge", N_VALUE_TYPE_INT32, &kZero, nullptr, 10, 5,
     NFE_PARAMS(RidgeCountsEdge), NFE_LIGHT(RidgeCountsEdge), false},
    {19200, u"DoNotInvertInvertedMinutiaTypes", N_VALUE_TYPE_BOOL, nullptr, nullptr, 0, 0,
     NFE_PARAMS(DoNotInvertInvertedMinutiaTypes), NFE_LIGHT(DoNotInvertInvertedMinutiaTypes), true},
};

#undef NFE_PARAMS
#undef NFE_LIGHT

// Number of rows with a place in Params: 66 rows less BadMinutiaeTwoDistance. It sizes the
// descriptor array and is kept by hand; a static_assert in ParameterTree.cpp compares it with the
// table, so a forgotten update stops the build.
inline constexpr std::size_t kParamsCount = 65;
// The same 66 rows less the nine absent from LightParams: WienerFirst, the five whose names begin
// with Filtering, BadMinutiaeEndsDistance, BadMinutiaeBifurcationsDistance and BadMinutiaeDirDiff.
// A new setting in Params alone leaves this number as it is; one in both blocks raises both.
inline constexpr std::size_t kLightParamsCount = 57;

// Stores a value of the row's type at place in a group block.
void WriteGroupValue(void* block, const GroupRow& row, NInt place, NInt value);

}  // namespace nfe
