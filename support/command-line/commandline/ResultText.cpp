#include "commandline/ResultText.h"

#include <string>

#include "NErrors.h"
#include "NMemory.h"
#include "NStrings.h"

namespace commandline {

std::string ResultText(NResult result) {
  // A record of an older failure may still stand when the call left none.
  const HNError error = NErrorGetLast();
  const NWChar* message = error != nullptr && error->code == result && error->message != nullptr
                              ? error->message
                              : NErrorGetDefaultMessage(result);
  // The record is the thread's only until its next library call, and the
  // conversion is one: the message is copied out first.
  const std::u16string copy(message);
  NAChar* text = nullptr;
  std::string readable = NSucceeded(NStrW2A(copy.c_str(), &text)) && text != nullptr ? text : "";
  NFree(text);
  return readable + " (" + std::to_string(result) + ")";
}

}  // namespace commandline
