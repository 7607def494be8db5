// The BMP codec's core routines, behind its exports and format callbacks.
#pragma once

#include "NImage.h"
#include "NStream.h"

// A save mode (1 to 15) and whether rows are written bottom-up (0 or 1).
struct BmpSaveMode {
  NInt saveMode;
  NInt bottomUp;
};

// Reads one BMP image from the stream's position into a new image. -11 for
// a NULL stream or out pointer, -13 "Not a BMP file" without the signature,
// -15 "The BMP data ends early"; on failure *pHImage is left as it was.
NResult BmpReadImage(HNStream hStream, HNImage* pHImage);

// Writes the image as a complete BMP file at the stream's position.
NResult BmpWriteImage(HNImage hImage, const BmpSaveMode& mode, HNStream hStream);

// The image's default save mode. Without dataFlag only the modes that files
// hold are chosen; with it also those with alpha or 32-bit palette entries.
NResult BmpGetSaveMode(HNImage hImage, NInt* pSaveMode, NBool dataFlag);

// Whether the image can be written in the mode: -11 for NULL arguments, -6
// for an image too large or without a colour space, -10 for a mode or
// bottom-up flag out of range.
NResult BmpCheckSaveMode(NBool dataFlag, HNImage hImage, const BmpSaveMode* pMode, NBool* pCanSave);

// BmpCheckSaveMode, with -10 when the image cannot be written in the mode.
NResult BmpValidateForSave(HNImage hImage, NBool dataFlag, const BmpSaveMode& mode);

// The default file mode, bottom-up: what the file, memory and stream saves
// and the format callbacks write.
NResult BmpGetDefaultFileSaveMode(HNImage hImage, BmpSaveMode* pMode);
