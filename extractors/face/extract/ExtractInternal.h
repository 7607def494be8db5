// The extraction core: from one grayscale image and what detection found in
// it to the subrecords of a face record. It fixes the eyes and the face box,
// refuses eyes at the image border, removes interlacing when the face shows
// it, and then for each pose variant warps the face into the normalised
// frame, checks the central variant's quality, normalises the lighting,
// takes the Gabor jets and codes them.
#pragma once

#include "NDefs.h"
#include "NImage.h"
#include "NLRecord.h"
#include "NleFaceRecords.h"
#include "face/normalise/GeometricNormalisation.h"
#include "face/settings/NleExtractParams.h"

// A face box around two eye centres: a square twice their distance wide,
// its corner half that distance above and left of the eye with the smaller
// x (the second on a tie); Confidence 60, angles 0.
NleFace NleFaceFromEyes(const NlePoint& first, const NlePoint& second);

// Fills the empty record hRecord from hImage (8-bit gray) and pDetails, as
// pParams says. Returns 0 whenever the work came to an end, with *pStatus:
// 1 (nleesTemplateCreated) when every variant was coded, 4 when an eye is too
// close to the image border, 100..102 when the face's quality is too low (no
// subrecord then). A failing step's negative code is returned with the
// function appended to the error record; *pStatus is not changed then and
// the subrecords appended so far stay in the record. The caller's image is
// never changed.
NResult NleExtractInternal(const NleExtractParams* pParams, HNImage hImage,
                           const NleDetectionDetails* pDetails, NInt* pStatus, HNLRecord hRecord);
