// The scripted double verifies an account only for a profile the script
// names as verification's face, once it names any, so that a test can show
// another enrolled person failing at someone else's lock; and, when
// the script asks, a capture that matches nobody ends with the service's
// time-out, as a stranger's would.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "controller/IPCLogonClientEngine.h"
#include "controller/IPCLogonClientFaceCaptureControl.h"
#include "controller/ServiceTest.h"
#include "unmanaged/exceptions/ExceptionFamily.h"

namespace servicedouble {
namespace {

using ScriptedRecognitionTest = ServiceTest;

TEST_F(ScriptedRecognitionTest, OnlyTheAccountOfTheScriptedFaceIsVerified) {
  service_.emplace();
  KeepBobAndAnn(*service_);
  // Bob has two profiles, ann one.
  service_->Edit([](Store& store, CaptureScript&) {
    store.profiles = {{1, kBobSid, {}}, {2, kAnnSid, {}}, {3, kBobSid, {}}};
  });
  zandrel::IPCLogonClientEngine engine(&client_);
  const struct {
    const char* name;
    std::optional<std::vector<std::int32_t>> verified;
    std::int32_t bob;
    std::int32_t ann;
  } cases[] = {
      {"not named: anybody", std::nullopt, 1, 2},
      {"nobody", std::vector<std::int32_t>{}, 0, 0},
      {"bob's second profile", std::vector{3}, 3, 0},
      {"ann", std::vector{2}, 0, 2},
      {"both", std::vector{2, 1}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_->Edit([&](Store& store, CaptureScript&) { store.verified = c.verified; });
    for (const auto& [sid, expected] : {std::pair{kBobSid, c.bob}, std::pair{kAnnSid, c.ann}}) {
      std::int32_t profile = -1;
      zandrel::LogonCredentials match;
      engine.VerifyCached(sid, profile, match);
      EXPECT_EQ(profile, expected);
    }
  }
}

TEST_F(ScriptedRecognitionTest, AnUnmatchedCaptureTimesOutOnlyWhenScripted) {
  service_.emplace();
  KeepBobAndAnn(*service_);
  zandrel::IPCLogonClientEngine engine(&client_);
  zandrel::IPCLogonClientFaceCaptureControl control(&client_);
  const struct {
    const char* name;
    bool timesOut;
    // The profiles identification, or verification, finds.
    std::vector<std::int32_t> found;
    bool verify;
    bool expectTimeOut;
  } cases[] = {
      {"nobody identified", true, {}, false, true},
      {"ann at bob's lock", true, {2}, true, true},
      {"bob identified", true, {1}, false, false},
      {"bob at bob's lock", true, {1}, true, false},
      {"nobody identified, no time-out scripted", false, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_->Edit([&](Store& store, CaptureScript& capture) {
      store.profiles = {{1, kBobSid, {}}, {2, kAnnSid, {}}};
      store.identified = c.found;
      store.verified = c.found;
      capture.polls = 1;
      capture.timesOutUnmatched = c.timesOut;
    });
    control.StartOperation();
    EXPECT_EQ(control.CaptureCombined().status, 1);
    EXPECT_EQ(control.CaptureCombined().status, zandrel::kCaptureCompleted);
    std::vector<std::int32_t> ids;
    std::vector<zandrel::LogonCredentials> matches;
    std::int32_t profile = -1;
    zandrel::LogonCredentials match;
    if (c.verify) {
      engine.VerifyCached(kBobSid, profile, match);
    } else {
      engine.IdentifyCached(ids, matches);
    }
    std::wstring answer = L"a poll";
    try {
      EXPECT_EQ(control.CaptureCombined().status, 0);
    } catch (const zandrel::LogonException& failure) {
      answer = failure.GetMessageId();
    }
    EXPECT_EQ(answer, c.expectTimeOut
                          ? L"Exception::LogonException::FaceRecognitionCaptureTimeout"
                          : L"a poll");
    // The time-out ends the capture.
    EXPECT_EQ(control.CaptureCombined().status, 0);
  }
}

}  // namespace
}  // namespace servicedouble
