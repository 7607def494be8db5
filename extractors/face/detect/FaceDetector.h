// The face detector: every cascade classifier of the Face settings scanned
// over one integral image of the input, from the largest window to the
// smallest, and the accepted windows merged into face boxes.
#pragma once

#include "NImage.h"
#include "nbase/NList.h"
#include "face/detect/cascade/Detection.h"
#include "face/settings/NleFaceParams.h"

// Appends the faces found in an 8-bit image to pFaces, in input-image
// pixels, each with the roll of its classifier (or the weighted mean roll
// of the merged boxes) and its Score (1024 per percent of the classifier's
// largest score). favorLargest stops the scan once large faces were found.
// On success pFaces holds at least one item: when nothing passed a whole
// cascade, the best partial window of all classifiers. Items already in
// pFaces take part in the final merge.
NResult NleDetectFacesInternal(HNImage pImage, const NleFaceParams* pParams, NBool favorLargest,
                               NList<NleDetection>* pFaces);
