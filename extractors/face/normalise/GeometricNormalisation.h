// Resampling a face into the normalised frame: the eyes moved onto fixed
// target positions, optionally with the face turned in depth by painting it
// on a vertical cylinder and rotating that by a yaw and a pitch angle.
#pragma once

#include "NDefs.h"
#include "NImage.h"
#include "face/locate/NlePoint.h"

// Where NleNormalizeGeometry puts the eyes, and the cylinder radius it uses
// as a multiple of their distance.
inline constexpr double kNleNormalisedFirstEyeX = 37.0;
inline constexpr double kNleNormalisedSecondEyeX = 112.0;
inline constexpr double kNleNormalisedEyeY = 37.0;
inline constexpr double kNleNormalisedRadiusCoef = 1.5;

// Fills every pixel of pSynthesized (8 bits per pixel, any size) from pImage
// (8 bits per pixel): the eye centres pInputEyes of the source (first x, y,
// second x, y) land on pOutputEyes of the target after the face, drawn on a
// cylinder of radius radiusCoef x the target eye distance, is turned by yaw
// and pitch (radians). Target pixels whose source lies outside the image or
// that turned to the back of the cylinder are 0. radiusCoef below 0.5 (the
// cylinder would not reach the eyes) is refused with -12.
NResult NleSynthesizeFace(const double* pOutputEyes, HNImage pImage, const double* pInputEyes,
                          HNImage pSynthesized, double yaw, double pitch, double radiusCoef);

// NleSynthesizeFace with the eyes of the source at pFirst and pSecond, the
// target eyes at (37, 37) and (112, 37) and the radius 1.5.
NResult NleNormalizeGeometry(const NlePoint* pFirst, const NlePoint* pSecond, HNImage pImage,
                             HNImage pSynthesized, double yaw, double pitch);
