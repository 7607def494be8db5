// The device library: cameras and iris cameras, found through plug-in
// modules in the folders "Cmm" and "ICmm" beside the library, and the
// library's own information.
#pragma once

#include "Camera.h"
#include "FPScanner.h"
#include "IrisCamera.h"
#include "NModuleVersionInfo.h"
#include "SensorHubDefs.h"

NSH_API NResult N_STDCALL SensorHubGetInfoA(NModuleVersionInfoA* pInfo);
NSH_API NResult N_STDCALL SensorHubGetInfoW(NModuleVersionInfoW* pInfo);
