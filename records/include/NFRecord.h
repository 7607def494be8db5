// Finger and palm records: the minutiae, singular points and block
// orientations that one extraction found in one finger or palm image.
//
// Coordinates of every item are in 1/500 inch, whatever the image
// resolution; a coordinate c lies on image pixel (c x resolution + 250) / 500.
// Directions are in 1/256 of a full turn.
#pragma once

#include "NRecordsDefs.h"

typedef HNObject HNFRecord;
// One of the six minutia sets that every finger record embeds.
typedef HNObject HNFSubRecord;

// Types 1 and 2 are the two kinds that exchange roles when the image is
// inverted; 0 and 3 are the remaining kinds.
typedef struct NFMinutia_ {
  uint16_t X;
  uint16_t Y;
  NInt Type;
  NByte Angle;
  // 0 to 100; 0 when the record's format keeps no qualities.
  NByte Quality;
  // 255 when unknown or not kept.
  NByte Curvature;
  // 255 when unknown or not kept.
  NByte G;
} NFMinutia;

// Angles are -1 when unknown.
typedef struct NFCore_ {
  uint16_t X;
  uint16_t Y;
  NInt Angle;
} NFCore;

typedef struct NFDelta_ {
  uint16_t X;
  uint16_t Y;
  NInt Angle1;
  NInt Angle2;
  NInt Angle3;
} NFDelta;

typedef struct NFDoubleCore_ {
  uint16_t X;
  uint16_t Y;
} NFDoubleCore;

// Index is the neighbour's position among the minutiae, or -1 for an empty
// slot. RidgeCount is the number of ridges crossed, 255 when unknown; only
// its low byte is significant.
typedef struct NFMinutiaNeighbor_ {
  NInt Index;
  NInt RidgeCount;
} NFMinutiaNeighbor;

// What a read found in a stored header; HeaderSize is 0 for version 1.
typedef struct NFRecordInfo_ {
  NByte Major;
  NByte Minor;
  NUInt Size;
  uint16_t HeaderSize;
} NFRecordInfo;

// Bits of a record's MinutiaFormat: which optional minutia fields it keeps.
#define NFMF_HAS_QUALITY 1
#define NFMF_HAS_CURVATURE 2
#define NFMF_HAS_G 4

// Which neighbours every minutia keeps and whether their indexes are
// stored. Bit value 4 marks stored indexes. A scoped enumeration exists only
// in C++; C code passes the same values as an NInt.
#ifdef __cplusplus
enum class NFRidgeCountsType : NInt {
  None = 0,
  FourNeighbors = 1,
  EightNeighbors = 2,
  FourNeighborsWithIndexes = 5,
  EightNeighborsWithIndexes = 6,
  VariableNeighborsWithIndexes = 132,
};
#endif

// Sort orders: one criterion plus a direction, 1 ascending or 2 descending.
// Ties keep the previous order. The type criterion sorts types ascending in
// either direction and applies the direction to the angle.
#define NFMO_ASCENDING 1
#define NFMO_DESCENDING 2
#define NFMO_BY_X 4
#define NFMO_BY_Y 8
#define NFMO_BY_ANGLE 12
#define NFMO_BY_DISTANCE_FROM_CENTER 16
#define NFMO_BY_QUALITY 0x1000000u
#define NFMO_BY_TYPE 0x80000000u

// Limits of a finger record; a palm record takes the palm limits.
#define NFR_MAX_FINGER_MINUTIA_COUNT 255
#define NFR_MAX_FINGER_CORE_COUNT 15
#define NFR_MAX_FINGER_DELTA_COUNT 15
#define NFR_MAX_FINGER_DOUBLE_CORE_COUNT 15
#define NFR_MAX_PALM_MINUTIA_COUNT 65535
#define NFR_MAX_PALM_CORE_COUNT 255
#define NFR_MAX_PALM_DELTA_COUNT 255
#define NFR_MAX_PALM_DOUBLE_CORE_COUNT 255
#define NFR_MAX_MINUTIA_NEIGHBOR_COUNT 16

NREC_API HNType NFRecordTypeOf(void);
// Impression type 0 for a finger record, 10 for a palm record; none of the
// four values may be 0.
NREC_API NResult NFRecordCreate(uint16_t width, uint16_t height, uint16_t horzResolution,
                                uint16_t vertResolution, NUInt flags, HNFRecord* pHRecord);
NREC_API NResult NFRecordCreateEx(NBool isPalm, uint16_t width, uint16_t height,
                                  uint16_t horzResolution, uint16_t vertResolution, NUInt flags,
                                  HNFRecord* pHRecord);
NREC_API NResult NFRecordCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                          NFRecordInfo* pInfo, HNFRecord* pHRecord);
// Refills a record created with NFR_FLAG_LOADABLE or N_FLAG_RELOADABLE.
// Keeps the thread's error record when it succeeds.
NREC_API NResult NFRecordLoadFromMemory(HNFRecord hRecord, const void* pBuffer,
                                        NSizeType bufferSize, NUInt flags, NFRecordInfo* pInfo);
NREC_API NResult NFRecordCheck(const void* pBuffer, NSizeType bufferSize);
NREC_API NResult NFRecordClone(HNFRecord hRecord, HNFRecord* pHClonedRecord);
NREC_API NResult NFRecordGetSize(HNFRecord hRecord, NUInt flags, NSizeType* pSize);
// With pBuffer NULL and bufferSize 0, only stores the size in pSize.
NREC_API NResult NFRecordSaveToMemory(HNFRecord hRecord, void* pBuffer, NSizeType bufferSize,
                                      NUInt flags, NSizeType* pSize);
NREC_API void NFRecordInfoDispose(NFRecordInfo* pInfo);

NREC_API NResult NFRecordSortMinutiae(HNFRecord hRecord, NUInt order);
NREC_API NResult NFRecordTruncateMinutiaeByQuality(HNFRecord hRecord, NByte threshold,
                                                   NInt maxCount);
NREC_API NResult NFRecordTruncateMinutiae(HNFRecord hRecord, NInt maxCount);

NREC_API NResult NFRecordGetWidth(HNFRecord hRecord, uint16_t* pValue);
NREC_API NResult NFRecordGetHeight(HNFRecord hRecord, uint16_t* pValue);
NREC_API NResult NFRecordGetHorzResolution(HNFRecord hRecord, uint16_t* pValue);
NREC_API NResult NFRecordGetVertResolution(HNFRecord hRecord, uint16_t* pValue);
NREC_API NResult NFRecordGetPosition(HNFRecord hRecord, NInt* pValue);
// 0 to 10 for a finger record, 20 to 36 for a palm record.
NREC_API NResult NFRecordSetPosition(HNFRecord hRecord, NInt value);
NREC_API NResult NFRecordGetImpressionType(HNFRecord hRecord, NInt* pValue);
// 0 to 9 for a finger record, 10 to 15 for a palm record: the kind stays.
NREC_API NResult NFRecordSetImpressionType(HNFRecord hRecord, NInt value);
NREC_API NResult NFRecordGetPatternClass(HNFRecord hRecord, NInt* pValue);
// 0 to 12 or 15 for a finger record, 0 for a palm record.
NREC_API NResult NFRecordSetPatternClass(HNFRecord hRecord, NInt value);
NREC_API NResult NFRecordGetQuality(HNFRecord hRecord, NByte* pValue);
NREC_API NResult NFRecordSetQuality(HNFRecord hRecord, NByte value);
NREC_API NResult NFRecordGetG(HNFRecord hRecord, NByte* pValue);
NREC_API NResult NFRecordSetG(HNFRecord hRecord, NByte value);
NREC_API NResult NFRecordGetCbeffProductType(HNFRecord hRecord, uint16_t* pValue);
// A high byte that does not allow the record's sub-record mask empties the
// additional minutia sets.
NREC_API NResult NFRecordSetCbeffProductType(HNFRecord hRecord, uint16_t value);
NREC_API NResult NFRecordGetRidgeCountsType(HNFRecord hRecord, NInt* pValue);
// Converts the neighbour lists at once, or, in a record with neighbour
// geometry, at the next update. Keeps the thread's error record when it
// succeeds.
NREC_API NResult NFRecordSetRidgeCountsType(HNFRecord hRecord, NInt value);
NREC_API NResult NFRecordGetMinutiaFormat(HNFRecord hRecord, NInt* pValue);
// Clearing a bit gives that field of every minutia its neutral value.
NREC_API NResult NFRecordSetMinutiaFormat(HNFRecord hRecord, NInt value);

// The minutiae and neighbour lists of the record's main minutia set.
NREC_API NResult NFRecordGetMinutiaCount(HNFRecord hRecord, NInt* pValue);
NREC_API NResult NFRecordGetMinutia(HNFRecord hRecord, NInt index, NFMinutia* pMinutia);
NREC_API NResult NFRecordSetMinutia(HNFRecord hRecord, NInt index, const NFMinutia* pMinutia);
NREC_API NResult NFRecordGetMinutiae(HNFRecord hRecord, NFMinutia* arMinutiae);
NREC_API NResult NFRecordGetMinutiaCapacity(HNFRecord hRecord, NInt* pValue);
NREC_API NResult NFRecordSetMinutiaCapacity(HNFRecord hRecord, NInt value);
NREC_API NResult NFRecordAddMinutia(HNFRecord hRecord, const NFMinutia* pMinutia);
NREC_API NResult NFRecordInsertMinutia(HNFRecord hRecord, NInt index, const NFMinutia* pMinutia);
NREC_API NResult NFRecordRemoveMinutia(HNFRecord hRecord, NInt index);
NREC_API NResult NFRecordClearMinutiae(HNFRecord hRecord);
NREC_API NResult NFRecordGetMinutiaNeighborCount(HNFRecord hRecord, NInt minutiaIndex,
                                                 NInt* pValue);
NREC_API NResult NFRecordGetMinutiaNeighbor(HNFRecord hRecord, NInt minutiaIndex, NInt index,
                                            NFMinutiaNeighbor* pNeighbor);
NREC_API NResult NFRecordSetMinutiaNeighbor(HNFRecord hRecord, NInt minutiaIndex, NInt index,
                                            const NFMinutiaNeighbor* pNeighbor);
NREC_API NResult NFRecordGetMinutiaNeighbors(HNFRecord hRecord, NInt minutiaIndex,
                                             NFMinutiaNeighbor* arNeighbors);

// Cores, deltas and double cores, each family with the same ten operations.
NREC_API NResult NFRecordGetCoreCount(HNFRecord hRecord, NInt* pValue);
NREC_API NResult NFRecordGetCore(HNFRecord hRecord, NInt index, NFCore* pCore);
NREC_API NResult NFRecordSetCore(HNFRecord hRecord, NInt index, const NFCore* pCore);
NREC_API NResult NFRecordGetCores(HNFRecord hRecord, NFCore* arCores);
NREC_API NResult NFRecordGetCoreCapacity(HNFRecord hRecord, NInt* pValue);
NREC_API NResult NFRecordSetCoreCapacity(HNFRecord hRecord, NInt value);
NREC_API NResult NFRecordAddCore(HNFRecord hRecord, const NFCore* pCore);
NREC_API NResult NFRecordInsertCore(HNFRecord hRecord, NInt index, const NFCore* pCore);
NREC_API NResult NFRecordRemoveCore(HNFRecord hRecord, NInt index);
NREC_API NResult NFRecordClearCores(HNFRecord hRecord);
NREC_API NResult NFRecordGetDeltaCount(HNFRecord hRecord, NInt* pValue);
NREC_API NResult NFRecordGetDelta(HNFRecord hRecord, NInt index, NFDelta* pDelta);
NREC_API NResult NFRecordSetDelta(HNFRecord hRecord, NInt index, const NFDelta* pDelta);
NREC_API NResult NFRecordGetDeltas(HNFRecord hRecord, NFDelta* arDeltas);
NREC_API NResult NFRecordGetDeltaCapacity(HNFRecord hRecord, NInt* pValue);
NREC_API NResult NFRecordSetDeltaCapacity(HNFRecord hRecord, NInt value);
NREC_API NResult NFRecordAddDelta(HNFRecord hRecord, const NFDelta* pDelta);
NREC_API NResult NFRecordInsertDelta(HNFRecord hRecord, NInt index, const NFDelta* pDelta);
NREC_API NResult NFRecordRemoveDelta(HNFRecord hRecord, NInt index);
NREC_API NResult NFRecordClearDeltas(HNFRecord hRecord);
NREC_API NResult NFRecordGetDoubleCoreCount(HNFRecord hRecord, NInt* pValue);
NREC_API NResult NFRecordGetDoubleCore(HNFRecord hRecord, NInt index, NFDoubleCore* pDoubleCore);
NREC_API NResult NFRecordSetDoubleCore(HNFRecord hRecord, NInt index,
                                       const NFDoubleCore* pDoubleCore);
NREC_API NResult NFRecordGetDoubleCores(HNFRecord hRecord, NFDoubleCore* arDoubleCores);
NREC_API NResult NFRecordGetDoubleCoreCapacity(HNFRecord hRecord, NInt* pValue);
NREC_API NResult NFRecordSetDoubleCoreCapacity(HNFRecord hRecord, NInt value);
NREC_API NResult NFRecordAddDoubleCore(HNFRecord hRecord, const NFDoubleCore* pDoubleCore);
NREC_API NResult NFRecordInsertDoubleCore(HNFRecord hRecord, NInt index,
                                          const NFDoubleCore* pDoubleCore);
NREC_API NResult NFRecordRemoveDoubleCore(HNFRecord hRecord, NInt index);
NREC_API NResult NFRecordClearDoubleCores(HNFRecord hRecord);

// The largest stored size of a record with these counts, every present
// minutia set holding minutiaCount minutiae. version 0 means 2 for a finger
// record and 3 for a palm record.
NREC_API NResult NFRecordGetMaxSizeEx(NInt version, NBool isPalm, NInt subRecordMask,
                                      NInt minutiaFormat, NInt minutiaCount, NInt ridgeCountsType,
                                      NInt coreCount, NInt deltaCount, NInt doubleCoreCount,
                                      NInt boWidth, NInt boHeight, NSizeType* pSize);
// NFRecordGetMaxSizeEx with all five additional minutia sets.
NREC_API NResult NFRecordGetMaxSize(NInt version, NBool isPalm, NInt minutiaFormat,
                                    NInt minutiaCount, NInt ridgeCountsType, NInt coreCount,
                                    NInt deltaCount, NInt doubleCoreCount, NInt boWidth,
                                    NInt boHeight, NSizeType* pSize);

// Version 1, the oldest stored form, without signature: it keeps the main
// minutiae (with curvatures and Gs), the singular points' positions, core
// directions and the block grid, and nothing of the header but G.
NREC_API NResult NFRecordSaveToMemoryV1(HNFRecord hRecord, void* pBuffer, NSizeType bufferSize,
                                        NUInt flags, NSizeType* pSize);
NREC_API NResult NFRecordGetSizeV1(HNFRecord hRecord, NUInt flags, NSizeType* pSize);
// The largest version 1 size of a record with these counts; a grid counts
// one byte per block.
NREC_API NResult NFRecordGetMaxSizeV1(NInt minutiaFormat, NInt minutiaCount, NInt coreCount,
                                      NInt deltaCount, NInt doubleCoreCount, NInt boWidth,
                                      NInt boHeight, NSizeType* pSize);
// Packs a grid of 1 to 128 blocks each way into pBuffer, which holds
// boWidth x boHeight + 2 bytes: the two sides less one, then the codes.
// pSize receives the bytes written.
NREC_API NResult NFRecordV1PackBO(NInt boWidth, NInt boHeight, const NByte* pBlockOrientations,
                                  void* pBuffer, uint16_t* pSize);
// Decodes the codes of a packed grid (without its side bytes) into
// boWidth x boHeight blocks; pBlockOrientations NULL only measures. pSize
// receives the bytes the codes take.
NREC_API NResult NFRecordV1UnpackBO(const void* pBuffer, NSizeType bufferSize, NInt boWidth,
                                    NInt boHeight, NByte* pBlockOrientations, uint16_t* pSize);

// One header field read straight from a stored record of any version,
// without checking the rest of the form. Version 1 keeps none of them but G
// and reads fixed values: width and height 1, resolutions 500, position,
// impression type, pattern class and CBEFF product type 0, quality 255.
NREC_API NResult NFRecordGetWidthMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue);
NREC_API NResult NFRecordGetHeightMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue);
NREC_API NResult NFRecordGetHorzResolutionMem(const void* pBuffer, NSizeType bufferSize,
                                              uint16_t* pValue);
NREC_API NResult NFRecordGetVertResolutionMem(const void* pBuffer, NSizeType bufferSize,
                                              uint16_t* pValue);
NREC_API NResult NFRecordGetPositionMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue);
NREC_API NResult NFRecordGetImpressionTypeMem(const void* pBuffer, NSizeType bufferSize,
                                              NInt* pValue);
NREC_API NResult NFRecordGetPatternClassMem(const void* pBuffer, NSizeType bufferSize,
                                            NInt* pValue);
NREC_API NResult NFRecordGetQualityMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue);
NREC_API NResult NFRecordGetGMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue);
NREC_API NResult NFRecordGetCbeffProductTypeMem(const void* pBuffer, NSizeType bufferSize,
                                                uint16_t* pValue);

// What the fingerprint extractor calls on a sub-record it fills: chooses the
// neighbours of every minutia by angular sectors. The lists' slots must be
// empty (Index -1); ridge counts already there are kept.
NREC_API void NFSubRecordSelectMinutiaeNeighbors(HNFSubRecord hSubRecord, NInt ridgeCountsType);
// Parses a sub-record whose parsing was deferred and brings its neighbour
// lists in line with the record's ridge-counts type; lists that wait for
// their selection after minutiae were added (NeighborsValid 0) are selected.
NREC_API NResult NFSubRecordUpdate(HNFSubRecord hSubRecord);
// Sorts the minutiae with their neighbour lists; pMap, when not NULL,
// receives for every new position the previous index of the minutia there.
NREC_API NResult NFSubRecordSortMinutiae(HNFSubRecord hSubRecord, NUInt order, NInt* pMap);
