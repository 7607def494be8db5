// The command lines of the double's program (ServiceDoubleProgram.cpp lists
// them). Each runs one command: it prints what the command prints and
// returns, or throws std::exception for a command it cannot carry out, the
// double left as it was; false for a command that is not its own.
#pragma once

#include <filesystem>
#include <string>

#include "program/CommandWords.h"
#include "servicedouble/FaceRecognition.h"
#include "servicedouble/LogonServiceDouble.h"

namespace servicedouble {

// The program's texts are ASCII words, so widening and narrowing copy each
// character.
std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);

// The commands of the scripted mode, which the face mode serves too.
bool ScriptedCommand(const std::string& command, CommandWords& words,
                     LogonServiceDouble& service);

// The commands of the face mode; photos are named relative to `faces` (or
// absolute), and `recognition` is null outside the face mode.
bool FaceCommand(const std::string& command, CommandWords& words,
                 const std::filesystem::path& faces, LogonServiceDouble& service,
                 FaceRecognition* recognition);

}  // namespace servicedouble
