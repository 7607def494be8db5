// The library form's entry, linked into the module itself (target
// PlatformMfcLibrary) after the module's own objects, so that its static
// object is made after theirs and destroyed before them: the application's
// InitInstance sees every static of the module made, and its ExitInstance
// sees them still alive.
#include "platform/mfc/WinApp.h"

namespace {

struct LibraryApplication {
  LibraryApplication() { platform::mfc::StartLibraryApplication(AfxGetStaticModuleState()); }
  ~LibraryApplication() { platform::mfc::StopLibraryApplication(AfxGetStaticModuleState()); }
} libraryApplication;

}  // namespace

// Named by the library's link option, so that the linker takes this object
// into every module that links the library.
extern "C" const int AfxLibraryEntryAnchor = 0;
