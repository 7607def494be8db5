// The library form's entry, compiled into the module itself (target
// PlatformMfcLibrary) and linked after the module's own sources, so that its
// static object is made after theirs and destroyed before them: the
// application's InitInstance sees every static of the module made, and its
// ExitInstance sees them still alive.
#include "platform/mfc/WinApp.h"

namespace {

struct LibraryApplication {
  LibraryApplication() { platform::mfc::StartLibraryApplication(AfxGetStaticModuleState()); }
  ~LibraryApplication() { platform::mfc::StopLibraryApplication(AfxGetStaticModuleState()); }
} libraryApplication;

}  // namespace
