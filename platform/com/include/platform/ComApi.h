// The export macro of the COM layer: its Win32 functions are the library's
// only exports, besides the test seams.
#pragma once

#if defined(GLIMRA_PLATFORM_COM_BUILD)
#define WINCOMAPI __attribute__((visibility("default")))
#else
#define WINCOMAPI
#endif
