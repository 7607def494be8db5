// The scanner objects the modules made for CreateScanner, in creation order,
// and the default scanner that handle 0 stands for.
//
// A lock guards the list, so that an arrival report opening a scanner on
// the poll thread and an application's call do not change it at once; the
// member calls themselves run outside it.
#pragma once

#include <cstddef>

#include "ScannerModule.h"

namespace sensorhub {

// Handle 0: the default scanner, made from the first known device when
// there is none yet; otherwise the handle when it is listed. E_HANDLE when
// the lookup fails.
HRESULT LookUpScanner(ScannerImpl* handle, ScannerImpl** pScanner);

// Opens the device (the first known one for a NULL or empty id), or finds
// the listed scanner whose id equals it, letter case ignored.
HRESULT OpenScanner(BSTR id, ScannerImpl** pHandle);

// Stops and deletes a listed scanner; E_HANDLE when it is not listed,
// E_UNEXPECTED from within one of its own callbacks (its stop would wait for
// the thread it runs on).
HRESULT ReleaseScanner(ScannerImpl* handle);

// Calls member 11 with the flag on every listed scanner, in list order.
void ForEachScannerUseDirectCallbacks(LONG flag);

// Deletes every listed scanner and forgets the default scanner.
void DeleteAllScanners();
// Forgets every listed scanner and the default scanner without deleting
// them (KeptForever.h); returns how many were kept.
std::size_t KeepAllScanners();

}  // namespace sensorhub
