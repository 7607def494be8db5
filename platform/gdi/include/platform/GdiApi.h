// The export macro of the GDI layer: its Win32 functions (GDI and the User32
// functions that hand out device contexts) and the few platform functions
// that tests and the renderer's callers use are the library's only exports.
#pragma once

#if defined(GLIMRA_PLATFORM_GDI_BUILD)
#define WINGDIAPI __attribute__((visibility("default")))
#else
#define WINGDIAPI
#endif
