// The per-thread error record: set, extend, reset and read.
#include <cstring>

#include "errors/HeapString.h"
#include "errors/Win32Record.h"
#include "NErrors.h"
#include "NStrings.h"

namespace {

// The thread's current record. A record still held when the thread ends is
// freed with it.
class ErrorSlot {
 public:
  // The slot may be empty here; NErrorRecordFree accepts null.
  ~ErrorSlot() { NErrorRecordFree(record_); }
  // Passes ownership to the caller and empties the slot, so the same record cannot be freed again
  // by the destructor.
  NErrorRecord* Take() {
    NErrorRecord* record = record_;
    record_ = nullptr;
    return record;
  }
  // Only lends the record; the slot goes on owning it.
  NErrorRecord* Get() const { return record_; }
  // Overwrites without freeing, so the slot must have been emptied with Take before.
  void Put(NErrorRecord* record) { record_ = record; }

 private:
  NErrorRecord* record_ = nullptr;
};

// One slot per thread, so no lock is needed and a failure on one thread does not disturb the
// record of another.
thread_local ErrorSlot errorSlot;

// Leaves the pointers in the frame as they were; the caller must clear or drop the frame
// afterwards.
void FreeFrame(NErrorFrame& frame) {
  nbase::heap::Free(frame.functionName);
  nbase::heap::Free(frame.fileName);
}

// Fills a frame; on failure frees what it made and leaves the frame empty.
bool MakeFrame(NErrorFrame& frame, const NAChar* functionName, const NWChar* fileName, NInt line) {
  frame.functionName = nbase::heap::WidenUtf8(functionName);
  frame.fileName = nbase::heap::CloneW(fileName);
  frame.line = line;
  // A null fileName is allowed and stays null, so a null copy counts as a failure only when a name
  // was given. The function name is required.
  if (frame.functionName == nullptr || (fileName != nullptr && frame.fileName == nullptr)) {
    FreeFrame(frame);
    frame = NErrorFrame{};
    return false;
  }
  return true;
}

NInt CopyField(const NWChar* text, NWChar* buffer) { return NStrCopyW(text, buffer); }

// Valid indexes run from 0 to callStackCount - 1. For anything else the result is null, which the
// call stack getters turn into -1.
const NErrorFrame* FrameAt(HNError record, NInt index) {
  if (record == nullptr || index < 0 || index >= record->callStackCount) return nullptr;
  return &record->callStack[index];
}

}  // namespace

NResult NErrorReset(void) {
  NErrorRecordFree(errorSlot.Take());
  return N_OK;
}

// Replaces the thread's record with one built from copies of the arguments. The old record is
// either freed or, with keepInner, chained below the new one. When memory runs out at any step,
// the thread is left with no record at all.
void NErrorSet(NResult code, const NWChar* message, const NWChar* paramName,
               const NAChar* functionName, const NWChar* fileName, NInt line, NBool keepInner) {
  NErrorRecord* old = errorSlot.Take();
  if (!keepInner) {
    NErrorRecordFree(old);
    old = nullptr;
  }

  auto* record = static_cast<NErrorRecord*>(nbase::heap::AllocZeroed(1, sizeof(NErrorRecord)));
  if (record == nullptr) {
    NErrorRecordFree(old);
    return;
  }
  record->code = code;
  // From here the new record owns the old one, so freeing the new record on failure frees the
  // whole chain.
  record->inner = old;
  record->message = nbase::heap::CloneW(message != nullptr ? message : NErrorGetDefaultMessage(code));
  record->paramName = nbase::heap::CloneW(paramName);
  bool complete = record->message != nullptr && (paramName == nullptr || record->paramName != nullptr);

  if (complete && functionName != nullptr) {
    record->callStack =
        static_cast<NErrorFrame*>(nbase::heap::AllocZeroed(1, sizeof(NErrorFrame)));
    // The count is raised only after the frame is filled. If MakeFrame fails, it stays 0 and
    // NErrorRecordFree releases just the array.
    complete = record->callStack != nullptr &&
               MakeFrame(record->callStack[0], functionName, fileName, line);
    if (complete) record->callStackCount = 1;
  }

  if (!complete) {
    NErrorRecordFree(record);
    return;
  }
  errorSlot.Put(record);
}

void NErrorSetWin32W(NResult code, NUInt win32Error, const NWChar* fileName,
                     const NAChar* functionName) {
  nbase::SetWin32Record(code, win32Error, nullptr, fileName, functionName);
}

// Unlike NErrorSet, this never keeps an inner record and adds no call stack frame. The file name
// is stored as paramName, which NExceptionCreateForCode hands to the file exceptions.
void nbase::SetWin32Record(NResult code, NUInt win32Error, const NWChar* message,
                           const NWChar* fileName, const NAChar* functionName) {
  // Copied before the old record is freed, so fileName may point into that record.
  NWChar* fileNameCopy = nbase::heap::CloneW(fileName);
  NWChar* functionNameCopy = nbase::heap::WidenUtf8(functionName);
  NErrorRecordFree(errorSlot.Take());

  auto* record = static_cast<NErrorRecord*>(nbase::heap::AllocZeroed(1, sizeof(NErrorRecord)));
  if (record == nullptr) {
    // No record owns the copies yet, so they have to be freed one by one.
    nbase::heap::Free(fileNameCopy);
    nbase::heap::Free(functionNameCopy);
    return;
  }
  record->code = code;
  record->message =
      nbase::heap::CloneW(message != nullptr ? message : NErrorGetDefaultMessage(code));
  // From here the record owns both copies, and NErrorRecordFree releases them if the check below
  // fails.
  record->paramName = fileNameCopy;
  record->externalFunctionName = functionNameCopy;
  // The system's number is kept only under N_E_WIN32: error 1234 is stored as 1234 there, while
  // error 2 reported as N_E_FILE_NOT_FOUND stores 0.
  record->externalErrorCode = code == N_E_WIN32 ? static_cast<NInt>(win32Error) : 0;

  // A copy that failed leaves a field NULL where a value was given; such a
  // record would misreport the failure, so the thread gets none.
  const bool complete = record->message != nullptr &&
                        (fileName == nullptr || fileNameCopy != nullptr) &&
                        (functionName == nullptr || functionNameCopy != nullptr);
  if (!complete) {
    NErrorRecordFree(record);
    return;
  }
  errorSlot.Put(record);
}

// Adds a frame after those already there, so index 0 stays the place where the error was set.
// Without a record, or when memory runs out, the call does nothing and the existing frames are
// kept.
void NErrorAppend(const NAChar* functionName, const NWChar* fileName, NInt line) {
  NErrorRecord* record = errorSlot.Get();
  if (functionName == nullptr || record == nullptr) return;

  NErrorFrame frame{};
  if (!MakeFrame(frame, functionName, fileName, line)) return;
  const std::size_t count = static_cast<std::size_t>(record->callStackCount) + 1;
  // A record made by SetWin32Record has a null callStack; realloc of null then allocates the first
  // frame.
  auto* frames =
      static_cast<NErrorFrame*>(nbase::heap::Resize(record->callStack, count * sizeof(NErrorFrame)));
  if (frames == nullptr) {
    // A failed Resize leaves the old array intact and still owned by the record, so only the new
    // frame is released.
    FreeFrame(frame);
    return;
  }
  // Copies the pointers, not the strings; the array now owns them.
  frames[count - 1] = frame;
  record->callStack = frames;
  record->callStackCount = static_cast<NInt>(count);
}

// The record still belongs to the thread's slot: it must not be freed by the caller, and it is
// gone after the next NErrorReset or SetWin32Record on this thread.
HNError NErrorGetLast(void) { return errorSlot.Get(); }

// Frees the record and everything chained below it, in a loop so that a long chain needs no deep
// recursion. The inner pointer is read before its owner is freed.
void NErrorRecordFree(HNError record) {
  while (record != nullptr) {
    NErrorRecord* inner = record->inner;
    for (NInt i = 0; i < record->callStackCount; ++i) FreeFrame(record->callStack[i]);
    nbase::heap::Free(record->callStack);
    nbase::heap::Free(record->externalFunctionName);
    nbase::heap::Free(record->paramName);
    nbase::heap::Free(record->message);
    nbase::heap::Free(record);
    record = inner;
  }
}

// A null record gives 0, which is not an error code.
NResult NErrorRecordGetCode(HNError record) { return record != nullptr ? record->code : 0; }

NInt NErrorRecordGetMessageW(HNError record, NWChar* buffer) {
  return record != nullptr ? CopyField(record->message, buffer) : -1;
}

NInt NErrorRecordGetParamNameW(HNError record, NWChar* buffer) {
  return record != nullptr ? CopyField(record->paramName, buffer) : -1;
}

NInt NErrorRecordGetExternalFunctionNameW(HNError record, NWChar* buffer) {
  return record != nullptr ? CopyField(record->externalFunctionName, buffer) : -1;
}

NInt NErrorRecordGetCallStackCount(HNError record) {
  return record != nullptr ? record->callStackCount : -1;
}

NInt NErrorRecordGetCallStackFunctionW(HNError record, NInt index, NWChar* buffer) {
  const NErrorFrame* frame = FrameAt(record, index);
  return frame != nullptr ? CopyField(frame->functionName, buffer) : -1;
}

NInt NErrorRecordGetCallStackFileW(HNError record, NInt index, NWChar* buffer) {
  const NErrorFrame* frame = FrameAt(record, index);
  // A frame may lack a file name, and that gives -1 just like a frame that does not exist.
  return frame != nullptr && frame->fileName != nullptr ? CopyField(frame->fileName, buffer) : -1;
}

NInt NErrorRecordGetCallStackLine(HNError record, NInt index) {
  const NErrorFrame* frame = FrameAt(record, index);
  return frame != nullptr ? frame->line : -1;
}

HNError NErrorRecordGetInner(HNError record) { return record != nullptr ? record->inner : nullptr; }

intptr_t NErrorRecordGetExternalData(HNError record) {
  return record != nullptr ? record->externalData : 0;
}

// 0 stands both for a null record and for a record without a system error number.
NInt NErrorRecordGetExternalErrorCode(HNError record) {
  return record != nullptr ? record->externalErrorCode : 0;
}
