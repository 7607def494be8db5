// Result codes and the per-thread error record.
#pragma once

#include "NDefs.h"

// Success is any code of zero or more, as NSucceeded tests the sign, so failure codes must stay
// negative.
#define N_OK 0
#define N_E_FAILED -1
#define N_E_CORE -2
#define N_E_NULL_REFERENCE -3
#define N_E_OUT_OF_MEMORY -4
#define N_E_NOT_IMPLEMENTED -5
#define N_E_NOT_SUPPORTED -6
#define N_E_INVALID_OPERATION -7
// Its exception class derives from the one for N_E_ARITHMETIC, so a handler for arithmetic
// failures also catches overflow.
#define N_E_OVERFLOW -8
#define N_E_INDEX_OUT_OF_RANGE -9
// This code, the two below it and N_E_INVALID_ENUM_ARGUMENT map to the argument exception classes,
// which also carry a parameter name.
#define N_E_ARGUMENT -10
#define N_E_ARGUMENT_NULL -11
#define N_E_ARGUMENT_OUT_OF_RANGE -12
#define N_E_FORMAT -13
#define N_E_IO -14
#define N_E_END_OF_STREAM -15
#define N_E_INVALID_ENUM_ARGUMENT -16
#define N_E_ARITHMETIC -17
#define N_E_INVALID_CAST -18
#define N_E_DIRECTORY_NOT_FOUND -19
#define N_E_DRIVE_NOT_FOUND -20
// Unlike the other I/O codes, this one and N_E_FILE_LOAD have exception classes that name the
// file.
#define N_E_FILE_NOT_FOUND -21
#define N_E_FILE_LOAD -22
#define N_E_PATH_TOO_LONG -23
#define N_E_SECURITY -24
#define N_E_EXTERNAL -90
#define N_E_WIN32 -91
#define N_E_COM -92
#define N_E_CLR -93
#define N_E_SYS -94
#define N_E_PARAMETER -100
// Caught by handlers for N_E_PARAMETER's class as well, which is its base.
#define N_E_PARAMETER_READ_ONLY -101

// One reporting site of a failure.
typedef struct NErrorFrame_ {
  NWChar* functionName;
  NWChar* fileName;
  NInt line;
} NErrorFrame;

// One failure as it was reported. Records, their strings and frames come from
// the C heap directly, never from NAlloc, whose own failures land here.
typedef struct NErrorRecord_ {
  NResult code;
  NWChar* message;
  NWChar* paramName;
  NWChar* externalFunctionName;
  NInt callStackCount;
  // Array of callStackCount frames.
  NErrorFrame* callStack;
  // The earlier failure behind this one; the chain becomes the inner exceptions when an exception
  // is built from the record.
  struct NErrorRecord_* inner;
  intptr_t externalData;
  NInt externalErrorCode;
} NErrorRecord;

typedef NErrorRecord* HNError;

NBASE_API NResult NErrorReset(void);
// The function name arrives as narrow text but a frame stores wide text, so it cannot be kept as
// the pointer passed in.
NBASE_API void NErrorSet(NResult code, const NWChar* message, const NWChar* paramName,
                         const NAChar* functionName, const NWChar* fileName, NInt line,
                         NBool keepInner);
NBASE_API void NErrorSetWin32W(NResult code, NUInt win32Error, const NWChar* fileName,
                               const NAChar* functionName);
// Takes no code or message: it concerns a further reporting site of a failure already recorded.
NBASE_API void NErrorAppend(const NAChar* functionName, const NWChar* fileName, NInt line);
NBASE_API NResult NErrorWin32ToNResultW(NUInt win32Error, const NWChar* fileName,
                                        const NWChar** pFileNameOut);
NBASE_API const NWChar* NErrorGetDefaultMessage(NResult code);
NBASE_API NInt NErrorCopyDefaultMessageW(NResult code, NWChar* buffer);
NBASE_API HNError NErrorGetLast(void);

NBASE_API NResult NErrorRecordGetCode(HNError record);
// No capacity is passed here or to the other copying getters, so the buffer must already be large
// enough for the text.
NBASE_API NInt NErrorRecordGetMessageW(HNError record, NWChar* buffer);
NBASE_API NInt NErrorRecordGetParamNameW(HNError record, NWChar* buffer);
NBASE_API NInt NErrorRecordGetExternalFunctionNameW(HNError record, NWChar* buffer);
NBASE_API NInt NErrorRecordGetCallStackCount(HNError record);
NBASE_API NInt NErrorRecordGetCallStackFunctionW(HNError record, NInt index, NWChar* buffer);
NBASE_API NInt NErrorRecordGetCallStackFileW(HNError record, NInt index, NWChar* buffer);
NBASE_API NInt NErrorRecordGetCallStackLine(HNError record, NInt index);
NBASE_API HNError NErrorRecordGetInner(HNError record);
NBASE_API intptr_t NErrorRecordGetExternalData(HNError record);
NBASE_API NInt NErrorRecordGetExternalErrorCode(HNError record);
// Records must be released here and not with NFree, because they do not come from NAlloc.
NBASE_API void NErrorRecordFree(HNError record);
