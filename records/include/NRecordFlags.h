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
