// The monitor's message-only window "sslDummyMonitorWnd": its class, which
// the scanner manager registers and unregisters, and the window that
// status-window modules and the poll thread post SCANNER_MONITOR_MESSAGE to.
#pragma once

#include "platform/WinUser.h"

namespace sensorhub {

bool RegisterMonitorClass();
void UnregisterMonitorClass();

// On the calling thread, which must pump messages for reports to arrive;
// NULL when the class is not registered.
HWND CreateMonitorWindow();
// Frees the ids of the reports still queued for the window, then destroys
// it. From another thread than the one that made it, asks that thread to
// (WM_CLOSE); a thread that never pumps again takes the window with it when
// it ends.
void DestroyMonitorWindow(HWND window);

}  // namespace sensorhub
