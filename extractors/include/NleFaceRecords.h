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
typedef enum NleExtractionStatus_ {
  nleesNone = 0,
  nleesTemplateCreated = 1,
  nleesFaceNotDetected = 2,
  nleesEyesNotDetected = 3,
  nleesEyeTooCloseToBorder = 4,
  nleesCountQualityTooLow = 100,
  nleesConstantsQualityTooLow = 101,
  nleesSharpnessQualityTooLow = 102,
  nleesLivenessCheckFailed = 200,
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
