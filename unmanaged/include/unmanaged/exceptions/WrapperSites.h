// The throw sites of the Windows wrappers: the function names their THROW
// records show, and the names they report as an exception's "Function" (the
// operation's name, not always the Windows function's own). The message ids
// of the sites that throw other classes are in FrameworkTexts.h.
#pragma once

namespace zandrel::sites {

// Function names.
inline constexpr char kWinSidConstructor[] = "zandrel::WinSID::WinSID";
// These are inline arrays with static storage, so every translation unit shares one object per
// name, and a pointer kept in an exception or trace entry stays valid while the stack unwinds.
inline constexpr char kWinLibraryCreate[] = "zandrel::WinLibrary::Create";
inline constexpr char kWinLibraryGetProc[] = "zandrel::WinLibrary::GetProc";
// Parse is a free function in the namespace WinRegistry, though the text has the shape of a class
// member. Its ObjectNotFoundException names the whole key path, not a Windows operation.
inline constexpr char kWinRegistryParse[] = "zandrel::WinRegistry::Parse";
inline constexpr char kWinRegistryKeyOpenIfNot[] = "zandrel::WinRegistryKey::OpenIfNot";
// GetValueInfo and GetValue share QueryValue, which receives the function name as an argument.
// This text and the next tell a failed size query from a failed read of the bytes.
inline constexpr char kWinRegistryKeyGetValueInfo[] = "zandrel::WinRegistryKey::GetValueInfo";
inline constexpr char kWinRegistryKeyGetValue[] = "zandrel::WinRegistryKey::GetValue";
// The boolean read has a name of its own, so its wrong-format errors can be told from those of the
// text overload of GetValue.
inline constexpr char kWinRegistryKeyGetValueI[] = "zandrel::WinRegistryKey::GetValueI";
inline constexpr char kWinRegistryKeySetValue[] = "zandrel::WinRegistryKey::SetValue";
inline constexpr char kFileMove[] = "zandrel::File::Move";
inline constexpr char kFileDelete[] = "zandrel::File::Delete";

// Function names of the kernel object, SID, token and descriptor wrappers.
inline constexpr char kWinKernelObjectCreate[] = "zandrel::WinKernelObject::Create";
inline constexpr char kWinSharedMemoryMapConstructor[] =
    "zandrel::WinSharedMemoryMap::WinSharedMemoryMap";
inline constexpr char kWinEventSet[] = "zandrel::WinEvent::Set";
inline constexpr char kWinEventReset[] = "zandrel::WinEvent::Reset";
inline constexpr char kWinEventWait[] = "zandrel::WinEvent::Wait";
// Unlock has no entry beside this one because a release that fails is ignored and never throws.
inline constexpr char kWinMutexLock[] = "zandrel::WinMutex::Lock";
inline constexpr char kWinMultySyncWaitForAny[] = "zandrel::WinMultySync::WaitForAny";
inline constexpr char kWinSidStrSid[] = "zandrel::WinSID::StrSid";
inline constexpr char kWinSidGetLoggedOnUser[] = "zandrel::WinSID::GetLoggedOnUser";
inline constexpr char kWinSidGetLoggedOnSession[] = "zandrel::WinSID::GetLoggedOnSession";
// TOKEN_USER is a typedef of struct _TOKEN_USER, and the text spells out the struct tag. As a
// plain literal it doesn't follow the type, so another instantiation of the template needs its own
// constant, as TOKEN_GROUPS has below.
inline constexpr char kWinTokenUserConstructor[] =
    "zandrel::WinTokenInformation<struct _TOKEN_USER>::WinTokenInformation";
inline constexpr char kWinTokenGroupsConstructor[] =
    "zandrel::WinTokenInformation<struct _TOKEN_GROUPS>::WinTokenInformation";
inline constexpr char kWinSecurityDescriptorCreateFromSddl[] =
    "zandrel::WinSecurityDescriptor::CreateFromSDDLString";
inline constexpr char kWinSecurityAttributesConstructor[] =
    "zandrel::WinSecurityAttributes::WinSecurityAttributes";

// Reported names.
inline constexpr char kLoadLibrary[] = "LoadLibrary";
inline constexpr char kGetProcAddress[] = "GetProcAddress";
// OpenIfNot creates the key when the access holds all of KEY_WRITE and otherwise just opens it, so
// this name and the next separate the two cases.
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
// A free function, hence no class in the name. Application::ReadSettingsFile runs it on a map of
// its own, so a throw from here leaves the caller's settings unchanged.
inline constexpr char kSerializeFromFile[] = "zandrel::SerializeFromFile";
inline constexpr char kSetAppDir[] = "zandrel::Application::SetAppDir";
inline constexpr char kSetAppDataDir[] = "zandrel::Application::SetAppDataDir";
// The two profiler names carry no "zandrel::" prefix, unlike the other function names here; a
// search of the log by that prefix misses them.
inline constexpr char kProfilerInitialize[] = "GlimraSettingsProfiler::Initialize";
inline constexpr char kProfilerActivateProfile[] = "GlimraSettingsProfiler::ActivateProfile";
// Failures under this name stay inside Initialize, which records them and falls back to
// "zandrel.log".
inline constexpr char kLoggerInitialize[] = "zandrel::Logger::Initialize";

// CryptoAPI has no function of this name; it labels an operation, so don't look it up as a Windows
// call.
inline constexpr char kCryptInitialize[] = "CryptInitialize";
inline constexpr char kCryptCreateHash[] = "CryptCreateHash";
inline constexpr char kCryptHashData[] = "CryptHashData";
inline constexpr char kCryptDeriveKey[] = "CryptDeriveKey";
inline constexpr char kCryptography[] = "Cryptography";
inline constexpr char kLocalAlloc[] = "LocalAlloc";
// Also reported when the module's file name is too long for the buffer, not just when the call
// itself fails.
inline constexpr char kGetModuleFileName[] = "GetModuleFileName";
// The sub-folder company\product has to exist already, so a missing folder is reported under this
// name too.
inline constexpr char kSHGetFolderPathAndSubDir[] = "SHGetFolderPathAndSubDir";
inline constexpr char kSetDllDirectory[] = "SetDllDirectory";
inline constexpr char kCreateFile[] = "CreateFile";

// Reported names of the kernel object, SID, token and descriptor wrappers.
inline constexpr char kCreateSynchronizationObject[] = "CreateSynchronizationObject";
// WinKernelObject::Create reports this name or the one above after its third attempt, whatever the
// kind of object. Shared memory therefore also shows up as a "synchronization object".
inline constexpr char kOpenSynchronizationObject[] = "OpenSynchronizationObject";
inline constexpr char kMapViewOfFile[] = "MapViewOfFile";
inline constexpr char kSetEvent[] = "SetEvent";
inline constexpr char kResetEvent[] = "ResetEvent";
// A time-out is no failure for WinEvent::Wait, which returns false, and WinMutex::Lock takes an
// abandoned mutex as locked.
inline constexpr char kWaitForSingleObject[] = "WaitForSingleObject";
// Unlike WinMutex::Lock, WaitForAny throws under this name for an abandoned mutex as well as for a
// failed wait.
inline constexpr char kWaitForMultipleObjects[] = "WaitForMultipleObjects";
inline constexpr char kCopySid[] = "CopySid";
inline constexpr char kConvertStringSidToSid[] = "ConvertStringSidToSid";
inline constexpr char kConvertSidToStringSid[] = "ConvertSidToStringSid";
inline constexpr char kOpenProcessToken[] = "OpenProcessToken";
inline constexpr char kGetTokenInformation[] = "GetTokenInformation";
// Reported when an SDDL text does not convert, although the Windows function of this name takes no
// SDDL.
inline constexpr char kInitializeSecurityDescriptor[] = "InitializeSecurityDescriptor";

// The account, WMI and COM wrappers: function names, then reported names.
inline constexpr char kWinAccountLookupName[] = "zandrel::WinAccount::LookupName";
inline constexpr char kWinAccountLookupSid[] = "zandrel::WinAccount::LookupSid";
inline constexpr char kWinAccountGetMembershipGroups[] = "zandrel::WinAccount::GetMembershipGroups";
inline constexpr char kExecWMIQueryOnLocalSystem[] = "zandrel::ExecWMIQueryOnLocalSystem";
inline constexpr char kWinCOMInitializerInitialize[] = "zandrel::WinCOMInitializer::Initialize";

inline constexpr char kLookupAccountName[] = "LookupAccountName";
inline constexpr char kLookupAccountSid[] = "LookupAccountSid";
// This function returns its status directly instead of setting the thread's last error, so the
// code has to come from the return value.
inline constexpr char kNetUserGetLocalGroups[] = "NetUserGetLocalGroups";
inline constexpr char kCreateWbemLocator[] =
    "CoCreateInstance(CLSID_WbemAdministrativeLocator, ..)";
// The escapes yield "root\cimv2" in quotes within the reported text. The name describes a call
// with its arguments, so it can't be matched as a bare function name.
inline constexpr char kConnectServer[] =
    "CLSID_WbemAdministrativeLocator::ConnectServer(\"root\\cimv2\", ..)";
inline constexpr char kExecQuery[] =
    "CLSID_WbemAdministrativeLocator::[\"root\\cimv2\"]::ExecQuery(..)";
inline constexpr char kCoInitializeEx[] = "CoInitializeEx";
inline constexpr char kCoInitializeSecurity[] = "CoInitializeSecurity";

}  // namespace zandrel::sites
