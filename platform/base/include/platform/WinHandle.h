// Handles of kernel objects (files now; events, mutexes and threads as they
// come) and the function that closes them.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

// What creation functions return when they fail.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

// Accepted by creation functions for their signatures; the substitute keeps
// no security descriptors and gives no handle to child processes.
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Closes a handle and releases its object. An unknown or closed handle gives
// FALSE with ERROR_INVALID_HANDLE.
WINBASEAPI BOOL CloseHandle(HANDLE handle);
