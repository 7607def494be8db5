// This layer stands for two system libraries: the drawing library and the
// one that holds the keyed and blended copies.
#include "platform/GdiDrawing.h"
#include "platform/SystemModules.h"

namespace {

// Nothing of the drawing library is looked up by name; it is loaded by
// name only.
constexpr std::span<const platform::SystemExport> kGdiExports{};

const platform::SystemExport kImageExports[] = {
    {"TransparentBlt", reinterpret_cast<FARPROC>(&TransparentBlt)},
};

const platform::SystemModuleName kGdiName{"GDI32.DLL", kImageExports, kGdiExports};
const platform::SystemModuleName kImageName{"MSIMG32.DLL", kImageExports, kImageExports};

}  // namespace
