// The plain records that the face extractor and its callers exchange: a
// detected face, an eye centre, what one image yielded, and the status of an
// extraction. Their fields, widths and order are an interface.
#pragma once

#include <assert.h>
#include <stddef.h>

#include "NFeaturesDefs.h"

// One detected face. The box may lie partly outside the image.
typedef struct NleFace_ {
  NInt X;
  NInt Y;
  NInt Width;
  NInt Height;
  // Degrees; detection leaves yaw and pitch at 0.
  NShort Yaw;
  NShort Pitch;
  // In-plane rotation, -180..180, positive when the top of the head leans
  // right as the image is displayed.
  NShort Roll;
  // 0..100.
  double Confidence;
} NleFace;

// One eye centre in image pixels; Confidence is 0 when the eye was not found.
typedef struct NleEye_ {
  NInt X;
  NInt Y;
  double Confidence;
} NleEye;

// What one image yielded; the caller provides the memory.
typedef struct NleDetectionDetails_ {
  NBool FaceAvailable;
  NleFace Face;
  // Set when either eye's confidence is greater than 0.
  NBool EyesAvailable;
  // The eye nearer the image's left edge when the face is upright.
  NleEye LeftEyeCenter;
  NleEye RightEyeCenter;
} NleDetectionDetails;

// Written to the status of every extract operation. A negative result means a
// bad argument or a failed step; these are outcomes of a successful call.
// Each refusal is named with the extractor parameters (NLExtractor.h) that
// govern it.
typedef enum NleExtractionStatus_ {
  // Nothing yet: a stream's frames before its last.
  nleesNone = 0,
  // A template was made.
  nleesTemplateCreated = 1,
  // No face above ConfidenceThreshold whose eyes lie MinIod to MaxIod
  // pixels apart: a smaller face needs a smaller MinIod.
  nleesFaceNotDetected = 2,
  // The face's eyes were not found.
  nleesEyesNotDetected = 3,
  // With CheckTooCloseToImageBorder, an eye lies too near the image's edge
  // for the face around it to be in the image.
  nleesEyeTooCloseToBorder = 4,
  // The three quality refusals, with CheckFaceQuality, when the face scaled
  // to its fixed size rates below FaceQualityThreshold (0 to 255; 0 lets
  // every face through):
  // too few grey levels, as in a dark, washed-out or low-contrast photo;
  nleesCountQualityTooLow = 100,
  // too much of the face flat, as in an over-exposed or heavily compressed
  // photo;
  nleesConstantsQualityTooLow = 101,
  // too little detail, as in a blurred, out-of-focus or enlarged photo.
  nleesSharpnessQualityTooLow = 102,
  // With UseLivenessCheck, a stream that looks like a held picture
  // (LivenessThreshold).
  nleesLivenessCheckFailed = 200,
  // No frame of a stream gave a template.
  nleesNoTemplateFromStream = 300
} NleExtractionStatus;

// The caller-visible layout.
#ifdef __cplusplus
static_assert(sizeof(NleFace) == 32);
static_assert(offsetof(NleFace, Yaw) == 16);
static_assert(offsetof(NleFace, Roll) == 20);
static_assert(offsetof(NleFace, Confidence) == 24);
static_assert(sizeof(NleEye) == 16);
static_assert(offsetof(NleEye, Confidence) == 8);
static_assert(sizeof(NleDetectionDetails) == 80);
static_assert(offsetof(NleDetectionDetails, Face) == 8);
static_assert(offsetof(NleDetectionDetails, EyesAvailable) == 40);
static_assert(offsetof(NleDetectionDetails, LeftEyeCenter) == 48);
static_assert(offsetof(NleDetectionDetails, RightEyeCenter) == 64);
static_assert(sizeof(NleExtractionStatus) == 4);
#endif
