// A random generator whose draws are the same on every platform and library:
// the raw 64-bit engine with the conversions written out, never the standard
// distributions, whose results the library may choose.
#pragma once

#include <cstdint>
#include <random>

namespace cascadetrain {

class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  // A generator for one named part of the work, independent of the draws
  // made elsewhere.
  SeededRandom(std::uint64_t seed, std::uint64_t stream, std::uint64_t item = 0)
      : engine_(Mix(Mix(seed) ^ stream) ^ item) {}

  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  double Uniform(double low, double high) { return low + (high - low) * Uniform(); }
  // Uniform in [0, bound), bound > 0.
  std::uint64_t Below(std::uint64_t bound) { return engine_() % bound; }

 private:
  // SplitMix64's finaliser: spreads nearby seeds far apart.
  static std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  }

  std::mt19937_64 engine_;
};

}  // namespace cascadetrain
