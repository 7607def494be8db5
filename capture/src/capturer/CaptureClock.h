// Time stamps in microseconds from the platform's performance counter, for
// frames (their stored counter and frequency) and for the present moment.
#pragma once

#include <cstdint>

namespace capture {

std::int64_t PerformanceCounter();
std::int64_t PerformanceFrequency();

// counter x 1,000,000 / frequency in unsigned 64-bit arithmetic, computed
// as whole seconds and the remainder so that it does not overflow after
// three weeks of a 10 MHz counter; 0 for a frequency of 0.
std::uint64_t Microseconds(std::uint64_t counter, std::uint64_t frequency);

std::uint64_t NowMicroseconds();

}  // namespace capture
