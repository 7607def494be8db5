// The process-wide logging core: reference-counted start and stop, the entry
// point to the back-end, and the guard that keeps exceptions inside it.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <new>

#include "logging/LogCodes.h"
#include "logging/LogSeverity.h"

namespace logging {

// Version word of the core; back-ends accept initialisation records up to it.
inline constexpr std::uint32_t kCoreVersion = 0x010001C4;

// Counts a start; the first one starts the core and the file back-end (id 1,
// no file yet). Every call returns the result of that first start.
std::int32_t StartUp();

// Counts a stop; the one that balances the first StartUp stops the back-end
// and closes its file, once the statements that are writing through it have
// finished.
void ShutDown();

// 1 while StartUp calls outnumber ShutDown calls, else 0.
std::int32_t IsStarted();

// The process identity written into every record prefix: "0".
const char* ProcessIdentity();

// Hands one joined entry to the back-end. Returns the bytes written, 0 while
// the back-end holds lines in memory, or a negative result code; a core that
// is not started, or is being stopped, has no back-end and gives
// kLogNoBackEnds.
std::int32_t BackEndLogEntry(std::int32_t severity, const char* entry, std::uint32_t length);

// Ends the process at once with that exit code.
[[noreturn]] void ExitProcessWithCode(std::int32_t code);

// Calls the function and keeps every exception inside: std::bad_alloc gives
// kLogOutOfMemory, another std::exception kLogGeneralException and anything
// else kLogUnknownError.
template <typename Function, typename... Args>
std::int32_t CallGuarded(Function&& function, Args&&... args) noexcept {
  try {
    return std::invoke(std::forward<Function>(function), std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    return kLogOutOfMemory;
  } catch (const std::exception&) {
    return kLogGeneralException;
  } catch (...) {
    return kLogUnknownError;
  }
}

}  // namespace logging
