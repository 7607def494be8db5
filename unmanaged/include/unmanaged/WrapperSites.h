// The throw sites of the Windows wrappers: the function names their THROW
// records show, and the names they report as an exception's "Function" (the
// operation's name, not always the Windows function's own). The message ids
// of the sites that throw other classes are in FrameworkTexts.h.
#pragma once

namespace zandrel::sites {

// Function names.
inline constexpr char kWinSidConstructor[] = "zandrel::WinSID::WinSID";
inline constexpr char kWinLibraryCreate[] = "zandrel::WinLibrary::Create";

// Function names of the kernel object, SID, token and descriptor wrappers.
inline constexpr char kWinKernelObjectCreate[] = "zandrel::WinKernelObject::Create";
inline constexpr char kWinSharedMemoryMapConstructor[] =
    "zandrel::WinSharedMemoryMap::WinSharedMemoryMap";
inline constexpr char kWinEventSet[] = "zandrel::WinEvent::Set";
inline constexpr char kWinEventReset[] = "zandrel::WinEvent::Reset";
inline constexpr char kWinEventWait[] = "zandrel::WinEvent::Wait";
inline constexpr char kWinMutexLock[] = "zandrel::WinMutex::Lock";
inline constexpr char kWinMultySyncWaitForAny[] = "zandrel::WinMultySync::WaitForAny";
inline constexpr char kWinSidStrSid[] = "zandrel::WinSID::StrSid";
inline constexpr char kWinSidGetLoggedOnUser[] = "zandrel::WinSID::GetLoggedOnUser";
inline constexpr char kWinSidGetLoggedOnSession[] = "zandrel::WinSID::GetLoggedOnSession";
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

// Reported names of the kernel object, SID, token and descriptor wrappers.
inline constexpr char kCreateSynchronizationObject[] = "CreateSynchronizationObject";
inline constexpr char kOpenSynchronizationObject[] = "OpenSynchronizationObject";
inline constexpr char kMapViewOfFile[] = "MapViewOfFile";
inline constexpr char kSetEvent[] = "SetEvent";
inline constexpr char kResetEvent[] = "ResetEvent";
inline constexpr char kWaitForSingleObject[] = "WaitForSingleObject";
inline constexpr char kWaitForMultipleObjects[] = "WaitForMultipleObjects";
inline constexpr char kCopySid[] = "CopySid";
inline constexpr char kConvertStringSidToSid[] = "ConvertStringSidToSid";
inline constexpr char kConvertSidToStringSid[] = "ConvertSidToStringSid";
inline constexpr char kOpenProcessToken[] = "OpenProcessToken";
inline constexpr char kGetTokenInformation[] = "GetTokenInformation";
inline constexpr char kInitializeSecurityDescriptor[] = "InitializeSecurityDescriptor";

}  // namespace zandrel::sites
