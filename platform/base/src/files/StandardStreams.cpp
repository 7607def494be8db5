#include "files/StandardStreams.h"

#include <memory>
#include <mutex>
#include <new>
#include <string_view>

#include "errors/ShortMemory.h"
#include "platform/DiagnosticSink.h"
#include "platform/HandleTable.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"

namespace platform {

namespace {

class StandardErrorStream final : public KernelObject {
 public:
  bool Close() override { return true; }
};

}  // namespace

bool IsStandardError(HANDLE handle) {
  return std::dynamic_pointer_cast<StandardErrorStream>(FindHandle(handle)) != nullptr;
}

BOOL WriteToStandardError(const char* bytes, DWORD count, LPDWORD written) {
  if (written == nullptr || (bytes == nullptr && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (count != 0) WriteStandardError(std::string_view(bytes, count));
  *written = count;
  return TRUE;
}

}  // namespace platform

HANDLE GetStdHandle(DWORD standardHandle) try {
  if (standardHandle != STD_ERROR_HANDLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // One handle for the process, made again if someone closed it.
  static std::mutex mutex;
  static HANDLE handle = nullptr;
  std::lock_guard lock(mutex);
  if (handle == nullptr || !platform::IsStandardError(handle)) {
    handle = platform::RegisterHandle(std::make_shared<platform::StandardErrorStream>());
    if (handle == nullptr) return INVALID_HANDLE_VALUE;
  }
  return handle;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(INVALID_HANDLE_VALUE);
}

namespace {

// Made when the library is loaded: the first write to standard error may be
// the report that the heap has run out.
[[maybe_unused]] const HANDLE standardErrorAtLoad = GetStdHandle(STD_ERROR_HANDLE);

}  // namespace
