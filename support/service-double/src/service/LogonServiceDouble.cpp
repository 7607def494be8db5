/*
 * Plays the logon service towards its clients over named shared memory and events. A registrar
 * thread waits for a client's record, duplicates the handles it names into this process and starts
 * a thread for that client. That thread waits for the request event, has the message in the
 * client's buffer decoded and answered in place, and sets the answer event. One lock covers the
 * store, the scripts and the recordings, so requests are answered one at a time across clients. A
 * scripted reply takes precedence over what the operation itself would answer.
 */
#include "servicedouble/LogonServiceDouble.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "platform/WinFileMapping.h"
#include "platform/WinMemory.h"
#include "platform/WinProcess.h"
#include "platform/WinSynch.h"

namespace servicedouble {

namespace {

// A request tagged ClientCall_WinLogonEngine_Ready is answered with the tag
// ServerAnswer_WinLogonEngine_Ready; for an exception, the exception's name follows the third
// prefix instead.
constexpr char kRequestPrefix[] = "ClientCall_";
constexpr char kAnswerPrefix[] = "ServerAnswer_";
constexpr char kExceptionPrefix[] = "ServerException_";
constexpr DWORD kInfoBytes = 4096;

// Everyone may use the service's named objects.
class OpenAccess {
 public:
  OpenAccess() {
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;0xffffff;;;WD)", 1,
                                                              &descriptor_, nullptr)) {
      throw std::runtime_error("cannot build the open descriptor");
    }
    attributes_ = {sizeof(SECURITY_ATTRIBUTES), descriptor_, FALSE};
  }
  // The conversion allocates the descriptor, which has to be released with LocalFree. The
  // attributes point to it, so the object must outlive the calls that use Get.
  ~OpenAccess() { LocalFree(descriptor_); }
  SECURITY_ATTRIBUTES* Get() { return &attributes_; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// Fits only functions that report failure with a null handle, as those creating mappings, mutexes
// and events do.
HANDLE Checked(HANDLE handle, const char* what) {
  if (handle == nullptr) throw std::runtime_error(std::string("the double cannot make ") + what);
  return handle;
}

void* MapAll(HANDLE mapping, DWORD access) {
  void* view = MapViewOfFile(mapping, access, 0, 0, 0);
  if (view == nullptr) throw std::runtime_error("the double cannot map a view");
  return view;
}

// Each node is led by a byte 1 and the list ends with a byte 0, so no node count is written. A
// node with the single value Error = 9 becomes 1, its name, count 1, "Error", "9", count 1,
// "Error".
void WriteExceptionRecord(const Reply& reply, Encoder& out) {
  out.Narrow(reply.text);
  out.Narrow(reply.messageId);
  for (const ExceptionNode& node : reply.nodes) {
    out.Byte(1);
    out.Wide(node.name);
    out.U64(node.values.size());
    for (const auto& [name, value] : node.values) {
      out.Wide(name);
      out.Wide(value);
    }
    out.U64(node.values.size());
    for (const auto& value : node.values) out.Wide(value.first);
  }
  out.Byte(0);
}

}  // namespace

struct LogonServiceDouble::Client {
  HANDLE buffer = nullptr;
  HANDLE reregistration = nullptr;
  HANDLE request = nullptr;
  HANDLE answer = nullptr;
  std::uint8_t* view = nullptr;
  // The answer is built here, because the arguments are still being read from the view while it is
  // written.
  std::vector<std::uint8_t> scratch = std::vector<std::uint8_t>(kMessageBufferBytes);

  // Copes with a partly filled client, since Register drops one when a handle cannot be duplicated
  // or the view cannot be mapped.
  ~Client() {
    if (view != nullptr) UnmapViewOfFile(view);
    for (HANDLE handle : {buffer, reregistration, request, answer}) {
      if (handle != nullptr) CloseHandle(handle);
    }
  }
};

LogonServiceDouble::LogonServiceDouble(bool takeRegistrations, std::wstring sid)
    : sid_(std::move(sid)) {
  OpenAccess access;
  // Hands the handle to namedObjects_, which the destructor closes.
  const auto keep = [this](HANDLE handle, const char* what) {
    namedObjects_.push_back(Checked(handle, what));
    return handle;
  };
  HANDLE serverInfo =
      keep(CreateFileMappingW(INVALID_HANDLE_VALUE, access.Get(), PAGE_READWRITE, 0, kInfoBytes,
                              L"Global\\zandrelIPCGlimra_ServerInfoMem"),
           "the server information");
  HANDLE clientInfo =
      keep(CreateFileMappingW(INVALID_HANDLE_VALUE, access.Get(), PAGE_READWRITE, 0, kInfoBytes,
                              L"Global\\zandrelIPCGlimra_ClientInfoMem"),
           "the client information");
  keep(CreateMutexW(access.Get(), FALSE, L"Global\\zandrelIPCGlimra_ClientInfoMutex"),
       "the mutex");
  // Resets itself, so one signal wakes the registrar once. A signal set before the registrar runs
  // is kept until it waits.
  recordChanged_ = keep(CreateEventW(access.Get(), FALSE, FALSE,
                                     L"Global\\zandrelIPCGlimra_ClientInfoChangedEvent"),
                        "the record-changed event");
  recordProcessed_ = keep(CreateEventW(access.Get(), FALSE, FALSE,
                                       L"Global\\zandrelIPCGlimra_ClientReqProcessedEvent"),
                          "the record-processed event");
  // Stays set once signalled, because the registrar and every client thread have to see it.
  stop_ = Checked(CreateEventW(nullptr, TRUE, FALSE, nullptr), "the stop event");
  serverInfoView_ = MapAll(serverInfo, FILE_MAP_READ | FILE_MAP_WRITE);
  clientInfoView_ = MapAll(clientInfo, FILE_MAP_READ | FILE_MAP_WRITE);
  Encoder(std::span(static_cast<std::uint8_t*>(serverInfoView_), kInfoBytes)).Wide(sid_);
  // Comes last, as the registrar uses the events and the view set up above.
  if (takeRegistrations) TakeRegistrations();
}

// The registrar is joined first because it can still add to threads_. The clients go only after
// their threads have ended, since those use their views and handles.
LogonServiceDouble::~LogonServiceDouble() {
  SetEvent(stop_);
  if (registrar_.joinable()) registrar_.join();
  for (std::thread& thread : threads_) thread.join();
  clients_.clear();
  UnmapViewOfFile(serverInfoView_);
  UnmapViewOfFile(clientInfoView_);
  for (HANDLE handle : namedObjects_) CloseHandle(handle);
  CloseHandle(stop_);
}

// Must run at most once: assigning to a std::thread that is still joinable ends the program. It is
// therefore not for a double constructed with takeRegistrations true.
void LogonServiceDouble::TakeRegistrations() {
  registrar_ = std::thread([this] { TakeRegistrationsLoop(); });
}

// Affects later registrations only; clients already taken are still served.
void LogonServiceDouble::ConfirmRegistrations(bool confirm) {
  std::lock_guard guard(lock_);
  confirm_ = confirm;
}

std::array<std::uint8_t, kRecordBytes> LogonServiceDouble::CurrentRecord() const {
  std::array<std::uint8_t, kRecordBytes> record{};
  Decoder in(std::span(static_cast<const std::uint8_t*>(clientInfoView_), kRecordBytes));
  for (std::uint8_t& byte : record) byte = in.Byte();
  return record;
}

// Queues the reply for one request: replies are used up in order, and once none are left
// operations answer for themselves.
void LogonServiceDouble::Script(Reply reply) {
  std::lock_guard guard(lock_);
  script_.push_back(std::move(reply));
}

// The filter runs while Answer holds the lock, so a slow one holds up the other clients. An empty
// function removes it.
void LogonServiceDouble::FilterAnswers(std::function<void(std::vector<std::uint8_t>&)> filter) {
  std::lock_guard guard(lock_);
  filter_ = std::move(filter);
}

void LogonServiceDouble::Edit(const std::function<void(Store&, CaptureScript&)>& edit) {
  std::lock_guard guard(lock_);
  edit(store_, capture_);
}

// The old replacement is destroyed here, so recognition_ must be redirected before the lock is
// released. A null pointer goes back to the scripted recognition.
void LogonServiceDouble::UseRecognition(std::unique_ptr<Recognition> recognition) {
  std::lock_guard guard(lock_);
  replacement_ = std::move(recognition);
  recognition_ = replacement_ ? replacement_.get() : &scripted_;
}

std::vector<RecordedRequest> LogonServiceDouble::Requests() const {
  std::lock_guard guard(lock_);
  return requests_;
}

std::vector<std::array<std::uint8_t, kRecordBytes>> LogonServiceDouble::Registrations() const {
  std::lock_guard guard(lock_);
  return registrations_;
}

bool LogonServiceDouble::BuffersHold(const std::wstring& text) const {
  // At most two code units of two bytes each per character, behind the count.
  std::vector<std::uint8_t> units(8 + text.size() * 4);
  Encoder encoder(units);
  encoder.Wide(text);
  // Drops the unused tail, whose zeros would otherwise have to match too. For "ab", 16 bytes are
  // reserved, 12 are written, and the last 4 are searched for.
  units.resize(encoder.Position());
  const auto codeUnits = units.begin() + 8;
  std::lock_guard guard(lock_);
  return std::any_of(clients_.begin(), clients_.end(), [&](const std::unique_ptr<Client>& client) {
    std::uint8_t* const end = client->view + kMessageBufferBytes;
    return std::search(client->view, end, codeUnits, units.end()) != end;
  });
}

// Counts all requests since construction and waits without a limit. Answer keeps the lock until it
// returns, so a waiter sees the finished buffer, though the answer event may not be set yet.
void LogonServiceDouble::WaitForRequests(std::size_t count) const {
  std::unique_lock guard(lock_);
  requestCame_.wait(guard, [&] { return requests_.size() >= count; });
}

// Registrations that were not confirmed count as well.
void LogonServiceDouble::WaitForRegistrations(std::size_t count) const {
  std::unique_lock guard(lock_);
  registrationCame_.wait(guard, [&] { return registrations_.size() >= count; });
}

void LogonServiceDouble::TakeRegistrationsLoop() {
  const HANDLE waits[] = {stop_, recordChanged_};
  // When both are signalled the lower index is reported, so stopping wins. A failed wait ends the
  // loop too.
  while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    Register(CurrentRecord());
  }
}

void LogonServiceDouble::Register(const std::array<std::uint8_t, kRecordBytes>& record) {
  Decoder in(record);
  const auto processId = static_cast<DWORD>(in.Byte() | in.Byte() << 8 | in.Byte() << 16 |
                                            static_cast<DWORD>(in.Byte()) << 24);
  auto client = std::make_unique<Client>();
  HANDLE process = OpenProcess(PROCESS_DUP_HANDLE, FALSE, processId);
  bool taken = process != nullptr;
  for (HANDLE* target : {&client->buffer, &client->reregistration, &client->request,
                         &client->answer}) {
    // Only the low 32 bits of a handle value are kept, so 0xFFFFFFFF00000124 becomes 0x124. The
    // read comes before the check of taken, so the decoder moves on even after a failure.
    const auto value = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(in.U64()));
    taken = taken && DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(),
                                     target, 0, FALSE, DUPLICATE_SAME_ACCESS);
  }
  if (process != nullptr) CloseHandle(process);
  if (taken) {
    client->view = static_cast<std::uint8_t*>(MapViewOfFile(
        client->buffer, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0));
  }
  std::lock_guard guard(lock_);
  // Recorded before the decision below, so that refused registrations can be seen as well.
  registrations_.push_back(record);
  registrationCame_.notify_all();
  // Returning here destroys the client with its handles and leaves the processed event unset, so
  // the registration goes unconfirmed.
  if (client->view == nullptr || !confirm_) return;
  // The list holds pointers, so this reference stays valid for the thread when the list grows.
  Client& served = *clients_.emplace_back(std::move(client));
  threads_.emplace_back([this, &served] { Serve(served); });
  SetEvent(recordProcessed_);
}

void LogonServiceDouble::Serve(Client& client) {
  const HANDLE waits[] = {stop_, client.request};
  while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    if (Answer(client)) SetEvent(client.answer);
  }
}

bool LogonServiceDouble::Answer(Client& client) {
  const std::span<std::uint8_t> buffer(client.view, kMessageBufferBytes);
  Decoder in(buffer);
  Encoder out(client.scratch);
  std::unique_lock guard(lock_);
  Reply reply = Reply::Serve();
  if (!script_.empty()) {
    reply = std::move(script_.front());
    script_.pop_front();
  }
  std::optional<std::pair<Store, CaptureProgress>> kept;
  // A scripted reply still lets the operation run, so that its arguments are decoded and recorded.
  // The copy allows its effects on the store and the scripted capture to be undone below.
  if (reply.kind != Reply::Kind::Serve) kept.emplace(store_, progress_);
  RecordedRequest recorded;
  try {
    recorded.tag = in.Narrow();
    const std::uint64_t argumentsStart = in.Position();
    if (recorded.tag.rfind(kRequestPrefix, 0) != 0) throw MalformedRequest("not a request tag");
    const std::string call = recorded.tag.substr(std::strlen(kRequestPrefix));
    out.Narrow(kAnswerPrefix + call);
    // Caught in an inner block so that the arguments are still recorded after a ReplyInstead. A
    // malformed request skips that step and is recorded without arguments.
    try {
      ServeOperation(call, in, out);
    } catch (ReplyInstead& instead) {
      // A scripted reply outranks the exception that the operation chose.
      if (reply.kind == Reply::Kind::Serve) reply = std::move(instead.reply);
    }
    recorded.arguments.assign(buffer.begin() + argumentsStart, buffer.begin() + in.Position());
  } catch (const MalformedRequest& malformed) {
    if (reply.kind == Reply::Kind::Serve) reply = Reply::StdException(malformed.what());
  }
  if (kept) std::tie(store_, progress_) = std::move(*kept);
  requests_.push_back(std::move(recorded));
  requestCame_.notify_all();

  switch (reply.kind) {
    case Reply::Kind::Serve: break;
    case Reply::Kind::Silence: return false;
    case Reply::Kind::Reregister: SetEvent(client.reregistration); return false;
    // A new encoder on the same scratch starts again at its beginning and so discards the answer
    // begun above.
    case Reply::Kind::WrongTag: out = Encoder(client.scratch); out.Narrow(reply.text); break;
    case Reply::Kind::ServerException:
      out = Encoder(client.scratch);
      out.Narrow(kExceptionPrefix + reply.text);
      WriteExceptionRecord(reply, out);
      break;
    case Reply::Kind::StdException:
      out = Encoder(client.scratch);
      out.Narrow(std::string(kExceptionPrefix) + "exception");
      out.Narrow("exception");
      out.Narrow(reply.text);
      break;
  }
  const auto answerEnd = static_cast<std::ptrdiff_t>(out.Position());
  if (filter_) {
    // The filter sees only the bytes written and may shorten or lengthen them; the copy back is
    // capped at the buffer's size.
    std::vector<std::uint8_t> answer(client.scratch.begin(), client.scratch.begin() + answerEnd);
    filter_(answer);
    std::copy_n(answer.begin(), std::min<std::size_t>(answer.size(), kMessageBufferBytes),
                buffer.begin());
  } else {
    std::copy_n(client.scratch.begin(), answerEnd, buffer.begin());
  }
  return true;
}

// Splits at the first underscore: WinLogonEngine_GetAppMode gives the engine and GetAppMode.
// Without an underscore the operation is empty and the call is rejected as unknown.
void LogonServiceDouble::ServeOperation(const std::string& call, Decoder& in, Encoder& out) {
  const std::size_t separator = call.find('_');
  const std::string interfaceWord = call.substr(0, separator);
  const std::string operation = separator == std::string::npos ? "" : call.substr(separator + 1);
  if (interfaceWord == "WinLogonEngine") return ServeEngine(operation, in, out);
  if (interfaceWord == "FaceCaptCtrl") return ServeCapture(operation, in, out);
  throw MalformedRequest("unknown interface " + interfaceWord);
}

}  // namespace servicedouble
