// The entry points of a camera or iris-camera module and the create callback
// the library hands to them.
//
// A module exports Initialize and Uninitialize by these names. Initialize
// calls the create callback once per device it serves, fills the new record
// (CameraRecord.h, IrisCameraRecord.h) and appends its handle to the device
// list with the NList growth rules; a negative result unloads the module.
// Uninitialize runs once, after the module's devices were freed.
#pragma once

#include "nbase/NList.h"
#include "NObject.h"
#include "SensorHubDefs.h"

typedef NResult(N_STDCALL* DeviceCreateProc)(HNObject* ppDevice);
typedef NResult(N_STDCALL* ModuleInitializeProc)(NList<HNObject>* pDevices,
                                                 DeviceCreateProc createDevice);
typedef NResult(N_STDCALL* ModuleUninitializeProc)(void);

#define SENSOR_HUB_MODULE_INITIALIZE "Initialize"
#define SENSOR_HUB_MODULE_UNINITIALIZE "Uninitialize"
