// Streams over files, through the platform's Win32 file functions. A failed
// system call is reported under the name of the function that failed.
#include "NFileStream.h"

#include <iterator>

#include "NMemory.h"
#include "NObjectHelpers.h"
#include "NStrings.h"
#include "StreamType.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"

namespace {

// The base fields come first, so a stream handle and a pointer to this structure share one
// address; FileOf depends on that.
struct NFileStreamFields {
  NStreamFields stream;
  HANDLE handle;
  // Non-zero when closing the stream closes the handle.
  NBool ownsHandle;
};

NFileStreamFields* FileOf(HNStream hStream) {
  return reinterpret_cast<NFileStreamFields*>(hStream);
}

HANDLE HandleOf(HNStream hStream) { return FileOf(hStream)->handle; }

// Reads the last error, so it must be called straight after the failed system call, before another
// call can overwrite it.
NResult FailSystemCall(const NAChar* functionName) {
  return nbase::FailWin32(GetLastError(), functionName);
}

// Moves the file pointer and gives the new position. SetFilePointer reports a
// failure as a low part of 0xFFFFFFFF with an error as the last error.
NResult MoveFilePointer(HNStream hStream, NLong distance, DWORD method, NLong* pPosition) {
  // SetFilePointer takes the distance in two 32-bit halves: 0x100000005 goes in as high 1 and low
  // 5. The shift keeps the sign in the high half, which backward moves need, and the call writes
  // the new position's high half back into high.
  LONG high = static_cast<LONG>(distance >> 32);
  const DWORD low = SetFilePointer(HandleOf(hStream), static_cast<LONG>(distance), &high, method);
  // 0xFFFFFFFF is also the low half of real positions such as 4294967295, so the last error has to
  // decide.
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
    return FailSystemCall("SetFilePointer");
  }
  // low is unsigned and is added without a sign: high 1 and low 5 give 4294967301.
  if (pPosition != nullptr) *pPosition = NLong{high} * 0x100000000LL + low;
  return N_OK;
}

// A handle the stream does not own stays open, but the stream forgets it and counts as closed
// either way.
void FileClose(HNStream hStream) {
  NFileStreamFields* file = FileOf(hStream);
  if (file->ownsHandle) CloseHandle(file->handle);
  file->handle = nullptr;
  file->stream.isOpen = NFalse;
}

// Nothing to do: the fields hold no memory of their own, and the handle is dealt with in
// FileClose.
void FileRelease(HNStream) {}

NResult FileFlush(HNStream hStream) {
  if (!FlushFileBuffers(HandleOf(hStream))) return FailSystemCall("FlushFileBuffers");
  return N_OK;
}

NResult FileGetLength(HNStream hStream, NLong* pValue) {
  DWORD high = 0;
  const DWORD low = GetFileSize(HandleOf(hStream), &high);
  // As with positions, a length of 4294967295 has this low half too, so the value alone does not
  // mean failure.
  if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
    return FailSystemCall("GetFileSize");
  }
  *pValue = NLong{high} * 0x100000000LL + low;
  return N_OK;
}

// SetEndOfFile cuts or extends the file at the file pointer, so the pointer moves to value first
// and is still there on return.
NResult FileSetLength(HNStream hStream, NLong value) {
  N_CHECK(MoveFilePointer(hStream, value, FILE_BEGIN, nullptr));
  if (!SetEndOfFile(HandleOf(hStream))) return FailSystemCall("SetEndOfFile");
  return N_OK;
}

NResult FileGetPosition(HNStream hStream, NLong* pValue) {
  // A move by 0 from the current position changes nothing and reports where the pointer is.
  return MoveFilePointer(hStream, 0, FILE_CURRENT, pValue);
}

NResult FileSetPosition(HNStream hStream, NLong value) {
  return MoveFilePointer(hStream, value, FILE_BEGIN, nullptr);
}

NResult FileSeek(HNStream hStream, NLong offset, NInt origin) {
  // An origin that is neither begin nor end counts as the current position.
  const DWORD method = origin == N_SEEK_ORIGIN_BEGIN ? FILE_BEGIN
                       : origin == N_SEEK_ORIGIN_END ? FILE_END
                                                     : FILE_CURRENT;
  return MoveFilePointer(hStream, offset, method, nullptr);
}

// At the end of the file ReadFile succeeds with 0 bytes, so the caller sees N_OK and a count of 0.
// The count is set only on success.
NResult FileRead(HNStream hStream, void* pBuffer, NSizeType count, NSizeType* pCountRead) {
  DWORD countRead = 0;
  if (!ReadFile(HandleOf(hStream), pBuffer, count, &countRead, nullptr)) {
    return FailSystemCall("ReadFile");
  }
  *pCountRead = countRead;
  return N_OK;
}

// The result is wider than a byte so that -1 can mean end of file while a byte of 0xFF still comes
// out as 255.
NResult FileReadByte(HNStream hStream, NInt* pValue) {
  NByte byte = 0;
  NSizeType countRead = 0;
  N_CHECK(FileRead(hStream, &byte, 1, &countRead));
  *pValue = countRead == 1 ? NInt{byte} : -1;
  return N_OK;
}

NResult FileWrite(HNStream hStream, const void* pBuffer, NSizeType count) {
  DWORD written = 0;
  if (!WriteFile(HandleOf(hStream), pBuffer, count, &written, nullptr)) {
    return FailSystemCall("WriteFile");
  }
  // A short write fails even though the system call succeeded; the bytes that were written stay in
  // the file.
  if (written != count) return nbase::Fail(N_E_IO, u"Not all bytes were written to the file");
  return N_OK;
}

NResult FileWriteByte(HNStream hStream, NByte value) {
  DWORD written = 0;
  if (!WriteFile(HandleOf(hStream), &value, 1, &written, nullptr)) {
    return FailSystemCall("WriteFile");
  }
  if (written != 1) return nbase::Fail(N_E_IO, u"Byte was not written to a file");
  return N_OK;
}

// Filled in at compile time, so the type is usable before any run-time initializer has run.
constinit const nbase::NStreamType kFileStreamType = {
    .type = {.name = u"NFileStream", .parentTypeOf = NStreamTypeOf,
             .instanceSize = sizeof(NFileStreamFields), .dispose = nbase::DisposeStream},
    .operations = {.close = FileClose, .release = FileRelease, .flush = FileFlush,
                   .getLength = FileGetLength, .setLength = FileSetLength,
                   .getPosition = FileGetPosition, .setPosition = FileSetPosition,
                   .seek = FileSeek, .readByte = FileReadByte, .read = FileRead,
                   .writeByte = FileWriteByte, .write = FileWrite},
};

struct FileMode {
  DWORD access;
  DWORD disposition;
  nbase::StreamAbilities abilities;
};

// Indexed by the mode number, so the row order matters. Reading needs an existing file; writing
// creates the file or empties one that exists.
constexpr FileMode kModes[] = {
    {GENERIC_READ, OPEN_EXISTING, {.canRead = true, .canWrite = false, .canSeek = true}},
    {GENERIC_WRITE, CREATE_ALWAYS, {.canRead = false, .canWrite = true, .canSeek = true}},
};

// The argument checks of every creation, in this order.
template <typename Char>
NResult CheckCreation(const Char* fileName, NInt mode, HNStream* phStream) {
  N_CHECK_NOT_NULL(fileName);
  N_CHECK_NOT_NULL(phStream);
  *phStream = nullptr;
  // The limit follows the table: with two rows, modes 0 and 1 pass, while -1 and 2 are refused.
  // The caller's stream is already NULL by then, and stays so if a later step fails.
  if (mode < 0 || mode >= static_cast<NInt>(std::size(kModes))) {
    return nbase::Fail(N_E_ARGUMENT, u"mode is invalid", u"mode");
  }
  return N_OK;
}

// Opens a file by its UTF-8 name; displayName is the name that a failure
// record carries.
NResult OpenFileStream(const NAChar* name, const NWChar* displayName, NInt mode,
                       HNStream* phStream) {
  // The index is not checked here; callers must have run CheckCreation first.
  const FileMode& fileMode = kModes[mode];
  // While the stream is open, others may open the file for reading but not for writing.
  HANDLE handle = CreateFileA(name, fileMode.access, FILE_SHARE_READ, nullptr,
                              fileMode.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return nbase::FailWin32(GetLastError(), "CreateFileA", displayName);
  }
  HNStream stream = nullptr;
  const NResult result = nbase::CreateStream(kFileStreamType, fileMode.abilities, &stream);
  if (NFailed(result)) {
    // No stream holds the handle yet, so it would leak if it were not closed here.
    CloseHandle(handle);
    return nbase::PassUp(result);
  }
  // From here on the stream owns the handle, and FileClose closes it.
  FileOf(stream)->handle = handle;
  FileOf(stream)->ownsHandle = NTrue;
  *phStream = stream;
  return N_OK;
}

// A new UTF-8 copy of wide text, freed with NFree.
NResult NewUtf8(const NWChar* text, NAChar** ppUtf8) {
  // Converts twice: without a destination the call only gives the length in bytes, or a negative
  // error code. One wide "é" gives 2, so 3 bytes are allocated, the last for the terminator.
  const NInt length = NStrW2UDst(text, nullptr);
  if (NFailed(length)) return nbase::PassUp(length);
  void* block = nullptr;
  N_CHECK(NAlloc(static_cast<NSizeType>(length) + 1, &block));
  const NInt converted = NStrW2UDst(text, static_cast<NAChar*>(block));
  if (NFailed(converted)) {
    // The caller gets no pointer on failure, so the block has to be freed here.
    NFree(block);
    return nbase::PassUp(converted);
  }
  *ppUtf8 = static_cast<NAChar*>(block);
  return N_OK;
}

}  // namespace

HNType NFileStreamTypeOf(void) { return &kFileStreamType.type; }

// The file is opened by the caller's own narrow name; the wide copy serves only the failure
// record. It is made before the file is touched, so a failed conversion neither creates nor
// empties a file.
NResult NFileStreamCreateWithModeA(const NAChar* fileName, NInt mode, HNStream* phStream) {
  N_CHECK(CheckCreation(fileName, mode, phStream));
  NWChar* displayName = nullptr;
  N_CHECK(NStrU2W(fileName, &displayName));
  const NResult result = OpenFileStream(fileName, displayName, mode, phStream);
  NFree(displayName);
  return result;
}

// The reverse of the narrow form: the UTF-8 copy opens the file, and the caller's wide name goes
// into the failure record.
NResult NFileStreamCreateWithModeW(const NWChar* fileName, NInt mode, HNStream* phStream) {
  N_CHECK(CheckCreation(fileName, mode, phStream));
  NAChar* utf8Name = nullptr;
  N_CHECK(NewUtf8(fileName, &utf8Name));
  const NResult result = OpenFileStream(utf8Name, fileName, mode, phStream);
  NFree(utf8Name);
  return result;
}

NResult NFileStreamCreateForReadA(const NAChar* fileName, HNStream* phStream) {
  return NFileStreamCreateWithModeA(fileName, N_FILE_STREAM_MODE_READ, phStream);
}

NResult NFileStreamCreateForReadW(const NWChar* fileName, HNStream* phStream) {
  return NFileStreamCreateWithModeW(fileName, N_FILE_STREAM_MODE_READ, phStream);
}
