// From result codes and error records to exception objects.
#include "NException.h"
#include "errors/WideDecimal.h"

namespace Tavrel {

// Guards against building an exception for a success code. Like the rest of the factory it throws
// a pointer, so handlers must catch a pointer type.
void NExceptionCheckCode(NResult code) {
  if (code >= 0) {
    throw new NArgumentOutOfRangeException(u"code", u"error is greater than or equal to zero");
  }
}

// Picks the class from the code and returns a new object that the caller owns. The name, data and
// external number reach only the classes that take them; for other codes they are dropped.
NException* NExceptionCreateForCode(NResult code, const NWChar* message, const NWChar* paramName,
                                    intptr_t data, NInt externalErrorCode) {
  switch (code) {
    case N_E_FAILED: return new NException(message);
    case N_E_CORE: return new BioBaseException(message);
    case N_E_NULL_REFERENCE: return new NNullReferenceException(message);
    case N_E_OUT_OF_MEMORY: return new NOutOfMemoryException(message);
    case N_E_NOT_IMPLEMENTED: return new NNotImplementedException(message);
    case N_E_NOT_SUPPORTED: return new NNotSupportedException(message);
    case N_E_INVALID_OPERATION: return new NInvalidOperationException(message);
    case N_E_OVERFLOW: return new NOverflowException(message);
    case N_E_INDEX_OUT_OF_RANGE: return new NIndexOutOfRangeException(message);
    case N_E_ARGUMENT: return new NArgumentException(message, paramName);
    // The order of arguments changes here: NArgumentException takes the message first, these
    // classes the name first. Both have the same type, so a swap would compile unnoticed.
    case N_E_ARGUMENT_NULL: return new NArgumentNullException(paramName, message);
    case N_E_ARGUMENT_OUT_OF_RANGE: return new NArgumentOutOfRangeException(paramName, message);
    case N_E_FORMAT: return new NFormatException(message);
    case N_E_IO: return new NIOException(message);
    case N_E_END_OF_STREAM: return new NEndOfStreamException(message);
    case N_E_INVALID_ENUM_ARGUMENT: return new NInvalidEnumArgumentException(paramName, message);
    case N_E_ARITHMETIC: return new NArithmeticException(message);
    case N_E_INVALID_CAST: return new NInvalidCastException(message);
    case N_E_DIRECTORY_NOT_FOUND: return new NDirectoryNotFoundException(message);
    case N_E_DRIVE_NOT_FOUND: return new NDriveNotFoundException(message);
    // For the file exceptions paramName carries the file name, as SetWin32Record stores it.
    case N_E_FILE_NOT_FOUND: return new NFileNotFoundException(message, paramName);
    case N_E_FILE_LOAD: return new NFileLoadException(message, paramName);
    case N_E_PATH_TOO_LONG: return new NPathTooLongException(message);
    case N_E_SECURITY: return new NSecurityException(message);
    case N_E_EXTERNAL: return new NExternalException(message, externalErrorCode);
    case N_E_WIN32: return new NWin32Exception(message, externalErrorCode);
    case N_E_COM: return new NComException(message, externalErrorCode);
    case N_E_CLR: return new NClrException(message, data);
    case N_E_SYS: return new NSysException(message, externalErrorCode);
    case N_E_PARAMETER: return new NParameterException(message);
    case N_E_PARAMETER_READ_ONLY: return new NParameterReadOnlyException(message);
    // A code without a class of its own keeps its number in the exception.
    default: return new TavrelException(code, message);
  }
}

// Copies a record and its inner chain into exceptions, one recursive call per inner record. The
// record must not be null; it is only read and stays with its owner.
NException* NExceptionCreateFromRecord(HNError record) {
  NException* exception =
      NExceptionCreateForCode(record->code, record->message, record->paramName,
                              record->externalData, record->externalErrorCode);
  try {
    exception->SetStackTrace(NErrorRecordFormatCallStack(record));
    // SetInner takes ownership, so deleting the outer exception also deletes those below it.
    if (record->inner != nullptr) exception->SetInner(NExceptionCreateFromRecord(record->inner));
  } catch (...) {
    // Nobody else holds the half-built exception yet, so it would leak if the error simply passed
    // through.
    delete exception;
    throw;
  }
  return exception;
}

NException* NExceptionCreateForError(NResult code) {
  HNError record = NErrorGetLast();
  // A record with another code belongs to a different failure, and its text would mislead. The
  // exception then gets the code's default message and no stack trace.
  if (record != nullptr && record->code == code) return NExceptionCreateFromRecord(record);
  return NExceptionCreateForCode(code, NErrorGetDefaultMessage(code), u"", 0, 0);
}

void NThrowException(NResult code) {
  NExceptionCheckCode(code);
  throw NExceptionCreateForError(code);
}

}  // namespace Tavrel

namespace nbase {

// While an out-of-memory exception is being built, a second failure cannot
// be reported the same way; it falls back to the standard exception.
void ThrowAllocationFailure(NResult code) {
  // Separate for each thread, so that threads failing at the same time do not push each other into
  // the fallback.
  thread_local bool reporting = false;
  if (reporting) throw std::bad_alloc();
  reporting = true;
  Tavrel::NException* exception = nullptr;
  try {
    exception = Tavrel::NExceptionCreateForError(code);
  } catch (...) {
    // Without this reset, every later allocation failure on the thread would end in
    // std::bad_alloc.
    reporting = false;
    throw;
  }
  reporting = false;
  throw exception;
}

}  // namespace nbase

nbase::NWString NErrorRecordFormatCallStack(HNError record) {
  nbase::NWString text;
  if (record == nullptr) return text;
  if (record->externalFunctionName != nullptr && record->externalFunctionName[0] != u'\0') {
    text += record->externalFunctionName;
    text += u'\n';
  }
  for (NInt i = 0; i < record->callStackCount; ++i) {
    const NErrorFrame& frame = record->callStack[i];
    text += u"   at ";
    text += frame.functionName;
    // Without a file name the line number is left out too, since it would refer to nothing.
    if (frame.fileName != nullptr) {
      text += u" in ";
      text += frame.fileName;
      text += u":line ";
      nbase::AppendDecimal(text, frame.line);
    }
    text += u'\n';
  }
  return text;
}
