// Streams over files. Names are UTF-8 in the A forms and UTF-16 in the W
// forms. A file stream owns its file handle and closes it when it is closed
// or freed.
#pragma once

#include "NStream.h"

// Modes of NFileStreamCreateWithMode: an existing file for reading, or a new
// or emptied file for writing.
#define N_FILE_STREAM_MODE_READ 0
#define N_FILE_STREAM_MODE_CREATE 1

NBASE_API HNType NFileStreamTypeOf(void);

// A readable, seekable stream over an existing file.
NBASE_API NResult NFileStreamCreateForReadA(const NAChar* fileName, HNStream* phStream);
NBASE_API NResult NFileStreamCreateForReadW(const NWChar* fileName, HNStream* phStream);
NBASE_API NResult NFileStreamCreateWithModeA(const NAChar* fileName, NInt mode,
                                             HNStream* phStream);
NBASE_API NResult NFileStreamCreateWithModeW(const NWChar* fileName, NInt mode,
                                             HNStream* phStream);
