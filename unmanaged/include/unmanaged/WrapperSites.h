// The throw sites of the Windows wrappers: the function names their THROW
// records show, and the names they report as an exception's "Function" (the
// operation's name, not always the Windows function's own). The message ids
// of the sites that throw other classes are in FrameworkTexts.h.
#pragma once

namespace zandrel::sites {

// Function names.
inline constexpr char kWinSidConstructor[] = "zandrel::WinSID::WinSID";
inline constexpr char kWinLibraryCreate[] = "zandrel::WinLibrary::Create";
inline constexpr char kWinLibraryGetProc[] = "zandrel::WinLibrary::GetProc";
inline constexpr char kWinRegistryParse[] = "zandrel::WinRegistry::Parse";
inline constexpr char kWinRegistryKeyOpenIfNot[] = "zandrel::WinRegistryKey::OpenIfNot";
inline constexpr char kWinRegistryKeyGetValueInfo[] = "zandrel::WinRegistryKey::GetValueInfo";
inline constexpr char kWinRegistryKeyGetValue[] = "zandrel::WinRegistryKey::GetValue";
inline constexpr char kWinRegistryKeyGetValueI[] = "zandrel::WinRegistryKey::GetValueI";
inline constexpr char kWinRegistryKeySetValue[] = "zandrel::WinRegistryKey::SetValue";
inline constexpr char kFileMove[] = "zandrel::File::Move";
inline constexpr char kFileDelete[] = "zandrel::File::Delete";

// Reported names.
inline constexpr char kLoadLibrary[] = "LoadLibrary";
inline constexpr char kGetProcAddress[] = "GetProcAddress";
inline constexpr char kRegCreateKeyEx[] = "RegCreateKeyEx";
// Also the name of a failed value query.
inline constexpr char kRegOpenKeyEx[] = "RegOpenKeyEx";
inline constexpr char kRegDeleteValue[] = "RegDeleteValue";
inline constexpr char kRegSetValueEx[] = "RegSetValueEx";
inline constexpr char kMoveFileEx[] = "MoveFileEx";
inline constexpr char kDeleteFile[] = "DeleteFile";

}  // namespace zandrel::sites
