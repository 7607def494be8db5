// Streams over files, through the platform's Win32 file functions. A failed
// system call is reported under the name of the function that failed.
#include "NFileStream.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <string_view>

#include "NMemory.h"
#include "nbase/NObjectHelpers.h"
#include "NStrings.h"
#include "errors/CoreTexts.h"
#include "errors/Win32Record.h"
#include "streams/StreamType.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinFileSystem.h"
#include "platform/WinText.h"

namespace {

// Bytes read ahead of the caller by a readable stream, so that the small
// reads of a decoder cost one system call per this many bytes.
constexpr NSizeType kReadAheadCapacity = 64 * 1024;

struct NFileStreamFields {
  NStreamFields stream;
  HANDLE handle;
  // Non-zero when closing the stream closes the handle.
  NBool ownsHandle;
  // The handle's file pointer as the stream last moved it; unknown after a
  // failed transfer, when it is asked for again.
  NLong filePointer;
  NBool filePointerKnown;
  // The bytes just before the file pointer, read ahead; the caller has been
  // given the first readAheadTaken of them. NULL for a stream that cannot
  // read.
  NByte* readAhead;
  NSizeType readAheadLength;
  NSizeType readAheadTaken;
};

NFileStreamFields& FileOf(HNStream hStream) {
  return *reinterpret_cast<NFileStreamFields*>(hStream);
}

HANDLE HandleOf(HNStream hStream) { return FileOf(hStream).handle; }

NSizeType Unread(const NFileStreamFields& file) {
  return file.readAheadLength - file.readAheadTaken;
}

void ClearReadAhead(NFileStreamFields& file) {
  file.readAheadLength = 0;
  file.readAheadTaken = 0;
}

NResult FailSystemCall(const NAChar* functionName) {
  return nbase::FailWin32(GetLastError(), functionName);
}

// Moves the file pointer and keeps its new place. SetFilePointer reports a
// failure as a low part of 0xFFFFFFFF with an error as the last error; the
// pointer has not moved then.
NResult MoveFilePointer(HNStream hStream, NLong distance, DWORD method) {
  LONG high = static_cast<LONG>(distance >> 32);
  const DWORD low = SetFilePointer(HandleOf(hStream), static_cast<LONG>(distance), &high, method);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
    return FailSystemCall("SetFilePointer");
  }
  NFileStreamFields& file = FileOf(hStream);
  file.filePointer = NLong{high} * 0x100000000LL + low;
  file.filePointerKnown = NTrue;
  return N_OK;
}

NResult KnowFilePointer(HNStream hStream) {
  if (FileOf(hStream).filePointerKnown) return N_OK;
  return MoveFilePointer(hStream, 0, FILE_CURRENT);
}

// The position the caller has reached: the file pointer less what was read
// ahead and not taken yet.
NResult CallerPosition(HNStream hStream, NLong* pPosition) {
  N_CHECK(KnowFilePointer(hStream));
  const NFileStreamFields& file = FileOf(hStream);
  *pPosition = file.filePointer - Unread(file);
  return N_OK;
}

// Forgets the bytes read ahead, moving the file pointer back to the caller's
// position, so that the next call acts on the file as if nothing had been
// read ahead.
NResult DropReadAhead(HNStream hStream) {
  NFileStreamFields& file = FileOf(hStream);
  if (Unread(file) != 0) {
    NLong position = 0;
    N_CHECK(CallerPosition(hStream, &position));
    N_CHECK(MoveFilePointer(hStream, position, FILE_BEGIN));
  }
  ClearReadAhead(file);
  return N_OK;
}

// Moves to a position within the bytes read ahead without a system call;
// false when the target lies outside them.
bool MoveWithinReadAhead(NFileStreamFields& file, NLong distance, DWORD method) {
  if (file.readAheadLength == 0 || !file.filePointerKnown || method == FILE_END) return false;
  const NLong start = file.filePointer - file.readAheadLength;
  NLong target = distance;
  if (method == FILE_CURRENT &&
      __builtin_add_overflow(file.filePointer - Unread(file), distance, &target)) {
    return false;
  }
  if (target < start || target > file.filePointer) return false;
  file.readAheadTaken = static_cast<NSizeType>(target - start);
  return true;
}

NResult MoveCallerPosition(HNStream hStream, NLong distance, DWORD method) {
  if (MoveWithinReadAhead(FileOf(hStream), distance, method)) return N_OK;
  N_CHECK(DropReadAhead(hStream));
  return MoveFilePointer(hStream, distance, method);
}

// One ReadFile at the file pointer.
NResult ReadFromFile(HNStream hStream, void* pBuffer, NSizeType count, NSizeType* pCountRead) {
  NFileStreamFields& file = FileOf(hStream);
  DWORD countRead = 0;
  if (!ReadFile(file.handle, pBuffer, count, &countRead, nullptr)) {
    file.filePointerKnown = NFalse;
    return FailSystemCall("ReadFile");
  }
  file.filePointer += countRead;
  *pCountRead = countRead;
  return N_OK;
}

// Hands out up to count unread bytes and returns how many.
NSizeType TakeReadAhead(NFileStreamFields& file, NByte* pBuffer, NSizeType count) {
  const NSizeType taken = std::min(count, Unread(file));
  if (taken == 0) return 0;
  std::memcpy(pBuffer, file.readAhead + file.readAheadTaken, taken);
  file.readAheadTaken += taken;
  return taken;
}

NResult WriteToFile(HNStream hStream, const void* pBuffer, NSizeType count, DWORD* pWritten) {
  N_CHECK(DropReadAhead(hStream));
  NFileStreamFields& file = FileOf(hStream);
  if (!WriteFile(file.handle, pBuffer, count, pWritten, nullptr)) {
    file.filePointerKnown = NFalse;
    return FailSystemCall("WriteFile");
  }
  file.filePointer += *pWritten;
  return N_OK;
}

void FileClose(HNStream hStream) {
  NFileStreamFields& file = FileOf(hStream);
  if (file.ownsHandle) CloseHandle(file.handle);
  file.handle = nullptr;
  NFree(file.readAhead);
  file.readAhead = nullptr;
  ClearReadAhead(file);
  file.stream.isOpen = NFalse;
}

void FileRelease(HNStream) {}

NResult FileFlush(HNStream hStream) {
  if (!FlushFileBuffers(HandleOf(hStream))) return FailSystemCall("FlushFileBuffers");
  return N_OK;
}

NResult FileGetLength(HNStream hStream, NLong* pValue) {
  DWORD high = 0;
  const DWORD low = GetFileSize(HandleOf(hStream), &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
    return FailSystemCall("GetFileSize");
  }
  *pValue = NLong{high} * 0x100000000LL + low;
  return N_OK;
}

NResult FileSetLength(HNStream hStream, NLong value) {
  N_CHECK(DropReadAhead(hStream));
  N_CHECK(MoveFilePointer(hStream, value, FILE_BEGIN));
  if (!SetEndOfFile(HandleOf(hStream))) return FailSystemCall("SetEndOfFile");
  return N_OK;
}

NResult FileGetPosition(HNStream hStream, NLong* pValue) { return CallerPosition(hStream, pValue); }

NResult FileSetPosition(HNStream hStream, NLong value) {
  return MoveCallerPosition(hStream, value, FILE_BEGIN);
}

NResult FileSeek(HNStream hStream, NLong offset, NInt origin) {
  const DWORD method = origin == N_SEEK_ORIGIN_BEGIN ? FILE_BEGIN
                       : origin == N_SEEK_ORIGIN_END ? FILE_END
                                                     : FILE_CURRENT;
  return MoveCallerPosition(hStream, offset, method);
}

// Small reads are served from the bytes read ahead; a read that would fill
// the read-ahead on its own goes to the file directly.
NResult FileRead(HNStream hStream, void* pBuffer, NSizeType count, NSizeType* pCountRead) {
  NFileStreamFields& file = FileOf(hStream);
  auto* bytes = static_cast<NByte*>(pBuffer);
  NSizeType done = TakeReadAhead(file, bytes, count);
  const NSizeType rest = count - done;
  if (rest == 0) {
    *pCountRead = done;
    return N_OK;
  }
  // All bytes read ahead are taken; after the next read they are no longer
  // the ones just before the file pointer.
  ClearReadAhead(file);
  if (rest >= kReadAheadCapacity) {
    NSizeType countRead = 0;
    N_CHECK(ReadFromFile(hStream, bytes + done, rest, &countRead));
    done += countRead;
  } else {
    N_CHECK(ReadFromFile(hStream, file.readAhead, kReadAheadCapacity, &file.readAheadLength));
    done += TakeReadAhead(file, bytes + done, rest);
  }
  *pCountRead = done;
  return N_OK;
}

NResult FileReadByte(HNStream hStream, NInt* pValue) {
  NByte byte = 0;
  NSizeType countRead = 0;
  N_CHECK(FileRead(hStream, &byte, 1, &countRead));
  *pValue = countRead == 1 ? NInt{byte} : -1;
  return N_OK;
}

NResult FileWrite(HNStream hStream, const void* pBuffer, NSizeType count) {
  DWORD written = 0;
  N_CHECK(WriteToFile(hStream, pBuffer, count, &written));
  if (written != count) return nbase::Fail(N_E_IO, nbase::texts::kNotAllBytesWritten);
  return N_OK;
}

NResult FileWriteByte(HNStream hStream, NByte value) {
  DWORD written = 0;
  N_CHECK(WriteToFile(hStream, &value, 1, &written));
  if (written != 1) return nbase::Fail(N_E_IO, nbase::texts::kByteNotWritten);
  return N_OK;
}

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
  if (mode < 0 || mode >= static_cast<NInt>(std::size(kModes))) {
    return nbase::Fail(N_E_ARGUMENT, nbase::texts::kModeInvalid, u"mode");
  }
  return N_OK;
}

bool NamesFolder(const NAChar* name) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, name, -1, static_cast<LPWSTR>(nullptr), 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.data(), length);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// "File not found: <path>", or "Directory not found: <the path's folder>":
// callers print the text, and the record names no folder otherwise. Empty
// for other codes, whose default text says enough, and when memory runs out.
std::u16string MissingPathText(NResult code, std::u16string_view path) noexcept {
  try {
    if (code == N_E_FILE_NOT_FOUND) return std::u16string(nbase::texts::kFileNotFoundAt) += path;
    if (code == N_E_DIRECTORY_NOT_FOUND) {
      const std::size_t separator = path.find_last_of(u"/\\");
      return std::u16string(nbase::texts::kDirectoryNotFoundAt) += path.substr(0, separator);
    }
  } catch (const std::bad_alloc&) {
  }
  return {};
}

// The record of a file that CreateFileA could not open.
NResult FailToOpen(DWORD error, const NWChar* displayName) {
  const NWChar* recordedName = nullptr;
  const NResult code = NErrorWin32ToNResultW(error, displayName, &recordedName);
  const std::u16string text = MissingPathText(code, displayName);
  nbase::SetWin32Record(code, error, text.empty() ? nullptr : text.c_str(), recordedName,
                        "CreateFileA");
  return code;
}

// Opens a file by its UTF-8 name; displayName is the name that a failure
// record carries.
NResult OpenFileStream(const NAChar* name, const NWChar* displayName, NInt mode,
                       HNStream* phStream) {
  const FileMode& fileMode = kModes[mode];
  HANDLE handle = CreateFileA(name, fileMode.access, FILE_SHARE_READ, nullptr,
                              fileMode.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Win32 refuses a folder opened as a file as access denied, which the
    // result codes read as a security error: the name is simply no file.
    if (error == ERROR_ACCESS_DENIED && NamesFolder(name)) {
      return nbase::Fail(N_E_ARGUMENT, nbase::texts::kNameIsFolder, displayName);
    }
    return FailToOpen(error, displayName);
  }
  void* readAhead = nullptr;
  NResult result = fileMode.abilities.canRead ? NAlloc(kReadAheadCapacity, &readAhead) : N_OK;
  HNStream stream = nullptr;
  if (NSucceeded(result)) {
    result = nbase::CreateStream(kFileStreamType, fileMode.abilities, &stream);
  }
  if (NFailed(result)) {
    NFree(readAhead);
    CloseHandle(handle);
    return nbase::PassUp(result);
  }
  NFileStreamFields& file = FileOf(stream);
  file.handle = handle;
  file.ownsHandle = NTrue;
  // A file is opened with its pointer at the start.
  file.filePointer = 0;
  file.filePointerKnown = NTrue;
  file.readAhead = static_cast<NByte*>(readAhead);
  *phStream = stream;
  return N_OK;
}

// A new UTF-8 copy of wide text, freed with NFree.
NResult NewUtf8(const NWChar* text, NAChar** ppUtf8) {
  const NInt length = NStrW2UDst(text, nullptr);
  if (NFailed(length)) return nbase::PassUp(length);
  void* block = nullptr;
  N_CHECK(NAlloc(static_cast<NSizeType>(length) + 1, &block));
  const NInt converted = NStrW2UDst(text, static_cast<NAChar*>(block));
  if (NFailed(converted)) {
    NFree(block);
    return nbase::PassUp(converted);
  }
  *ppUtf8 = static_cast<NAChar*>(block);
  return N_OK;
}

}  // namespace

HNType NFileStreamTypeOf(void) { return &kFileStreamType.type; }

NResult NFileStreamCreateWithModeA(const NAChar* fileName, NInt mode, HNStream* phStream) {
  N_CHECK(CheckCreation(fileName, mode, phStream));
  NWChar* displayName = nullptr;
  N_CHECK(NStrU2W(fileName, &displayName));
  const NResult result = OpenFileStream(fileName, displayName, mode, phStream);
  NFree(displayName);
  return result;
}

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
