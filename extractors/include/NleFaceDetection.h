// Finding faces and their eyes in an 8-bit grayscale image of the default
// value range (0..255), at most 65535 pixels a side, with the settings of an
// extractor. A face counts when its confidence exceeds the stored form of
// the extractor's ConfidenceThreshold (25 + v / 2 for a public value v > 0).
#pragma once

#include "NFeaturesDefs.h"
#include "NImage.h"
#include "NLExtractor.h"
#include "NleFaceRecords.h"

// The most confident face (the first of equal confidences): *pDetected 1 and
// *pFace the face, or *pDetected 0 and *pFace untouched.
NFEATURES_API NResult NleDetectFace(HNLExtractor hExtractor, HNImage hImage, NBool* pDetected,
                                    NleFace* pFace);

// Every face: *pArFaces a new array of *pFaceCount faces, freed with NFree,
// the widest first with FavorLargestFace set and the most confident first
// otherwise; NULL when there are none.
NFEATURES_API NResult NleDetectFaces(HNLExtractor hExtractor, HNImage hImage, NInt* pFaceCount,
                                     NleFace** pArFaces);

// The eyes of *pFace: *pDetectionDetails gets the face with its roll refined
// (by at most 20 degrees) and the eye centres; EyesAvailable is set when
// either eye has a confidence above 0. A face box without area, such as the
// empty box that a ConfidenceThreshold of 0 lets through, is refused with
// -10 "pFace is invalid".
NFEATURES_API NResult NleDetectFacialFeatures(HNLExtractor hExtractor, HNImage hImage,
                                              const NleFace* pFace,
                                              NleDetectionDetails* pDetectionDetails);
