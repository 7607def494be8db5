// The logon service's main interface: readiness, identification and
// verification by face, enrolment and deletion of face profiles, the account
// lists, passwords, the application mode and the face settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controller/LogonRecords.h"
#include "controller/ServicePictures.h"
#include "unmanaged/accounts/WinAccount.h"

namespace zandrel {

// The basic face setting (the sensitivity of the liveness detection).
struct FaceSettingsBasic {
  std::int32_t value = 0;

  friend bool operator==(const FaceSettingsBasic&, const FaceSettingsBasic&) = default;
};

// The application mode that the service keeps: how a flow in the user's
// session hands work across the locked workstation to the lock-screen tile,
// which resets it and runs the manager wizard with the mode as start type.
enum AppMode : std::int32_t {
  kAppModeNone = 0,
  kAppModeManager = 2,
  kAppModeStartUp = 3,
};

// What IsLifeDetectionOn is asked about: the coming capture's purpose, given
// the reverse of the capture control's mode for the same capture.
enum LivenessPurpose : std::int32_t {
  kLivenessForEnrolment = 0,
  kLivenessForLogon = 1,
};

class WinLogonEngine {
 public:
  virtual ~WinLogonEngine() {}

  virtual bool Ready() = 0;
  // True when the service keeps the face it has just captured, so that the
  // cached operations stand in for those that take the face's bytes.
  virtual bool IsCaptureCached() = 0;
  virtual void Identify(const PictureBytes& face, std::vector<std::int32_t>& profileIds,
                        std::vector<LogonCredentials>& matches) = 0;
  virtual void IdentifyCached(std::vector<std::int32_t>& profileIds,
                              std::vector<LogonCredentials>& matches) = 0;
  // The credentials come back with an empty SID when the face does not match.
  virtual void Verify(const PictureBytes& face, const std::wstring& accountSid,
                      std::int32_t& profileId, LogonCredentials& match) = 0;
  virtual void VerifyCached(const std::wstring& accountSid, std::int32_t& profileId,
                            LogonCredentials& match) = 0;
  virtual void SetAppMode(std::int32_t mode) = 0;
  virtual std::int32_t GetAppMode() = 0;
  virtual void ValidateCredentials(const LogonCredentials& credentials) = 0;
  // Sends the account and receives the one the service names.
  virtual void GetLastLockedWinAccount(WinAccount& account) = 0;
  virtual void SetCredentials(const LogonCredentials& credentials) = 0;
  virtual bool IsLifeDetectionOn(std::int32_t mode) = 0;
  virtual bool DeleteProfile(const LogonCredentials& account, const std::int32_t& profileId) = 0;
  virtual std::int32_t RegisterNewProfile(const LogonCredentials& account,
                                          const PictureBytes& face) = 0;
  virtual std::int32_t RegisterNewProfileCached(const LogonCredentials& account) = 0;
  virtual bool Empty() = 0;
  virtual void GetLoginsForNew(std::vector<LogonAccount>& accounts) = 0;
  virtual void GetLoginsForManagement(std::vector<LogonAccount>& accounts) = 0;
  virtual void GetLoginsForSettings(std::vector<LogonAccount>& accounts) = 0;
  virtual void GetGuards(const std::wstring& accountSid, std::vector<std::int32_t>& profileIds) = 0;
  virtual bool IsEnrolled(const std::wstring& accountSid) = 0;
  // The two forms share one service request.
  virtual SharedBitmap ExportPicture(const std::int32_t& profileId) = 0;
  virtual PictureBytes ExportPictureBytes(const std::int32_t& profileId) = 0;
  virtual std::wstring GetAdminValidationRequest() = 0;
  virtual void AdminValidation() = 0;
  virtual FaceSettingsBasic GetFaceSettingsBasic() = 0;
  virtual void SetFaceSettingsBasic(const FaceSettingsBasic& settings) = 0;
};

}  // namespace zandrel
