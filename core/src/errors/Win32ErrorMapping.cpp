/*
 * Translates a Win32 error number into a result code through a single switch, and passes the file
 * name back only for a missing file.
 */
#include "NErrors.h"

NResult NErrorWin32ToNResultW(NUInt win32Error, const NWChar* fileName,
                              const NWChar** pFileNameOut) {
  *pFileNameOut = nullptr;
  switch (win32Error) {
    case 1: case 50:
      return N_E_NOT_SUPPORTED;
    case 2:
      *pFileNameOut = fileName;
      return N_E_FILE_NOT_FOUND;
    case 3:
      return N_E_DIRECTORY_NOT_FOUND;
    case 4: case 16: case 17: case 19: case 21: case 25: case 29: case 30: case 33: case 39:
    case 51: case 53: case 54: case 55: case 67: case 82: case 88: case 108: case 109: case 110:
    case 112: case 132: case 183: case 223:
      return N_E_IO;
    case 5: case 32: case 65:
      return N_E_SECURITY;
    case 8: case 14:
      return N_E_OUT_OF_MEMORY;
    case 15:
      return N_E_DRIVE_NOT_FOUND;
    case 38:
      return N_E_END_OF_STREAM;
    case 111: case 206:
      return N_E_PATH_TOO_LONG;
    case 120:
      return N_E_NOT_IMPLEMENTED;
    case 122: case 160: case 161:
      return N_E_ARGUMENT;
    case 534:
      return N_E_OVERFLOW;
    // Numbers not listed become N_E_WIN32, the one code under which SetWin32Record keeps the
    // number.
    default:
      return N_E_WIN32;
  }
}
