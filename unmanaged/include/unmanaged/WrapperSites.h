// The throw sites of the Windows wrappers: the function names their THROW
// records show, and the names they report as an exception's "Function" (the
// operation's name, not always the Windows function's own). The message ids
// of the sites that throw other classes are in FrameworkTexts.h.
#pragma once

namespace zandrel::sites {

// Function names.
inline constexpr char kWinSidConstructor[] = "zandrel::WinSID::WinSID";
inline constexpr char kWinLibraryCreate[] = "zandrel::WinLibrary::Create";

// Reported names.
inline constexpr char kLoadLibrary[] = "LoadLibrary";

}  // namespace zandrel::sites
