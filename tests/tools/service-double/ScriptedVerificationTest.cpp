// The scripted double verifies an account only when the script names one
// of its profiles as the face in front of the camera, so that a test can
// show another enrolled person failing at someone else's lock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "controller/IPCLogonClientEngine.h"
#include "controller/ServiceTest.h"

namespace servicedouble {
namespace {

using ScriptedVerificationTest = ServiceTest;

TEST_F(ScriptedVerificationTest, OnlyTheAccountOfTheScriptedFaceIsVerified) {
  service_.emplace();
  KeepBobAndAnn(*service_);
  // Bob has two profiles, ann one.
  service_->Edit([](Store& store, CaptureScript&) {
    store.profiles = {{1, kBobSid, {}}, {2, kAnnSid, {}}, {3, kBobSid, {}}};
  });
  zandrel::IPCLogonClientEngine engine(&client_);
  const struct {
    const char* name;
    std::vector<std::int32_t> identified;
    std::int32_t bob;
    std::int32_t ann;
  } cases[] = {
      {"nobody", {}, 0, 0},
      {"bob's second profile", {3}, 3, 0},
      {"ann", {2}, 0, 2},
      {"both", {2, 1}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_->Edit([&](Store& store, CaptureScript&) { store.identified = c.identified; });
    for (const auto& [sid, expected] : {std::pair{kBobSid, c.bob}, std::pair{kAnnSid, c.ann}}) {
      std::int32_t profile = -1;
      zandrel::LogonCredentials match;
      engine.VerifyCached(sid, profile, match);
      EXPECT_EQ(profile, expected);
    }
  }
}

}  // namespace
}  // namespace servicedouble
