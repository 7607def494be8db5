/*
 * Times GetAppMode calls one after another through a single client and engine, sorts the times and
 * reads the median and the 95th percentile from them by rank.
 */
#include "stage/RoundTrip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "controller/IPCLogonClient.h"
#include "controller/IPCLogonClientEngine.h"

namespace logondemo {

RoundTrip MeasureRoundTrip(int requests) {
  zandrel::IPCLogonClient client;
  zandrel::IPCLogonClientEngine engine(&client);
  // Registration is the first call's work, not a round trip.
  engine.GetAppMode();
  // At least one call is timed, so rank never meets an empty vector, whose size() - 1 would wrap
  // around.
  std::vector<double> micros(static_cast<std::size_t>(std::max(requests, 1)));
  for (double& spent : micros) {
    const auto began = std::chrono::steady_clock::now();
    engine.GetAppMode();
    spent = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began)
                .count();
  }
  std::sort(micros.begin(), micros.end());
  const auto rank = [&](double fraction) {
    // The nearest rank, counted from one and then shifted to an index: of 10 times, 0.5 gives
    // ceil(5) - 1 = 4 and 0.95 gives ceil(9.5) - 1 = 9.
    const auto index = static_cast<std::size_t>(std::ceil(fraction * micros.size())) - 1;
    return micros[std::min(index, micros.size() - 1)];
  };
  return {static_cast<int>(micros.size()), rank(0.5), rank(0.95)};
}

}  // namespace logondemo
