// The export macro of the User32 layer.
#pragma once

#if defined(GLIMRA_PLATFORM_USER32_BUILD)
#define WINUSERAPI __attribute__((visibility("default")))
#else
#define WINUSERAPI
#endif

#define CALLBACK
