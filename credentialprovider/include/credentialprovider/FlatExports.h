// The module's flat entry points beside its COM and GINA ones: the modal
// flows the launcher runs on its own thread, and the UI thread a test host
// starts and stops. None lets an exception out: each logs what it caught
// and returns.
#pragma once

#include "platform/WinTypes.h"

#define GLIMRA_CREDENTIAL_PROVIDER_API extern "C" __attribute__((visibility("default")))

// The profile manager, the welcome wizard and the liveness settings, each
// with its own settings and the null provider, run until they end.
GLIMRA_CREDENTIAL_PROVIDER_API void RunModalManagerFromStartMenu();
GLIMRA_CREDENTIAL_PROVIDER_API void RunModalStartUp();
GLIMRA_CREDENTIAL_PROVIDER_API void RunModalEditFaceSettingsBasic();
// Starts the UI thread with the test provider, which shows the recognised
// account in a message box; returns at once.
GLIMRA_CREDENTIAL_PROVIDER_API void StartVistaLogonUIThread();
// Asks the UI thread to end.
GLIMRA_CREDENTIAL_PROVIDER_API void StopUIThread();
// Waits for the UI thread to end, terminating it with exit code 1 when the
// wait runs out.
GLIMRA_CREDENTIAL_PROVIDER_API void WaitOnStopUIThread(DWORD milliseconds);
