#include "module/HostErrorRecord.h"

#include <dlfcn.h>

#include "NErrors.h"

namespace capture::module {

namespace {

using ErrorSetProc = void (*)(NResult code, const NWChar* message, const NWChar* paramName,
                              const NAChar* functionName, const NWChar* fileName, NInt line,
                              NBool keepInner);

// The host's NErrorSet: the one the dynamic linker binds for the library
// that holds createDevice, found among that library's dependencies.
ErrorSetProc HostErrorSet(DeviceCreateProc createDevice) {
  Dl_info library{};
  if (dladdr(reinterpret_cast<const void*>(createDevice), &library) == 0 ||
      library.dli_fname == nullptr) {
    return nullptr;
  }
  void* handle = dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  auto* errorSet = reinterpret_cast<ErrorSetProc>(dlsym(handle, "NErrorSet"));
  dlclose(handle);
  return errorSet != &NErrorSet ? errorSet : nullptr;
}

// Innermost first, each later one keeping the one before as its inner
// record, so that the chain arrives as it was.
void CopyChain(ErrorSetProc errorSet, HNError record) {
  if (record->inner != nullptr) CopyChain(errorSet, record->inner);
  errorSet(record->code, record->message, record->paramName, nullptr, nullptr, 0,
           record->inner != nullptr ? NTrue : NFalse);
}

}  // namespace

void HandRecordToHost(DeviceCreateProc createDevice) {
  const HNError record = NErrorGetLast();
  if (record == nullptr) return;
  if (const ErrorSetProc errorSet = HostErrorSet(createDevice)) CopyChain(errorSet, record);
}

}  // namespace capture::module
