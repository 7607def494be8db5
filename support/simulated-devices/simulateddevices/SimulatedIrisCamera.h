// What the simulated iris camera's images are, for the programs that drive
// it through the device library's IrisCamera exports.
//
// IrisCameraGetImages takes two HNImage* outputs, the left and the right
// eye; each output that is not NULL receives a new 640 x 480 8-bit gray
// image (pixel format 0x301001) that the caller frees with NObjectFree.
// While capturing, the module's own thread calls the irises-acquired
// callback about ten times a second of platform time with a new pair, which
// the callback then owns. A stop from within that callback, of this camera
// or another, would wait for the callback's own thread: it fails with -7
// and the camera goes on capturing.
#pragma once

#include "NImage.h"
#include "SensorHubDefs.h"

typedef NResult(N_STDCALL* SimulatedIrisesAcquiredProc)(HNObject hIrisCamera, HNImage hLeft,
                                                        HNImage hRight, void* pParam);
