// Image files: readers that hand out the images of one file one after the
// other (several for a multi-page file, one for every other format), and
// the one-call forms that choose the format from the file name.
#pragma once

#include "NImageFormat.h"

NRASTER_API HNType NImageFileTypeOf(void);

// An image file over a named file; a NULL format is chosen from the name for
// reading (-6 when no format lists its ending).
NRASTER_API NResult NImageFileCreateA(const NAChar* fileName, HNImageFormat hImageFormat,
                                      HNImageFile* pHImageFile);
NRASTER_API NResult NImageFileCreateW(const NWChar* fileName, HNImageFormat hImageFormat,
                                      HNImageFile* pHImageFile);
// The next image, or NULL with result 0 when the file holds no further
// image; -7 once the file is closed.
NRASTER_API NResult NImageFileReadImage(HNImageFile hImageFile, HNImage* pHImage);
// Closes a stream the file owns; further reads give -7. Closing twice is no
// failure.
NRASTER_API NResult NImageFileClose(HNImageFile hImageFile);
NRASTER_API NResult NImageFileIsOpened(HNImageFile hImageFile, NBool* pValue);
// The file's format, borrowed.
NRASTER_API NResult NImageFileGetFormat(HNImageFile hImageFile, HNImageFormat* pValue);

// The first image of a named file, and a save to a named file; a NULL format
// is chosen from the name (-6 when none fits).
NRASTER_API NResult NImageCreateFromFileA(const NAChar* fileName, HNImageFormat hImageFormat,
                                          HNImage* pHImage);
NRASTER_API NResult NImageCreateFromFileW(const NWChar* fileName, HNImageFormat hImageFormat,
                                          HNImage* pHImage);
NRASTER_API NResult NImageSaveToFileA(HNImage hImage, const NAChar* fileName,
                                      HNImageFormat hImageFormat);
NRASTER_API NResult NImageSaveToFileW(HNImage hImage, const NWChar* fileName,
                                      HNImageFormat hImageFormat);
