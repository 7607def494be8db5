// The symbols of WSQ's entropy-coded blocks. A block is a sequence of
// quantisation indices; zero runs and indices each become one symbol,
// large ones followed by 8 or 16 extra bits, most significant bit first.
#pragma once

#include <cstdint>
#include <span>

namespace nraster::wsqsymbol {

// Symbols 1 to 100 are runs of that many zeros.
constexpr int kMaxShortRun = 100;
constexpr int kPositive8 = 101;   // index in the next 8 bits
constexpr int kNegative8 = 102;   // magnitude of a negative index in 8 bits
constexpr int kPositive16 = 103;  // index in the next 16 bits
constexpr int kNegative16 = 104;  // magnitude in 16 bits
constexpr int kRun8 = 105;        // zero run, its length in 8 bits
constexpr int kRun16 = 106;       // zero run, its length in 16 bits
// Symbols 107 to 254 are the indices -73 to 74 plus this offset.
constexpr int kDirectOffset = 180;
constexpr int kMinDirect = -73;
constexpr int kMaxDirect = 74;
constexpr int kFirstDirectSymbol = kMinDirect + kDirectOffset;
constexpr int kLastDirectSymbol = kMaxDirect + kDirectOffset;
constexpr int kMaxRun = 0xFFFF;

// Calls emit(symbol, extraBits, extraBitCount) for every symbol that codes
// `values`, in order. Runs end with the values; a run that reaches 65535
// zeros is coded and the next zero starts a new one.
template <typename Emit>
void ForEachSymbol(std::span<const std::int16_t> values, Emit&& emit) {
  const auto emitRun = [&](int length) {
    if (length <= kMaxShortRun) {
      emit(length, 0u, 0);
    } else if (length <= UINT8_MAX) {
      emit(kRun8, static_cast<unsigned>(length), 8);
    } else {
      emit(kRun16, static_cast<unsigned>(length), 16);
    }
  };
  int run = 0;
  for (const std::int16_t value : values) {
    if (value == 0) {
      if (run == kMaxRun) {
        emitRun(run);
        run = 0;
      }
      ++run;
      continue;
    }
    if (run > 0) {
      emitRun(run);
      run = 0;
    }
    const int magnitude = value < 0 ? -value : value;
    if (value >= kMinDirect && value <= kMaxDirect) {
      emit(value + kDirectOffset, 0u, 0);
    } else if (magnitude <= UINT8_MAX) {
      emit(value > 0 ? kPositive8 : kNegative8, static_cast<unsigned>(magnitude), 8);
    } else {
      emit(value > 0 ? kPositive16 : kNegative16, static_cast<unsigned>(magnitude), 16);
    }
  }
  if (run > 0) emitRun(run);
}

}  // namespace nraster::wsqsymbol
