// The export macro of the DirectShow layer: its interfaces' identifiers
// are inline constants; its base classes, their helpers and the capture
// sources' test entries are its exports.
#pragma once

#if defined(GLIMRA_PLATFORM_DSHOW_BUILD)
#define WINDSHOWAPI __attribute__((visibility("default")))
#else
#define WINDSHOWAPI
#endif
