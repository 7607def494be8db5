// The library form's entry, linked into the module itself (target
// PlatformMfcLibrary) after the module's own objects, so that its static
// object is made after theirs and destroyed before them: the application's
// InitInstance sees every static of the module made, and its ExitInstance
// sees them still alive.
//
// ExitInstance runs when FreeLibrary releases the module's last load, before
// the module is unmapped, as a DLL's process detach does; a module that is
// never freed runs it when its statics go at process exit.
#include <atomic>

#include "platform/ModuleDetach.h"
#include "platform/mfc/WinApp.h"

namespace {

std::atomic<bool> applicationStopped{false};

void StopApplication() {
  if (!applicationStopped.exchange(true)) {
    platform::mfc::StopLibraryApplication(AfxGetStaticModuleState());
  }
}

struct LibraryApplication {
  LibraryApplication() {
    platform::mfc::StartLibraryApplication(AfxGetStaticModuleState());
    platform::SetModuleDetachHandler(
        platform::ModuleFromAddress(reinterpret_cast<const void*>(&StopApplication)),
        &StopApplication);
  }
  ~LibraryApplication() { StopApplication(); }
} libraryApplication;

}  // namespace

// Named by the library's link option, so that the linker takes this object
// into every module that links the library.
extern "C" const int AfxLibraryEntryAnchor = 0;
