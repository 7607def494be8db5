// The tags of the logon service's protocol: plain ASCII, compared byte for
// byte.
#pragma once

namespace zandrel::texts {

// Interface words.
inline constexpr char kWinLogonEngine[] = "WinLogonEngine";
inline constexpr char kFaceCaptCtrl[] = "FaceCaptCtrl";

// Tag prefixes: "ClientCall_" + interface word + "_" + operation, answered by
// "ServerAnswer_" + the same, or by "ServerException_" + class name.
inline constexpr char kRequestTagPrefix[] = "ClientCall_";
inline constexpr char kAnswerTagPrefix[] = "ServerAnswer_";
inline constexpr char kServerExceptionTagPrefix[] = "ServerException_";
inline constexpr char kTagSeparator[] = "_";

// The class name the service sends for a standard exception.
inline constexpr char kStdExceptionClass[] = "exception";

// The named objects that the service creates, in the global namespace.
inline constexpr wchar_t kServerInfoMemory[] = L"zandrelIPCGlimra_ServerInfoMem";
inline constexpr wchar_t kClientInfoMemory[] = L"zandrelIPCGlimra_ClientInfoMem";
inline constexpr wchar_t kClientInfoMutex[] = L"zandrelIPCGlimra_ClientInfoMutex";
inline constexpr wchar_t kClientInfoChangedEvent[] = L"zandrelIPCGlimra_ClientInfoChangedEvent";
inline constexpr wchar_t kClientRequestProcessedEvent[] =
    L"zandrelIPCGlimra_ClientReqProcessedEvent";

// The function names of the transport's throw records.
inline constexpr char kPrepareCommFunction[] = "zandrel::IPCLogonClient::PrepareComm";
inline constexpr char kClientFunctionPrefix[] = "zandrel::IPCLogonClient::";

}  // namespace zandrel::texts
