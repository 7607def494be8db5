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

}  // namespace zandrel::texts
