/*
 * Runs the command lines that work on face recognition: showing a photo, enrolling photos, waiting
 * for a frame, and printing scores or figures. Words are read and leftovers refused before the
 * recognition is called, so a mistyped line changes nothing. Only figures also answers without a
 * recognition object.
 */
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "program/ProgramCommands.h"
#include "servicedouble/FaceModeFigures.h"

namespace servicedouble {

namespace {

// The scripted capture answers the script's picture: no camera, detector,
// extractor or matcher runs to be measured.
constexpr char kScriptedFigures[] =
    "scripted: no camera frames, detection, extraction or matching run";

}  // namespace

bool FaceCommand(const std::string& command, CommandWords& words,
                 const std::filesystem::path& faces, LogonServiceDouble& service,
                 FaceRecognition* recognition) {
  if (command == "figures") {
    words.End();
    if (recognition == nullptr) {
      std::cout << kScriptedFigures << '\n';
    } else {
      WriteFigures(std::cout, recognition->TakeFigures());
      std::cout << '\n';
    }
    return true;
  }
  // Foreign names are turned away before the null check, so that they return false for another
  // handler instead of throwing about the face mode.
  if (command != "present" && command != "enrol" && command != "scores" && command != "await") {
    return false;
  }
  if (recognition == nullptr) throw std::invalid_argument(command + " needs the face mode");
  if (command == "present") {
    const std::string photo = words.Next<std::string>();
    words.End();
    recognition->Present((faces / photo).string());
  } else if (command == "enrol") {
    const std::int32_t id = words.Next<std::int32_t>();
    const std::string sid = words.Next<std::string>();
    std::vector<std::string> photos = words.Rest<std::string>();
    if (photos.empty()) throw std::invalid_argument("bad arguments");
    // Joining with an absolute path yields that path alone, which is how absolute names work.
    for (std::string& photo : photos) photo = (faces / photo).string();
    // Enrolment comes first: if it throws, the store gains no profile for the id. The profile's
    // picture stays empty.
    recognition->Enrol(id, photos);
    service.Edit([&](Store& store, CaptureScript&) { store.profiles.push_back({id, Wide(sid), {}}); });
  } else if (command == "await") {
    const std::uint32_t frame = words.Next<std::uint32_t>();
    words.End();
    recognition->WaitForFrame(frame);
  } else {
    words.End();
    const FaceScores scores = recognition->LastScores();
    std::cout << "best " << scores.best << " threshold " << scores.threshold << '\n';
  }
  return true;
}

}  // namespace servicedouble
