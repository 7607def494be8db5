// A logon engine with fixed answers and no service behind it, for showing
// pages rather than testing flows: it is ready, every account has a face
// profile, liveness detection is off, and nobody is recognised. What it is
// told it lets go.
#pragma once

#include "controller/WinLogonEngine.h"

namespace fakepages {

// Answers each call at once from constants, and the application mode is the only state that a call
// can change. Methods that report through reference parameters leave them untouched, so the caller
// sees the values it passed in and has to initialise them beforehand.
class CannedEngine : public zandrel::WinLogonEngine {
 public:
  bool Ready() override { return true; }
  bool IsCaptureCached() override { return false; }
  // The lists are neither filled nor cleared: empty lists stay empty, which reads as no match, but
  // entries from an earlier call would remain.
  void Identify(const zandrel::PictureBytes&, std::vector<std::int32_t>&,
                std::vector<zandrel::LogonCredentials>&) override {}
  void IdentifyCached(std::vector<std::int32_t>&,
                      std::vector<zandrel::LogonCredentials>&) override {}
  // The number and the credentials keep the caller's values, whatever picture and account are
  // given.
  void Verify(const zandrel::PictureBytes&, const std::wstring&, std::int32_t&,
              zandrel::LogonCredentials&) override {}
  void VerifyCached(const std::wstring&, std::int32_t&, zandrel::LogonCredentials&) override {}
  // Kept, unlike the other settings, so that a mode set by one page can be read back by the next.
  void SetAppMode(std::int32_t mode) override { mode_ = mode; }
  std::int32_t GetAppMode() override { return mode_; }
  void ValidateCredentials(const zandrel::LogonCredentials&) override {}
  void GetLastLockedWinAccount(zandrel::WinAccount&) override {}
  void SetCredentials(const zandrel::LogonCredentials&) override {}
  bool IsLifeDetectionOn(std::int32_t) override { return false; }
  bool DeleteProfile(const zandrel::LogonCredentials&, const std::int32_t&) override {
    return false;
  }
  // Returns 0 without storing anything, so ExportPicture stays empty for a profile just
  // registered.
  std::int32_t RegisterNewProfile(const zandrel::LogonCredentials&,
                                  const zandrel::PictureBytes&) override {
    return 0;
  }
  std::int32_t RegisterNewProfileCached(const zandrel::LogonCredentials&) override { return 0; }
  bool Empty() override { return false; }
  // This and the two lists below add no accounts, although Empty reports false.
  void GetLoginsForNew(std::vector<zandrel::LogonAccount>&) override {}
  void GetLoginsForManagement(std::vector<zandrel::LogonAccount>&) override {}
  void GetLoginsForSettings(std::vector<zandrel::LogonAccount>&) override {}
  void GetGuards(const std::wstring&, std::vector<std::int32_t>&) override {}
  bool IsEnrolled(const std::wstring&) override { return true; }
  zandrel::SharedBitmap ExportPicture(const std::int32_t&) override { return {}; }
  zandrel::PictureBytes ExportPictureBytes(const std::int32_t&) override { return {}; }
  std::wstring GetAdminValidationRequest() override { return {}; }
  void AdminValidation() override {}
  // Value-initialised on each call; settings passed to SetFaceSettingsBasic do not come back here.
  zandrel::FaceSettingsBasic GetFaceSettingsBasic() override { return {}; }
  void SetFaceSettingsBasic(const zandrel::FaceSettingsBasic&) override {}

 private:
  std::int32_t mode_ = 0;
};

}  // namespace fakepages
