// The export macro of the Winlogon test host's library.
#pragma once

#if defined(GLIMRA_WINLOGON_HOST_BUILD)
#define WINLOGONHOSTAPI __attribute__((visibility("default")))
#else
#define WINLOGONHOSTAPI
#endif
