// The names the launcher uses to reach the credential-provider module and
// the user's start-up flag, and the names its log records carry.
#pragma once

namespace launcher {

// Found by the system's library search, first beside the program.
inline constexpr wchar_t kModuleFileName[] = L"GlimraCredentialProvider.dll";
inline constexpr char kManagerEntry[] = "RunModalManagerFromStartMenu";
inline constexpr char kStartUpEntry[] = "RunModalStartUp";
inline constexpr wchar_t kDisableStartUpValue[] =
    L"HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra\\DisableStartUp";

// The unit and function that the launcher's own records name.
inline constexpr char kUnitName[] = "Glimra";
inline constexpr char kInitInstanceFunction[] = "CGlimraApp::InitInstance";
inline constexpr char kGetVersionEx[] = "GetVersionEx";

}  // namespace launcher
