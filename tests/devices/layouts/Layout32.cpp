// Compiled only, for a 32-bit processor (g++ -m32 -fsyntax-only): the device
// records keep the offsets of the layout that modules built for 32-bit
// processors share.
#include <cstddef>

#include "CameraRecord.h"
#include "IrisCameraRecord.h"

// Stops a 64-bit build with one clear message, since the offsets below hold only for 4-byte
// pointers.
static_assert(sizeof(void*) == 4, "compile this file with -m32");

// The object header comes first: two 4-byte pointers, so the first field of the record itself
// starts at 8.
static_assert(offsetof(CameraRecord, id) == 8);
static_assert(offsetof(CameraRecord, VideoFormats) == 12);
static_assert(offsetof(CameraRecord, moduleData) == 36);
static_assert(offsetof(CameraRecord, capturing) == 40);
// The current format is stored in place: it takes the 12 bytes from 44 up to MirrorHorizontal at
// 56.
static_assert(offsetof(CameraRecord, currentFormat) == 44);
static_assert(offsetof(CameraRecord, MirrorHorizontal) == 56);
static_assert(offsetof(CameraRecord, MirrorVertical) == 60);
static_assert(offsetof(CameraRecord, IP_UserName) == 64);
static_assert(offsetof(CameraRecord, Video_FileName) == 80);
static_assert(offsetof(CameraRecord, Video_DropFrames) == 84);
// The callbacks fill the rest of the record: 152 - 88 = 64 bytes, room for sixteen 4-byte
// pointers.
static_assert(offsetof(CameraRecord, callbacks) == 88);
static_assert(sizeof(CameraRecord) == 152);

static_assert(offsetof(IrisCameraRecord, moduleReserved1) == 8);
static_assert(offsetof(IrisCameraRecord, createImage) == 12);
static_assert(offsetof(IrisCameraRecord, StartCapturing) == 16);
static_assert(offsetof(IrisCameraRecord, Destroy) == 32);
static_assert(offsetof(IrisCameraRecord, moduleReserved3) == 40);
static_assert(offsetof(IrisCameraRecord, id) == 44);
static_assert(offsetof(IrisCameraRecord, capturing) == 48);
static_assert(offsetof(IrisCameraRecord, irisesAcquiredCallback) == 52);
static_assert(offsetof(IrisCameraRecord, irisesAcquiredParam) == 56);
// The last pointer starts at 56 and ends at 60, so no padding follows it.
static_assert(sizeof(IrisCameraRecord) == 60);
