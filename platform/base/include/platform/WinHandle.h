// Handles of kernel objects (files here; events, mutexes, file mappings,
// processes and tokens in the kernel layer) and the function that closes them.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

// What creation functions return when they fail.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

// The security of a new object: the kernel layer's named objects keep the
// access list of the descriptor (platform/WinSecurity.h); file creation
// ignores it. No handle is inherited by child processes.
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Closes a handle and releases its object. An unknown or closed handle gives
// FALSE with ERROR_INVALID_HANDLE.
WINBASEAPI BOOL CloseHandle(HANDLE handle);
