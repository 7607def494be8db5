/*
 * Forwards the logon engine's operations to the service, each as one blocking call under its own
 * operation name; IsCaptureCached alone is answered here. Small steps write the arguments and read
 * the results, and their order is the wire format. Lists and matches are received in locals and
 * handed over after the call has succeeded, so a failed call leaves the caller's values alone.
 * Failures surface as exceptions, except that Ready turns a missing connection into false.
 */
#include "controller/IPCLogonClientEngine.h"

#include <utility>

#include "ipc/CallSteps.h"
#include "ipc/ProtocolTexts.h"
#include "records/LogonRecordsWire.h"
#include "records/WinAccountWire.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"

namespace zandrel {

namespace {

// This step and the ones below hold references, so they must not outlive the call they are made
// for. The client may run a request step up to three times, once for each attempt, so it must
// write the same bytes again and use nothing up.
WireStep CredentialsArgument(const LogonCredentials& credentials) {
  return [&credentials](WireBuffer buffer, std::uint64_t& cursor) {
    WireForm<LogonCredentials>::Write(credentials, buffer, cursor);
  };
}

WireStep BytesArgument(const PictureBytes& bytes) {
  return [&bytes](WireBuffer buffer, std::uint64_t& cursor) {
    // A null picture travels as an empty vector.
    WriteByteVector(bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>(),
                    buffer, cursor);
  };
}

// The answer holds two lists one after the other, first all ids and then all credentials, not
// pairs of the two.
WireStep MatchesResult(std::vector<std::int32_t>& profileIds,
                       std::vector<LogonCredentials>& matches) {
  return [&](WireBuffer buffer, std::uint64_t& cursor) {
    ReadInt32Vector(buffer, cursor, profileIds);
    ReadList(buffer, cursor, matches);
  };
}

WireStep MatchResult(std::int32_t& profileId, LogonCredentials& match) {
  return [&](WireBuffer buffer, std::uint64_t& cursor) {
    ReadInt32(buffer, cursor, profileId);
    WireForm<LogonCredentials>::Read(buffer, cursor, match);
  };
}

}  // namespace

// The interface word becomes part of the tags and keeps these operations apart from another
// interface's operations of the same name.
void IPCLogonClientEngine::Call(const char* operation, const WireStep& writeRequest,
                                const WireStep& readAnswer) {
  client_->Call(texts::kWinLogonEngine, operation, writeRequest, readAnswer);
}

bool IPCLogonClientEngine::Ready() {
  bool ready = false;
  try {
    Call("Ready", steps::NoArguments, steps::BoolResult(ready));
  } catch (const IPCException& failure) {
    // Only a service that cannot be reached counts as not ready; other failures are passed on.
    // WaitForServiceStarted depends on the difference: after false it polls again, while an
    // exception ends its wait.
    const int reason = failure.GetReason();
    if (reason != kIPCNoConnection && reason != kIPCConnectionRefused) throw;
    // The exception ends here, so the trace kept for it is dropped as well.
    ClearThrowSiteTrace();
    return false;
  }
  return ready;
}

// A constant that costs no call. The cached operations below send no picture with their request.
bool IPCLogonClientEngine::IsCaptureCached() { return true; }

void IPCLogonClientEngine::Identify(const PictureBytes& face,
                                    std::vector<std::int32_t>& profileIds,
                                    std::vector<LogonCredentials>& matches) {
  std::vector<std::int32_t> ids;
  std::vector<LogonCredentials> found;
  Call("Identify", BytesArgument(face), MatchesResult(ids, found));
  // The caller's lists are replaced together once the whole answer has been read, so ids and
  // matches never come from different calls. Earlier contents are dropped, not added to.
  profileIds = std::move(ids);
  matches = std::move(found);
}

void IPCLogonClientEngine::IdentifyCached(std::vector<std::int32_t>& profileIds,
                                          std::vector<LogonCredentials>& matches) {
  std::vector<std::int32_t> ids;
  std::vector<LogonCredentials> found;
  Call("IdentifyCached", steps::NoArguments, MatchesResult(ids, found));
  profileIds = std::move(ids);
  matches = std::move(found);
}

void IPCLogonClientEngine::Verify(const PictureBytes& face, const std::wstring& accountSid,
                                  std::int32_t& profileId, LogonCredentials& match) {
  std::int32_t id = 0;
  LogonCredentials found;
  Call(
      "Verify",
      [&](WireBuffer buffer, std::uint64_t& cursor) {
        // Steps can be run inside one another: both writes share the cursor, so the account SID
        // starts right where the picture ends.
        BytesArgument(face)(buffer, cursor);
        WriteWString(accountSid, buffer, cursor);
      },
      MatchResult(id, found));
  profileId = id;
  match = found;
}

// Same answer as Verify, but the request carries the account SID alone.
void IPCLogonClientEngine::VerifyCached(const std::wstring& accountSid, std::int32_t& profileId,
                                        LogonCredentials& match) {
  std::int32_t id = 0;
  LogonCredentials found;
  Call("VerifyCached", steps::WStringArgument(accountSid), MatchResult(id, found));
  profileId = id;
  match = found;
}

void IPCLogonClientEngine::SetAppMode(std::int32_t mode) {
  Call("SetAppMode", steps::Int32Argument(mode), steps::NoResults);
}

std::int32_t IPCLogonClientEngine::GetAppMode() {
  std::int32_t mode = 0;
  Call("GetAppMode", steps::NoArguments, steps::Int32Result(mode));
  return mode;
}

// There is no result to look at: a plain return is the success, and a refusal can reach the caller
// only as an exception.
void IPCLogonClientEngine::ValidateCredentials(const LogonCredentials& credentials) {
  Call("ValidateCredentials", CredentialsArgument(credentials), steps::NoResults);
}

// The account is argument and result at once: its present value is sent and the answer is then
// read straight into it, without a local in between. A repeated attempt still sends the original
// value, because the answer is read only after the attempts are over.
void IPCLogonClientEngine::GetLastLockedWinAccount(WinAccount& account) {
  Call(
      "GetLastLockedWinAccount",
      [&](WireBuffer buffer, std::uint64_t& cursor) { WriteWinAccount(account, buffer, cursor); },
      [&](WireBuffer buffer, std::uint64_t& cursor) { ReadWinAccount(buffer, cursor, account); });
}

void IPCLogonClientEngine::SetCredentials(const LogonCredentials& credentials) {
  Call("SetCredentials", CredentialsArgument(credentials), steps::NoResults);
}

bool IPCLogonClientEngine::IsLifeDetectionOn(std::int32_t mode) {
  bool on = false;
  Call("IsLifeDetectionOn", steps::Int32Argument(mode), steps::BoolResult(on));
  return on;
}

// False is the service's own answer; a call that breaks down throws instead.
bool IPCLogonClientEngine::DeleteProfile(const LogonCredentials& account,
                                         const std::int32_t& profileId) {
  bool deleted = false;
  Call(
      "DeleteProfile",
      [&](WireBuffer buffer, std::uint64_t& cursor) {
        CredentialsArgument(account)(buffer, cursor);
        WriteInt32(profileId, buffer, cursor);
      },
      steps::BoolResult(deleted));
  return deleted;
}

// The service's number is handed back unchanged, so its meaning is for the caller to judge.
std::int32_t IPCLogonClientEngine::RegisterNewProfile(const LogonCredentials& account,
                                                      const PictureBytes& face) {
  std::int32_t result = 0;
  Call(
      "RegisterNewProfile",
      [&](WireBuffer buffer, std::uint64_t& cursor) {
        CredentialsArgument(account)(buffer, cursor);
        BytesArgument(face)(buffer, cursor);
      },
      steps::Int32Result(result));
  return result;
}

std::int32_t IPCLogonClientEngine::RegisterNewProfileCached(const LogonCredentials& account) {
  std::int32_t result = 0;
  Call("RegisterNewProfileCached", CredentialsArgument(account), steps::Int32Result(result));
  return result;
}

// VistaLogonMain_OnWizard asks this before a face logon and opens the manager instead when the
// answer is true.
bool IPCLogonClientEngine::Empty() {
  bool empty = false;
  Call("Empty", steps::NoArguments, steps::BoolResult(empty));
  return empty;
}

// The three account lists share this path and differ only in the operation name, which alone tells
// the service which list is wanted.
void IPCLogonClientEngine::GetLogins(const char* operation, std::vector<LogonAccount>& accounts) {
  std::vector<LogonAccount> received;
  Call(operation, steps::NoArguments, [&](WireBuffer buffer, std::uint64_t& cursor) {
    ReadList(WireView(buffer), cursor, received);
  });
  accounts = std::move(received);
}

void IPCLogonClientEngine::GetLoginsForNew(std::vector<LogonAccount>& accounts) {
  GetLogins("GetLoginsForNew", accounts);
}

void IPCLogonClientEngine::GetLoginsForManagement(std::vector<LogonAccount>& accounts) {
  GetLogins("GetLoginsForManagement", accounts);
}

void IPCLogonClientEngine::GetLoginsForSettings(std::vector<LogonAccount>& accounts) {
  GetLogins("GetLoginsForSettings", accounts);
}

// Replaces the caller's list with the ids received for this account, and only after the call has
// succeeded.
void IPCLogonClientEngine::GetGuards(const std::wstring& accountSid,
                                     std::vector<std::int32_t>& profileIds) {
  std::vector<std::int32_t> ids;
  Call("GetGuards", steps::WStringArgument(accountSid),
       [&](WireBuffer buffer, std::uint64_t& cursor) { ReadInt32Vector(buffer, cursor, ids); });
  profileIds = std::move(ids);
}

bool IPCLogonClientEngine::IsEnrolled(const std::wstring& accountSid) {
  bool enrolled = false;
  Call("IsEnrolled", steps::WStringArgument(accountSid), steps::BoolResult(enrolled));
  return enrolled;
}

// Decoding happens in this process after the call, so this can throw for malformed picture bytes
// even though the service answered.
SharedBitmap IPCLogonClientEngine::ExportPicture(const std::int32_t& profileId) {
  return BitmapOfPicture(ExportPictureBytes(profileId));
}

PictureBytes IPCLogonClientEngine::ExportPictureBytes(const std::int32_t& profileId) {
  PictureBytes picture = MakePictureBytes();
  Call("ExportPicture", steps::Int32Argument(profileId), steps::BytesResult(*picture));
  return picture;
}

std::wstring IPCLogonClientEngine::GetAdminValidationRequest() {
  std::wstring request;
  Call("GetAdminValidationRequest", steps::NoArguments, steps::WStringResult(request));
  return request;
}

// The text from GetAdminValidationRequest is not sent back: the request has no arguments, and
// failure shows only as an exception.
void IPCLogonClientEngine::AdminValidation() {
  Call("AdminValidation", steps::NoArguments, steps::NoResults);
}

// The settings travel as a single 32-bit value. A field added to FaceSettingsBasic would not be
// carried unless this step, the setter's and the service's change together.
FaceSettingsBasic IPCLogonClientEngine::GetFaceSettingsBasic() {
  FaceSettingsBasic settings;
  Call("GetFaceSettingsBasic", steps::NoArguments, steps::Int32Result(settings.value));
  return settings;
}

void IPCLogonClientEngine::SetFaceSettingsBasic(const FaceSettingsBasic& settings) {
  Call("SetFaceSettingsBasic", steps::Int32Argument(settings.value), steps::NoResults);
}

}  // namespace zandrel
