/*
 * Tests the caller's rights by creating a global shared memory block, then leaves the request text
 * in it. InitializeCheck measures the text, has Initialize map the block on the first call and has
 * Write encode the text into it. The view is kept, so later calls only replace the text. An
 * oversized request and a refused creation both end in AccessDenied.
 */
#include "controller/AdminValidator.h"

#include <span>

#include "platform/WinError.h"
#include "platform/WinFileMapping.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/wire/WireFormat.h"

namespace zandrel {

namespace {

constexpr char kInitializeCheck[] = "zandrel::AdminValidator::InitializeCheck";
constexpr wchar_t kExchangerName[] = L"zandrel_LogonAdminExchanger";
constexpr std::uint32_t kExchangerBytes = 4096;
constexpr DWORD kCreateGlobalReadWrite =
    objectflags::kCreate | objectflags::kGlobal | objectflags::kMemoryReadWrite;

}  // namespace

AdminValidator::AdminValidator() : exchangerName_(kExchangerName), exchangerSize_(kExchangerBytes) {}

void AdminValidator::InitializeCheck(const std::wstring& request) try {
  // Measured before anything is created, so that a refused request leaves
  // the exchanger as it was.
  std::uint64_t encodedBytes = 0;
  WriteWString(request, WireBuffer::SizingPass(), encodedBytes);
  // The limit counts encoded bytes, not characters: 4096 still fits, 4097 is refused.
  if (encodedBytes > exchangerSize_) ZANDREL_THROW(kInitializeCheck, LogonException::AccessDenied());
  Initialize();
  Write(request);
}
ZANDREL_CATCH_ALL_TRACE

void AdminValidator::Initialize() {
  if (exchangerView_.GetBaseAddress() != nullptr) return;
  WinSharedMemoryMap view;
  try {
    const WinSecurityAttributes attributes = WinSecurityAttributes::CreateForPurpose(
        objectkinds::kSharedMemory, purposes::kAdministratorsAndServices);
    const WinSharedMemory exchanger(exchangerName_, exchangerSize_, kCreateGlobalReadWrite,
                                    attributes);
    view = WinSharedMemoryMap(exchanger, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0);
  } catch (const WinAPIException& failure) {
    ZANDREL_REPORT_CAUGHT(kInitializeCheck);
    // The system refuses a caller without administrator rights the global
    // object; that is the check's answer, not a fault.
    if (static_cast<DWORD>(failure.GetErrorCode()) != ERROR_ACCESS_DENIED) throw;
    ZANDREL_THROW(kInitializeCheck, LogonException::AccessDenied());
  }
  // Stored only once mapping has succeeded, so after a failure the member stays null and the next
  // call tries again.
  exchangerView_ = view;
  Write(std::wstring());
}

// Needs a mapped view; the cursor starts at 0, so each request overwrites the last.
void AdminValidator::Write(const std::wstring& request) {
  std::uint64_t cursor = 0;
  WriteWString(request,
               std::span(static_cast<std::uint8_t*>(exchangerView_.GetBaseAddress()),
                         exchangerSize_),
               cursor);
}

}  // namespace zandrel
