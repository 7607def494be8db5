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

// The CryptoAPI wrappers, the settings files and profiler, and the logger
// set-up: function names, then reported names.
inline constexpr char kWinCryptProviderCreate[] = "zandrel::WinCryptProvider::Create";
inline constexpr char kWinCryptHashCreate[] = "zandrel::WinCryptHash::Create";
inline constexpr char kWinCryptKeyCreate[] = "zandrel::WinCryptKey::Create";
inline constexpr char kEncryptorProcess[] = "zandrel::WinCryptSymmetricEncryptor::Process";
inline constexpr char kDecryptorProcess[] = "zandrel::WinCryptSymmetricDecryptor::Process";
inline constexpr char kSerializeFromFile[] = "zandrel::SerializeFromFile";
inline constexpr char kSetAppDir[] = "zandrel::Application::SetAppDir";
inline constexpr char kSetAppDataDir[] = "zandrel::Application::SetAppDataDir";
inline constexpr char kProfilerInitialize[] = "GlimraSettingsProfiler::Initialize";
inline constexpr char kProfilerActivateProfile[] = "GlimraSettingsProfiler::ActivateProfile";
inline constexpr char kLoggerInitialize[] = "zandrel::Logger::Initialize";

inline constexpr char kCryptInitialize[] = "CryptInitialize";
inline constexpr char kCryptCreateHash[] = "CryptCreateHash";
inline constexpr char kCryptHashData[] = "CryptHashData";
inline constexpr char kCryptDeriveKey[] = "CryptDeriveKey";
inline constexpr char kCryptography[] = "Cryptography";
inline constexpr char kLocalAlloc[] = "LocalAlloc";
inline constexpr char kGetModuleFileName[] = "GetModuleFileName";
inline constexpr char kSHGetFolderPathAndSubDir[] = "SHGetFolderPathAndSubDir";
inline constexpr char kSetDllDirectory[] = "SetDllDirectory";
inline constexpr char kCreateFile[] = "CreateFile";

}  // namespace zandrel::sites
