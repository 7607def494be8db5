// The export macro of the kernel layer: its Win32 functions and the few
// platform functions that tests and the layers above call are the library's
// only exports.
#pragma once

#if defined(GLIMRA_PLATFORM_KERNEL_BUILD)
#define WINKERNELAPI __attribute__((visibility("default")))
#else
#define WINKERNELAPI
#endif
