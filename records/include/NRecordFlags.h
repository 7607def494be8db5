// The flags word that every create, load, save and size operation of the
// records library takes. A template or multi-modal template passes its word
// unchanged to every part and record it creates, reads or writes, so one word
// may carry bits meant for several levels.
#pragma once

// At record creation: the record may be refilled later by its
// LoadFromMemory operation. A face record created with it keeps its
// subrecord blocks 16-byte aligned.
#define N_FLAG_RELOADABLE 0x04000000u
// At face or iris record creation: loading keeps pointers into the caller's
// buffer instead of copying; the buffer must outlive every use of the record.
#define N_FLAG_REFERENCE_BUFFER 0x08000000u
// Template save, size and create-from-memory: only the first record.
#define N_FLAG_FIRST_RECORD_ONLY 0x00000100u
// Face record save and size: only the first subrecord.
#define NLR_FLAG_FIRST_SUBRECORD_ONLY 0x00010000u

// Finger and palm records read some of the bits above differently, so one
// value may mean two things depending on the record it reaches:
//   0x00010000  NLR_FLAG_FIRST_SUBRECORD_ONLY for a face record,
//               NFR_SKIP_RIDGE_COUNTS for a finger record;
//   bit 26      N_FLAG_RELOADABLE: aligned subrecord blocks for a face record,
//               reloadable with neighbour geometry for a finger record;
//   bit 27      N_FLAG_REFERENCE_BUFFER: a creation flag for face and iris
//               records, a load flag for finger records (minutiae and ridge
//               counts are parsed from the caller's buffer when first needed).
//
// Load: ridge counts are not read. Save and size: none are written.
#define NFR_SKIP_RIDGE_COUNTS 0x00010000u
// Load: no cores, deltas or double cores are read. Save and size: none are
// written.
#define NFR_SKIP_SINGULAR_POINTS 0x00020000u
// Load: the grid of block orientations is not read.
#define NFR_SKIP_BLOCKED_ORIENTS 0x00040000u
// Save and size: the grid of block orientations is written only with this bit.
#define NFR_SAVE_BLOCKED_ORIENTS 0x00040000u
// Load: minutia qualities, curvatures or Gs are dropped and their format bit
// cleared. Save and size: they are not written.
#define NFR_SKIP_QUALITIES 0x00100000u
#define NFR_SKIP_CURVATURES 0x00200000u
#define NFR_SKIP_GS 0x00400000u
// Load: only the main minutia set is read and the sub-record mask becomes 0.
#define NFR_MAIN_SUBRECORD_ONLY 0x01000000u
// Creation: the record accepts NFRecordLoadFromMemory, without neighbour
// geometry.
#define NFR_FLAG_LOADABLE 0x02000000u
// Save and size of a finger record: bits 28 to 31 choose the stored version;
// 0 means 2 for a finger record and 3 for a palm record.
#define NFR_VERSION_SHIFT 28
