// Tests of the profile manager wizard: a controller that runs the real
// wizard over the fake pages and the service double, which knows two
// accounts, bob and ann, in that order (logonservice/WizardStore.h).
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "controller/ControllerTest.h"
#include "controller/pages/ManagerWizardData.h"
#include "logonservice/WizardStore.h"

using servicedouble::kAnnIndex;
using servicedouble::kAnnSid;
using servicedouble::kBobSid;

class WizardController : public fakepages::TestAppController {
 public:
  void ManagerWizardLoop(std::int32_t startType) override {
    zandrel::LogonAppController::ManagerWizardLoop(startType);
  }
};

class WizardTest : public ControllerTest {
 protected:
  WizardTest() {
    StartService();
    servicedouble::KeepBobAndAnn(*service_);
  }

  void SetFaces(const std::vector<std::wstring>& owners) {
    servicedouble::SetFaces(*service_, owners);
  }
  std::vector<std::int32_t> FaceIds() { return servicedouble::FaceIds(*service_); }

  // The workstation locked for ann.
  static void LockForAnn(WizardController& wizard) {
    wizard.SetUnlockMode(1);
    wizard.SetAccountToVerify(zandrel::WinAccount(L"GLIMRA-PC", L"ann", kAnnSid, 1));
  }

  // The selection page: records what it offered, then the user checks
  // `option` (0 logon, 1 new profile, 2 manage faces, 3 face settings; -1
  // leaves the options as offered) and the page ends with `result`.
  fakepages::PageStep Offer(int option, std::int32_t result) {
    return [this, option, result](zandrel::LogonAppController&, void* data) {
      auto& choice = *static_cast<zandrel::OperationChoice*>(data);
      offered_.push_back(choice);
      if (option >= 0) {
        std::int32_t* states[] = {&choice.logon, &choice.newProfile, &choice.manageFaces,
                                  &choice.faceSettings};
        for (int i = 0; i < 4; ++i) {
          if (i == option) {
            *states[i] = zandrel::kOptionSelected;
          } else if (*states[i] == zandrel::kOptionSelected) {
            *states[i] = zandrel::kOptionEnabled;
          }
        }
      }
      return result;
    };
  }

  // The account page or the manager's logon page: the user picks the
  // account at `index`, types the password and presses OK; the index the
  // page opened on is recorded.
  template <typename Data>
  fakepages::PageStep Prove(std::int32_t index, std::wstring password) {
    return [this, index, password](zandrel::LogonAppController&, void* data) {
      auto& page = *static_cast<Data*>(data);
      openedOn_.push_back(page.selected);
      page.selected = index;
      page.password = zandrel::StringSecured(password.c_str());
      return zandrel::kPageOK;
    };
  }

  // A completed face capture, confirmed.
  static void ScriptEnrolment(fakepages::FakePageFactory& pages) {
    pages.Script("FaceEnrollment", zandrel::kPageOK);
    pages.Script("ProfileMgr_Confirm", zandrel::kPageOK);
  }

  fakepages::FakePageFactory& Pages() { return wizard_.Pages(); }

  // How often the wizard's pages recorded the event.
  int Count(const std::string& event) { return Pages().Count(event); }

  std::vector<std::string> OperationsAmong(const std::set<std::string>& kept) const {
    return servicedouble::OperationsAmong(*service_, kept);
  }

  // The capture was reserved as often as released, and is free.
  void ExpectCaptureReleased() {
    const std::vector<std::string> reservations = OperationsAmong({"Acquire", "Release"});
    EXPECT_EQ(std::count(reservations.begin(), reservations.end(), "Acquire"),
              std::count(reservations.begin(), reservations.end(), "Release"));
    bool acquired = true;
    service_->Edit([&](servicedouble::Store& store, servicedouble::CaptureScript&) {
      acquired = store.captureAcquired;
    });
    EXPECT_FALSE(acquired);
  }

  WizardController wizard_;
  std::vector<zandrel::OperationChoice> offered_;
  std::vector<std::int32_t> openedOn_;
};
