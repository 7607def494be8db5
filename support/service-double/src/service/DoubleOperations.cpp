// What the double answers to each operation, from its store and its
// recognition.
#include <algorithm>
#include <optional>

#include "platform/WinFileMapping.h"
#include "platform/WinHandle.h"
#include "servicedouble/LogonServiceDouble.h"

namespace servicedouble {

namespace {

// Gives a pointer into the store itself, so it holds only until the accounts change. An unknown
// sid gives nullptr, and of two accounts with the same sid the first wins.
const Account* FindAccount(const Store& store, const std::wstring& sid) {
  const auto found = std::find_if(store.accounts.begin(), store.accounts.end(),
                                  [&](const Account& account) { return account.sid == sid; });
  return found == store.accounts.end() ? nullptr : &*found;
}

// The reads follow the order of the fields in the message, so they must not be reordered. The
// message has no field for changedPassword, which stays empty in the result.
Account ReadCredentials(Decoder& in) {
  Account account;
  account.sid = in.Wide();
  account.isLocal = in.Byte() != 0;
  account.domain = in.Wide();
  account.userName = in.Wide();
  account.displayName = in.Wide();
  account.password = in.Wide();
  return account;
}

// Leaves the password out, which is what the account lists need. WriteCredentials appends it and
// so yields the same layout that ReadCredentials takes.
void WriteAccount(const Account& account, Encoder& out) {
  out.Wide(account.sid);
  out.Byte(account.isLocal ? 1 : 0);
  out.Wide(account.domain);
  out.Wide(account.userName);
  out.Wide(account.displayName);
}

void WriteCredentials(const Account& account, Encoder& out) {
  WriteAccount(account, out);
  out.Wide(account.password);
}

// The password in force: a changedPassword that is not empty overrides the stored one. With
// password "a" and changedPassword "b", only "b" is accepted until SetCredentials stores it.
const std::wstring& WindowsPassword(const Account& account) {
  return account.changedPassword.empty() ? account.password : account.changedPassword;
}

// Names the user as sent rather than as stored, so it also works when the sid matches no account.
ReplyInstead PasswordRefused(const Store& store, const Account& sent) {
  return {Reply::Exception(
      "CredentialsValidationException", "Exception::CredentialsValidation",
      {{L"Exception::CredentialsValidation",
        {{L"Reason", std::to_wstring(store.refusalReason)}, {L"Credentials", sent.userName}}}})};
}

// The service's answer to a capture that found nobody in its time; without
// an Error value the capture page closes and the logon tool shows the
// not-recognised page.
ReplyInstead RecognitionTimedOut() {
  return {Reply::Exception("LogonException",
                           "Exception::LogonException::FaceRecognitionCaptureTimeout")};
}

ReplyInstead NoCapture() {
  return {Reply::Exception("LogonException", "Exception::LogonException::NoCapture",
                           {{L"Exception::LogonException::NoCapture", {{L"Error", L"9"}}}})};
}

// Takes one more than the highest id, and at least 1, because Verify uses 0 for no match. With ids
// 2 and 5 the next is 6; the gap is not filled.
std::int32_t AddProfile(Store& store, const std::wstring& sid, std::vector<std::uint8_t> picture) {
  std::int32_t id = 1;
  for (const Profile& profile : store.profiles) id = std::max(id, profile.id + 1);
  store.profiles.push_back({id, sid, std::move(picture)});
  return id;
}

// The request the administrator exchanger holds; none when the exchanger
// cannot be opened or does not hold a text that fits it.
std::optional<std::wstring> ReadAdminExchanger() {
  constexpr std::size_t kExchangerBytes = 4096;
  HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, L"Global\\zandrel_LogonAdminExchanger");
  if (mapping == nullptr) return std::nullopt;
  std::optional<std::wstring> request;
  // The view needs the full 4096 bytes: a smaller mapping makes the call fail, and the request
  // stays empty.
  if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kExchangerBytes)) {
    // The text is copied into request before the view is unmapped. Catching the decoder's
    // exception here lets a malformed text still reach the unmapping and the closing below.
    try {
      request = Decoder(std::span(static_cast<const std::uint8_t*>(view), kExchangerBytes)).Wide();
    } catch (const MalformedRequest&) {
    }
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return request;
}

}  // namespace

// Keeps the order of the store, which matters to ScriptedRecognition::Verify: it returns the first
// id that it accepts.
std::vector<std::int32_t> ProfilesOf(const Store& store, const std::wstring& sid) {
  std::vector<std::int32_t> ids;
  for (const Profile& profile : store.profiles) {
    if (profile.sid == sid) ids.push_back(profile.id);
  }
  return ids;
}

// Runs under the lock that Answer holds. Each branch reads its arguments even when it ignores
// them, because Answer records the bytes up to where the decoder stopped. A branch throws
// ReplyInstead to replace the answer that has been started.
void LogonServiceDouble::ServeEngine(const std::string& operation, Decoder& in, Encoder& out) {
  Store& store = store_;
  const auto identify = [&] {
    // Collects first, since the counts precede the entries. Both lists grow together, and a
    // profile without an account is skipped: if 3 and 4 are identified and the account of 4 is
    // gone, the answer holds id 3 and one set of credentials.
    std::vector<std::int32_t> ids;
    std::vector<const Account*> matches;
    for (const std::int32_t id : recognition_->Identify(store)) {
      for (const Profile& profile : store.profiles) {
        const Account* account = FindAccount(store, profile.sid);
        if (profile.id == id && account != nullptr) {
          ids.push_back(id);
          matches.push_back(account);
        }
      }
    }
    out.Int32s(ids);
    out.U64(matches.size());
    for (const Account* account : matches) WriteCredentials(*account, out);
  };
  const auto verify = [&](const std::wstring& sid) {
    // Asked before the account is known to exist, so an unknown sid can also turn a completed
    // scripted capture into a time-out.
    const std::int32_t id = recognition_->Verify(store, sid);
    const Account* account = FindAccount(store, sid);
    if (id == 0 || account == nullptr) {
      // A failed match still sends credentials, all blank, so the answer has the same fields in
      // both cases.
      out.Int32(0);
      WriteCredentials(Account{}, out);
    } else {
      out.Int32(id);
      WriteCredentials(*account, out);
    }
  };
  const auto accounts = [&] {
    in.Byte();
    out.U64(store.accounts.size());
    for (const Account& account : store.accounts) WriteAccount(account, out);
  };

  if (operation == "Ready") {
    in.Byte();
    out.Byte(1);
  } else if (operation == "Identify") {
    // The bytes sent are dropped: the match comes from recognition_, so this differs from
    // IdentifyCached only in its arguments.
    in.Bytes();
    identify();
  } else if (operation == "IdentifyCached") {
    in.Byte();
    identify();
  } else if (operation == "Verify") {
    in.Bytes();
    verify(in.Wide());
  } else if (operation == "VerifyCached") {
    verify(in.Wide());
  } else if (operation == "SetAppMode") {
    store.appMode = in.Int32();
    out.Byte(1);
  } else if (operation == "GetAppMode") {
    in.Byte();
    out.Int32(store.appMode);
  } else if (operation == "ValidateCredentials") {
    const Account sent = ReadCredentials(in);
    const Account* stored = FindAccount(store, sent.sid);
    // An unknown account and a wrong password get the same refusal.
    if (stored == nullptr || WindowsPassword(*stored) != sent.password) {
      throw PasswordRefused(store, sent);
    }
    out.Byte(1);
  } else if (operation == "GetLastLockedWinAccount") {
    in.Wide();
    in.Wide();
    in.Wide();
    in.Int32();
    out.Wide(store.lastLocked.domain);
    out.Wide(store.lastLocked.userName);
    out.Wide(store.lastLocked.sid);
    out.Int32(store.lastLocked.type);
  } else if (operation == "SetCredentials") {
    const Account sent = ReadCredentials(in);
    // Searches by itself because the account is changed below, and FindAccount gives only a const
    // pointer.
    const auto stored =
        std::find_if(store.accounts.begin(), store.accounts.end(),
                     [&](const Account& account) { return account.sid == sent.sid; });
    if (stored == store.accounts.end() || WindowsPassword(*stored) != sent.password) {
      throw PasswordRefused(store, sent);
    }
    // The password sent equals the one in force, so storing it and clearing changedPassword leaves
    // WindowsPassword with the same result.
    stored->password = sent.password;
    stored->changedPassword.clear();
    out.Byte(1);
  } else if (operation == "IsLifeDetectionOn") {
    // The read stands left of the && so that it happens even when livenessOn is false; swapped,
    // the argument would be missing from the recorded request.
    out.Byte(in.Int32() == 1 && store.livenessOn ? 1 : 0);
  } else if (operation == "DeleteProfile") {
    const Account sent = ReadCredentials(in);
    const std::int32_t id = in.Int32();
    // Both the id and the owner must match; another account's profile stays and the answer is 0.
    const auto removed = std::erase_if(store.profiles, [&](const Profile& profile) {
      return profile.id == id && profile.sid == sent.sid;
    });
    out.Byte(removed != 0 ? 1 : 0);
  } else if (operation == "RegisterNewProfile") {
    // Read in a statement of its own because C++ does not fix the order in which call arguments
    // are evaluated, and the picture follows the credentials.
    const Account sent = ReadCredentials(in);
    out.Int32(AddProfile(store, sent.sid, in.Bytes()));
  } else if (operation == "RegisterNewProfileCached") {
    const Account sent = ReadCredentials(in);
    // Checked after the credentials are read, so the recorded request is complete even when this
    // throws.
    if (!recognition_->Completed()) throw NoCapture();
    const std::int32_t id = AddProfile(store, sent.sid, recognition_->Picture());
    recognition_->Registered(id);
    out.Int32(id);
  } else if (operation == "Empty") {
    in.Byte();
    out.Byte(store.profiles.empty() ? 1 : 0);
  } else if (operation == "GetLoginsForNew" || operation == "GetLoginsForManagement" ||
             operation == "GetLoginsForSettings") {
    accounts();
  } else if (operation == "GetGuards") {
    out.Int32s(ProfilesOf(store, in.Wide()));
  } else if (operation == "IsEnrolled") {
    out.Byte(ProfilesOf(store, in.Wide()).empty() ? 0 : 1);
  } else if (operation == "ExportPicture") {
    const std::int32_t id = in.Int32();
    const auto found = std::find_if(store.profiles.begin(), store.profiles.end(),
                                    [&](const Profile& profile) { return profile.id == id; });
    // An unknown id is answered with an empty picture, not with an exception.
    out.Bytes(found == store.profiles.end() ? std::vector<std::uint8_t>() : found->picture);
  } else if (operation == "GetAdminValidationRequest") {
    in.Byte();
    out.Wide(store.adminRequest);
  } else if (operation == "AdminValidation") {
    // An exchanger that gives no text never equals the stored request, not even an empty one, so
    // access is then denied.
    in.Byte();
    // Only an administrator could have written the request it handed out.
    if (ReadAdminExchanger() != store.adminRequest) {
      throw ReplyInstead{Reply::Exception(
          "LogonException", "Exception::LogonException::AccessDenied",
          {{L"Exception::LogonException::AccessDenied", {{L"Error", L"7"}}}})};
    }
    out.Byte(1);
  } else if (operation == "GetFaceSettingsBasic") {
    in.Byte();
    out.Int32(store.faceSettings);
  } else if (operation == "SetFaceSettingsBasic") {
    store.faceSettings = in.Int32();
    out.Byte(1);
  } else {
    // Answer turns this into a standard exception reply unless a scripted reply takes its place.
    throw MalformedRequest("unknown engine operation " + operation);
  }
}

// Works on whichever recognition is in use, scripted or replaced, under the same lock and reading
// rule as ServeEngine.
void LogonServiceDouble::ServeCapture(const std::string& operation, Decoder& in, Encoder& out) {
  Recognition& recognition = *recognition_;
  if (operation == "SetMode") {
    store_.captureMode = in.Int32();
    out.Byte(1);
  } else if (operation == "EnumerateCameras") {
    in.Byte();
    out.U64(store_.cameras.size());
  } else if (operation == "GetCameraName") {
    const std::uint64_t index = in.U64();
    // Valid indexes run from 0 to one less than the count from EnumerateCameras; others get an
    // empty name.
    out.Wide(index < store_.cameras.size() ? store_.cameras[index] : std::wstring());
  } else if (operation == "ExportCameraPicture") {
    in.U64();
    recognition.WritePicture(out);
  } else if (operation == "Capture") {
    in.Byte();
    // Only looks at the status; in the scripted capture it uses up no poll, unlike
    // CaptureCombined.
    out.Int32(recognition.Status());
  } else if (operation == "CaptureCombined") {
    in.Byte();
    // Must come before the poll, which would otherwise answer with an idle status. Stopping the
    // scripted recognition clears the time-out, so it is reported once and the next call polls
    // normally.
    if (recognition.TimedOut()) {
      recognition.Stop();
      throw RecognitionTimedOut();
    }
    recognition.Poll(out);
  } else if (operation == "ExportCapturedPicture" || operation == "ExportCapturedFacePicture") {
    in.Byte();
    recognition.WritePicture(out);
  } else if (operation == "GetFaceDetectionData") {
    in.Byte();
    recognition.WriteFace(out);
  } else if (operation == "ExportResult") {
    in.Byte();
    recognition.WriteResult(out);
  } else if (operation == "SetCaptureCamera") {
    in.U64();
    out.Byte(1);
  } else if (operation == "GetDefaultCamera") {
    in.Byte();
    out.U64(store_.defaultCamera);
  } else if (operation == "StartOperation") {
    in.Byte();
    recognition.Start();
    out.Byte(1);
  } else if (operation == "Stop") {
    in.Byte();
    recognition.Stop();
    out.Byte(1);
  } else if (operation == "OperationStarted") {
    in.Byte();
    out.Byte(recognition.Started() ? 1 : 0);
  } else if (operation == "Acquire" || operation == "Release") {
    in.Byte();
    // A plain flag, not a count: after two Acquires a single Release clears it.
    store_.captureAcquired = operation == "Acquire";
    out.Byte(1);
  } else {
    throw MalformedRequest("unknown capture operation " + operation);
  }
}

}  // namespace servicedouble
