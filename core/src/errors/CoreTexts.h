// Failure texts of the core runtime that are not built from an argument's
// name alone. The texts are part of the library's behaviour: callers and
// tests compare them verbatim.
#pragma once

#include "NDefs.h"

namespace nbase::texts {

// File streams.
inline constexpr NWChar kModeInvalid[] = u"mode is invalid";
inline constexpr NWChar kNameIsFolder[] = u"fileName names a folder, not a file";
inline constexpr NWChar kNotAllBytesWritten[] = u"Not all bytes were written to the file";
inline constexpr NWChar kByteNotWritten[] = u"Byte was not written to a file";
// Followed by the path of the file, or of the folder it should be in.
inline constexpr NWChar kFileNotFoundAt[] = u"File not found: ";
inline constexpr NWChar kDirectoryNotFoundAt[] = u"Directory not found: ";

}  // namespace nbase::texts
