// One simulated scanner object: while it captures, a thread plays the WSQ
// prints of its folder in name order, each as a finger placed after the
// file's delay (notification 3), its image, and the finger removed (4).
#pragma once

#include "ScannerModule.h"

namespace simdevices {

// A new object for the scanner-support layer; NULL when none can be had.
ScannerImpl* NewSimulatedScanner();

}  // namespace simdevices
