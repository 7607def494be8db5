// The gate of the scanner-support layer: calls refused while it is closed,
// and a close that waits for the calls in flight, bounded on the platform
// clock.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Clock.h"
#include "support/CallGate.h"

namespace devicetest {
namespace {

using namespace std::chrono_literals;

class CallGateTest : public ::testing::Test {
 protected:
  CallGateTest() { platform::UseVirtualClock(); }
  ~CallGateTest() override { platform::UseRealClock(); }

  static std::chrono::nanoseconds Now() { return platform::ReadClock().monotonic; }

  sensorhub::CallGate gate_;
};

TEST_F(CallGateTest, AClosedGateRefusesCallsUntilItOpens) {
  EXPECT_TRUE(gate_.Close(5000));
  EXPECT_FALSE(gate_.Enter());
  gate_.Open();
  ASSERT_TRUE(gate_.Enter());
  gate_.Leave();
}

TEST_F(CallGateTest, ACloseWaitsForTheCallsInFlightAtMostItsBound) {
  ASSERT_TRUE(gate_.Enter());
  ASSERT_TRUE(gate_.Enter());
  const auto before = Now();
  EXPECT_FALSE(gate_.Close(5000));
  EXPECT_EQ(Now() - before, 5000ms);
  gate_.Leave();
  EXPECT_FALSE(gate_.Close(0)) << "one call is still in";
  gate_.Leave();
  EXPECT_TRUE(gate_.Close(0));
}

}  // namespace
}  // namespace devicetest
