// This layer stands for the system's window library. Callers that must run
// on systems without layered windows look their entry points up by name.
#include "platform/SystemModules.h"
#include "platform/WinUserLayered.h"

namespace {

const platform::SystemExport kExports[] = {
    {"UpdateLayeredWindow", reinterpret_cast<FARPROC>(&UpdateLayeredWindow)},
    {"SetLayeredWindowAttributes", reinterpret_cast<FARPROC>(&SetLayeredWindowAttributes)},
};

const platform::SystemModuleName kName{"USER32.DLL", kExports, kExports};

}  // namespace
