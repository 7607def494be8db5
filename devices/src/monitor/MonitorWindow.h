// The monitor's message-only window "sslDummyMonitorWnd": its class, which
// the scanner manager registers and unregisters, and the window that
// status-window modules and the poll thread post SCANNER_MONITOR_MESSAGE to.
#pragma once

#include <cstddef>

#include "platform/OleAuto.h"
#include "platform/WinUser.h"

namespace sensorhub {

bool RegisterMonitorClass();
void UnregisterMonitorClass();

// On the calling thread, which must pump messages for reports to arrive;
// NULL when the class is not registered.
HWND CreateMonitorWindow();
// Destroys the window on its own thread; from another thread, asks that
// thread to (WM_CLOSE). However the window goes (with its thread too, which
// drops its queue unread), the ids of the reports the monitor posted that
// are still queued for it are freed; ids a module posts itself are not
// tracked.
void DestroyMonitorWindow(HWND window);

// Posts a report of the monitor to the window, which then owns the id; the
// id is freed here when the post fails.
void PostReport(HWND window, LONG kind, BSTR id);

}  // namespace sensorhub

#if defined(GLIMRA_TEST_SEAMS)
// How many ids of reports the monitor posted are still tracked, neither
// taken by a window procedure nor freed with their window.
extern "C" __attribute__((visibility("default"))) std::size_t NTestPostedReportCount();
#endif
