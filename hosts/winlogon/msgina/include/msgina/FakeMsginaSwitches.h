// How a test sets up the fake msgina. It reads both anew on every call.
//
// GLIMRA_FAKE_MSGINA holds switches separated by ",":
//   string-template    the logon dialog's template is passed to Winlogon as
//                      the text "1500" instead of the number;
//   refuse-initialize  WlxInitialize answers FALSE.
//
// The machine's passwords are in the UTF-8 file "passwords.txt" of the
// platform root, one "<account name>:<password>" a line, beside the
// accounts of "accounts.txt" they belong to: a logon succeeds for an
// account of the machine whose password is there and matches.
#pragma once

namespace msgina {

inline constexpr char kSwitchesVariable[] = "GLIMRA_FAKE_MSGINA";
inline constexpr char kStringTemplateSwitch[] = "string-template";
inline constexpr char kRefuseInitializeSwitch[] = "refuse-initialize";
inline constexpr char kPasswordsFile[] = "passwords.txt";

// Control identifiers of the two dialogs.
inline constexpr int kLogonDialog = 1500;
inline constexpr int kLogonUser = 1502;
inline constexpr int kLogonPassword = 1503;
inline constexpr int kLogonDomain = 1504;
inline constexpr int kUnlockDialog = 1950;
inline constexpr int kUnlockUser = 1953;
inline constexpr int kUnlockPassword = 1954;
inline constexpr int kUnlockDomain = 1956;

}  // namespace msgina
