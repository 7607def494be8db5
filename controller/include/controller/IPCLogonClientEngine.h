// The logon engine as calls of the logon service over the IPC client.
#pragma once

#include "controller/IPCLogonClient.h"
#include "controller/WinLogonEngine.h"

namespace zandrel {

class IPCLogonClientEngine : public WinLogonEngine {
 public:
  // The client is neither owned nor released.
  explicit IPCLogonClientEngine(IPCLogonClient* client) : client_(client) {}

  // False while the service cannot be reached (kIPCNoConnection or
  // kIPCConnectionRefused), with the thread's throw-site trace cleared;
  // other failures propagate.
  bool Ready() override;
  // Always true, without a call: the service keeps its captures.
  bool IsCaptureCached() override;
  void Identify(const PictureBytes& face, std::vector<std::int32_t>& profileIds,
                std::vector<LogonCredentials>& matches) override;
  void IdentifyCached(std::vector<std::int32_t>& profileIds,
                      std::vector<LogonCredentials>& matches) override;
  void Verify(const PictureBytes& face, const std::wstring& accountSid, std::int32_t& profileId,
              LogonCredentials& match) override;
  void VerifyCached(const std::wstring& accountSid, std::int32_t& profileId,
                    LogonCredentials& match) override;
  void SetAppMode(std::int32_t mode) override;
  std::int32_t GetAppMode() override;
  void ValidateCredentials(const LogonCredentials& credentials) override;
  void GetLastLockedWinAccount(WinAccount& account) override;
  void SetCredentials(const LogonCredentials& credentials) override;
  bool IsLifeDetectionOn(std::int32_t mode) override;
  bool DeleteProfile(const LogonCredentials& account, const std::int32_t& profileId) override;
  std::int32_t RegisterNewProfile(const LogonCredentials& account,
                                  const PictureBytes& face) override;
  std::int32_t RegisterNewProfileCached(const LogonCredentials& account) override;
  bool Empty() override;
  void GetLoginsForNew(std::vector<LogonAccount>& accounts) override;
  void GetLoginsForManagement(std::vector<LogonAccount>& accounts) override;
  void GetLoginsForSettings(std::vector<LogonAccount>& accounts) override;
  void GetGuards(const std::wstring& accountSid, std::vector<std::int32_t>& profileIds) override;
  bool IsEnrolled(const std::wstring& accountSid) override;
  SharedBitmap ExportPicture(const std::int32_t& profileId) override;
  PictureBytes ExportPictureBytes(const std::int32_t& profileId) override;
  std::wstring GetAdminValidationRequest() override;
  void AdminValidation() override;
  FaceSettingsBasic GetFaceSettingsBasic() override;
  void SetFaceSettingsBasic(const FaceSettingsBasic& settings) override;

 private:
  void Call(const char* operation, const WireStep& writeRequest, const WireStep& readAnswer);
  void GetLogins(const char* operation, std::vector<LogonAccount>& accounts);

  IPCLogonClient* client_;
};

}  // namespace zandrel
