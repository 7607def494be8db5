// Settling a detected face's in-plane rotation and the centres of its eyes:
// the eyes at fixed proportions of the face box, the roll corrected towards
// the most mirror-symmetric rotation, and the eyes moved onto dark round
// blobs near their default places.
#pragma once

#include "NDefs.h"
#include "NImage.h"
#include "NleFaceRecords.h"
#include "face/locate/NlePoint.h"
#include "face/settings/NleEyesParams.h"

// The eyes of an upright face at a quarter of the box's width either side of
// its centre and a quarter of its height above it, turned with the box by
// roll degrees about its centre and rounded half away from zero. The first
// eye is the one at the left of the upright face. Only the box of pFace is
// read; no pointer may be NULL.
void NleDefaultEyes(const NleFace* pFace, NShort roll, NlePoint* pFirst, NlePoint* pSecond);

// Corrects *pRoll (degrees) by the turn of at most 20 degrees either way that
// makes the face region of pFace's box most mirror-symmetric, among the turns
// that the frontal-face classifier of pEyesParams accepts when
// UseFrontalFaceClassifier is set. *pYaw and *pPitch become 0, *pValue1 and
// *pValue2 0.0, and *pSymmetry the smallest mirror difference about the
// centre of the face region (0..255). pImage has 8 bits per pixel; a box
// without area is refused with -10 "pFace is invalid".
NResult NleRefineRoll(const NleFace* pFace, HNImage pImage, const NleEyesParams* pEyesParams,
                      NShort* pYaw, NShort* pPitch, NShort* pRoll, double* pValue1, double* pValue2,
                      double* pSymmetry);

// The eye centres of pFace's box turned by roll degrees: NleDefaultEyes with
// confidence 25.0, or, when UseRadialSymmetry is set and both eyes show a
// dark disc whose refined positions keep the eye line within the block's
// thresholds, those centres with confidence 50.0. pImage has 8 bits per
// pixel; a box without area is refused with -10 "pFace is invalid". Failing
// to confirm the eyes is no failure.
NResult NleLocateEyes(const NleFace* pFace, HNImage pImage, NShort roll,
                      const NleEyesParams* pEyesParams, NlePoint* pFirst, NlePoint* pSecond,
                      double* pFirstConfidence, double* pSecondConfidence);
