// The nine pose variants of a face, in coding order: the face as it is, then
// turned in depth by the configured yaw or pitch alone (sides), then by both
// (corners). Each variant's translation type says how many subrecords it
// yields; -1 skips it.
#pragma once

#include <array>

#include "NDefs.h"
#include "face/settings/NleExtractParams.h"

namespace nle {

enum class PoseKind { Centre, Side, Corner };

struct PoseVariant {
  // The signs of the configured YawAngle and PitchAngle.
  int yawSign;
  int pitchSign;
  PoseKind kind;
};

inline constexpr std::array<PoseVariant, 9> kPoseVariants{{
    {0, 0, PoseKind::Centre},
    {+1, 0, PoseKind::Side},
    {0, +1, PoseKind::Side},
    {-1, 0, PoseKind::Side},
    {0, -1, PoseKind::Side},
    {+1, +1, PoseKind::Corner},
    {-1, -1, PoseKind::Corner},
    {-1, +1, PoseKind::Corner},
    {+1, -1, PoseKind::Corner},
}};

inline constexpr double kRadiansPerDegree = 0.017453292519943295;

inline double YawRadians(const PoseVariant& variant, const NleExtractParams& params) {
  return variant.yawSign * params.YawAngle * kRadiansPerDegree;
}

inline double PitchRadians(const PoseVariant& variant, const NleExtractParams& params) {
  return variant.pitchSign * params.PitchAngle * kRadiansPerDegree;
}

inline NInt TranslationType(const PoseVariant& variant, const NleExtractParams& params) {
  switch (variant.kind) {
    case PoseKind::Centre: return params.CenterTranslType;
    case PoseKind::Side: return params.SideTranslType;
    case PoseKind::Corner: return params.CornerTranslType;
  }
  return -1;
}

}  // namespace nle
