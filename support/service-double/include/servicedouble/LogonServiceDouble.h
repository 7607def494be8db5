// A stand-in for the logon service, the far side of the logon tool's
// transport: it creates the five named objects, takes registration records
// by duplicating the client's handles out of its process, and serves each
// registered client on a worker thread. Every request is decoded, recorded
// for the tests and answered from a script (normal answers from a small
// store, server exceptions, a wrong tag, the re-registration event, silence)
// and its recognition: the capture state machine of the script, or the face
// mode (logonservice/FaceRecognition.h).
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/WinTypes.h"
#include "servicedouble/BmpFile.h"
#include "servicedouble/DoubleWire.h"
#include "servicedouble/Recognition.h"
#include "servicedouble/ScriptedRecognition.h"

namespace servicedouble {

inline constexpr std::uint64_t kMessageBufferBytes = 4096000;
inline constexpr std::uint64_t kRecordBytes = 36;

// Whether a capture picture of width x height fits in one message, as every
// poll's answer sends it whole, as a BMP, beside the answer's tag, the
// poll's flag, status and face data (about 120 bytes). The sides are
// bounded first, so that the size computation stays small.
inline bool PictureFitsAMessage(std::int32_t width, std::int32_t height) {
  constexpr std::int32_t kMostPictureSide = 2048;
  constexpr std::uint64_t kRestOfThePoll = 256;
  return width >= 1 && height >= 1 && width <= kMostPictureSide && height <= kMostPictureSide &&
         Bmp24Size(width, height) <= kMessageBufferBytes - kRestOfThePoll;
}

// One data node of a server exception's record.
struct ExceptionNode {
  std::wstring name;
  std::vector<std::pair<std::wstring, std::wstring>> values;
};

// How the double meets one request; requests without a scripted reply are
// served from the store. Any other scripted reply stands in for serving: the
// request is decoded and recorded, and the store and the capture stay as
// they were.
struct Reply {
  enum class Kind { Serve, ServerException, StdException, WrongTag, Reregister, Silence };
  Kind kind = Kind::Serve;
  // ServerException: the class and message id; StdException: the text;
  // WrongTag: the tag sent.
  std::string text;
  std::string messageId;
  std::vector<ExceptionNode> nodes;

  static Reply Serve() { return {}; }
  static Reply Exception(std::string className, std::string messageId,
                         std::vector<ExceptionNode> nodes = {}) {
    return {Kind::ServerException, std::move(className), std::move(messageId), std::move(nodes)};
  }
  static Reply StdException(std::string what) {
    return {Kind::StdException, std::move(what), {}, {}};
  }
  static Reply WrongTag(std::string tag) { return {Kind::WrongTag, std::move(tag), {}, {}}; }
  static Reply Reregister() { return {Kind::Reregister, {}, {}, {}}; }
  static Reply Silence() { return {Kind::Silence, {}, {}, {}}; }
};

// Thrown by an operation that meets its request with another reply.
struct ReplyInstead {
  Reply reply;
};

struct Account {
  std::wstring sid;
  bool isLocal = true;
  std::wstring domain;
  std::wstring userName;
  std::wstring displayName;
  // What the service keeps and hands out with its matches.
  std::wstring password;
  // What Windows takes, when it is no longer the kept one.
  std::wstring changedPassword{};
};

struct Profile {
  std::int32_t id = 0;
  std::wstring sid;
  std::vector<std::uint8_t> picture;
};

struct WindowsAccount {
  std::wstring domain;
  std::wstring userName;
  std::wstring sid;
  std::int32_t type = 8;
};

// What the double keeps between requests.
struct Store {
  std::vector<Account> accounts;
  std::vector<Profile> profiles;
  // The profile ids that identification finds.
  std::vector<std::int32_t> identified;
  // The profile ids that verification finds, an account's first among
  // them; unset, verification finds any account's first profile.
  std::optional<std::vector<std::int32_t>> verified;
  std::int32_t appMode = 0;
  std::int32_t faceSettings = 0;
  bool livenessOn = true;
  WindowsAccount lastLocked;
  std::wstring adminRequest = L"admin-request";
  std::vector<std::wstring> cameras;
  std::uint64_t defaultCamera = 0;
  std::int32_t captureMode = 0;
  // The Reason of a refused password.
  std::int32_t refusalReason = 1;
  // Between Acquire and Release.
  bool captureAcquired = false;
};

// The account's profile ids in the store's order.
std::vector<std::int32_t> ProfilesOf(const Store& store, const std::wstring& sid);

struct RecordedRequest {
  std::string tag;
  // The bytes of the arguments behind the tag.
  std::vector<std::uint8_t> arguments;
};

class LogonServiceDouble {
 public:
  // Creates the named objects and publishes `sid`; starts taking
  // registrations unless told to wait for TakeRegistrations.
  explicit LogonServiceDouble(bool takeRegistrations = true, std::wstring sid = L"S-1-5-18");
  ~LogonServiceDouble();
  LogonServiceDouble(const LogonServiceDouble&) = delete;
  LogonServiceDouble& operator=(const LogonServiceDouble&) = delete;

  void TakeRegistrations();
  // False: records are taken but never confirmed.
  void ConfirmRegistrations(bool confirm);
  // The registration record as it stands in the shared memory.
  std::array<std::uint8_t, kRecordBytes> CurrentRecord() const;

  void Script(Reply reply);
  // Changes every encoded answer before the client sees it.
  void FilterAnswers(std::function<void(std::vector<std::uint8_t>&)> filter);

  // The store and the capture script, under the double's lock.
  void Edit(const std::function<void(Store&, CaptureScript&)>& edit);
  // Capture and recognition from now on by `recognition` instead of the
  // script (the face mode); set before any client registers.
  void UseRecognition(std::unique_ptr<Recognition> recognition);

  std::vector<RecordedRequest> Requests() const;
  // Whether the message buffer of any client that registered holds the
  // text's UTF-16LE code units in a row.
  bool BuffersHold(const std::wstring& text) const;
  std::vector<std::array<std::uint8_t, kRecordBytes>> Registrations() const;
  // Blocks until this many requests have come in.
  void WaitForRequests(std::size_t count) const;
  // Blocks until this many registration records have been read.
  void WaitForRegistrations(std::size_t count) const;

 private:
  struct Client;

  void TakeRegistrationsLoop();
  void Register(const std::array<std::uint8_t, kRecordBytes>& record);
  void Serve(Client& client);
  // Decodes and answers one request in the client's buffer; false for
  // no answer.
  bool Answer(Client& client);
  void ServeOperation(const std::string& operation, Decoder& in, Encoder& out);
  void ServeEngine(const std::string& operation, Decoder& in, Encoder& out);
  void ServeCapture(const std::string& operation, Decoder& in, Encoder& out);

  std::wstring sid_;
  std::vector<HANDLE> namedObjects_;
  void* serverInfoView_ = nullptr;
  void* clientInfoView_ = nullptr;
  HANDLE recordChanged_ = nullptr;
  HANDLE recordProcessed_ = nullptr;
  HANDLE stop_ = nullptr;

  mutable std::mutex lock_;
  mutable std::condition_variable requestCame_;
  mutable std::condition_variable registrationCame_;
  bool confirm_ = true;
  std::deque<Reply> script_;
  std::function<void(std::vector<std::uint8_t>&)> filter_;
  Store store_;
  CaptureScript capture_;
  CaptureProgress progress_;
  ScriptedRecognition scripted_{capture_, progress_};
  std::unique_ptr<Recognition> replacement_;
  Recognition* recognition_ = &scripted_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::array<std::uint8_t, kRecordBytes>> registrations_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::vector<std::thread> threads_;
  std::thread registrar_;
};

}  // namespace servicedouble
