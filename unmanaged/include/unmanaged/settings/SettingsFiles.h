// Reading and writing the encrypted settings files. A file and its safety
// copy, named by the file's path followed by "_bak", live side by side: the
// copy holds the previous content while a write replaces the file, and a
// reader turns to it only when the file is missing or does not decrypt and
// parse. Both functions add their own entry to the thread's throw-site trace
// on the way out.
#pragma once

#include <string>
#include <string_view>

#include "unmanaged/crypto/MemCryptor.h"
#include "unmanaged/settings/SettingsMap.h"

namespace zandrel {

// Replaces the settings with those of the file, decrypted by the decryptor
// (none: the file holds the plain text). A missing or empty file leaves the
// settings as they are. A file that does not decrypt or parse throws
// DataUnconsistentException "Exception::CryptDataUnconsistent", after the
// EXCEPTION CATCHED record of the failure; a file that cannot be opened or
// read throws std::ios_base::failure. The settings may be partly filled when
// it throws. The decryptor's result is cleared afterwards.
void SerializeFromFile(const std::wstring& path, MemCryptor* decryptor, SettingsMap& settings,
                       std::string_view tag);

// Writes the settings, encrypted by the encryptor (none: in plain text).
// The new content is written beside the file first and then moved in, so
// that a write that fails leaves the file, or its safety copy, readable as
// it was. A file that cannot be written throws std::ios_base::failure.
void SerializeToFile(const SettingsMap& settings, const std::wstring& path, MemCryptor* encryptor,
                     std::string_view tag);

}  // namespace zandrel
