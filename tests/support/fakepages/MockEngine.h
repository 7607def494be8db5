// A logon engine whose answers a test sets, for flows whose timing the
// transport would blur.
#pragma once

#include <gmock/gmock.h>

#include "controller/WinLogonEngine.h"
#include "fakepages/TestAppController.h"

namespace fakepages {

// Replaces every engine call it overrides with a gmock method, so a test sets the answers through
// ON_CALL or EXPECT_CALL and no transport is involved. Results come back in two ways: as return
// values, and through non-const reference parameters, which an action such as SetArgReferee has to
// fill. A method without an action returns gmock's default for its type and leaves its reference
// parameters as the caller passed them. MockEngineController holds one of these and hands it to
// the controller's code through GetEngine.
class MockEngine : public zandrel::WinLogonEngine {
 public:
  using Ids = std::vector<std::int32_t>;
  using Matches = std::vector<zandrel::LogonCredentials>;
  using Accounts = std::vector<zandrel::LogonAccount>;

  // False until a test sets it, as gmock's default for bool; a flow that needs a ready engine
  // needs an action here.
  MOCK_METHOD(bool, Ready, (), (override));
  MOCK_METHOD(bool, IsCaptureCached, (), (override));
  MOCK_METHOD(void, Identify, (const zandrel::PictureBytes&, Ids&, Matches&), (override));
  MOCK_METHOD(void, IdentifyCached, (Ids&, Matches&), (override));
  // The last two parameters are outputs, set with SetArgReferee<2> and SetArgReferee<3>; the
  // picture and the name before them are inputs.
  MOCK_METHOD(void, Verify,
              (const zandrel::PictureBytes&, const std::wstring&, std::int32_t&,
               zandrel::LogonCredentials&),
              (override));
  MOCK_METHOD(void, VerifyCached, (const std::wstring&, std::int32_t&, zandrel::LogonCredentials&),
              (override));
  MOCK_METHOD(void, SetAppMode, (std::int32_t), (override));
  MOCK_METHOD(std::int32_t, GetAppMode, (), (override));
  MOCK_METHOD(void, ValidateCredentials, (const zandrel::LogonCredentials&), (override));
  MOCK_METHOD(void, GetLastLockedWinAccount, (zandrel::WinAccount&), (override));
  MOCK_METHOD(void, SetCredentials, (const zandrel::LogonCredentials&), (override));
  MOCK_METHOD(bool, IsLifeDetectionOn, (std::int32_t), (override));
  MOCK_METHOD(bool, DeleteProfile, (const zandrel::LogonCredentials&, const std::int32_t&),
              (override));
  MOCK_METHOD(std::int32_t, RegisterNewProfile,
              (const zandrel::LogonCredentials&, const zandrel::PictureBytes&), (override));
  MOCK_METHOD(std::int32_t, RegisterNewProfileCached, (const zandrel::LogonCredentials&),
              (override));
  MOCK_METHOD(bool, Empty, (), (override));
  MOCK_METHOD(void, GetLoginsForNew, (Accounts&), (override));
  MOCK_METHOD(void, GetLoginsForManagement, (Accounts&), (override));
  MOCK_METHOD(void, GetLoginsForSettings, (Accounts&), (override));
  MOCK_METHOD(void, GetGuards, (const std::wstring&, Ids&), (override));
  MOCK_METHOD(bool, IsEnrolled, (const std::wstring&), (override));
  MOCK_METHOD(zandrel::SharedBitmap, ExportPicture, (const std::int32_t&), (override));
  MOCK_METHOD(zandrel::PictureBytes, ExportPictureBytes, (const std::int32_t&), (override));
  MOCK_METHOD(std::wstring, GetAdminValidationRequest, (), (override));
  MOCK_METHOD(void, AdminValidation, (), (override));
  MOCK_METHOD(zandrel::FaceSettingsBasic, GetFaceSettingsBasic, (), (override));
  MOCK_METHOD(void, SetFaceSettingsBasic, (const zandrel::FaceSettingsBasic&), (override));
};

// A test controller whose engine is a mock; its capture control stays the
// service double's.
class MockEngineController : public TestAppController {
 public:
  // Points at a member, so the pointer is good only while the controller lives; the mock's
  // expectations are verified when the controller is destroyed.
  zandrel::WinLogonEngine* GetEngine() override { return &engine; }
  ::testing::NiceMock<MockEngine> engine;
};

}  // namespace fakepages
