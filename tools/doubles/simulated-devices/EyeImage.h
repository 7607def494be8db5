// Generated eye images for the simulated iris camera: there are no iris
// photographs in the shared data, so each eye is drawn from a seed (pupil,
// textured iris, sclera, eyelids, a highlight) with a little noise that
// changes from frame to frame.
#pragma once

#include <cstdint>
#include <vector>

namespace simdevices {

inline constexpr int kEyeWidth = 640;
inline constexpr int kEyeHeight = 480;

enum class EyeSide { kLeft, kRight };

// kEyeWidth x kEyeHeight 8-bit gray pixels, rows without padding. The same
// seed, side and frame give the same bytes.
std::vector<std::uint8_t> DrawEye(std::uint64_t seed, EyeSide side, std::uint64_t frame);

}  // namespace simdevices
