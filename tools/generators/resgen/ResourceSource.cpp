/*
 * Tells which control classes show a text and finds a dialog's control by its id.
 */
#include "resgen/ResourceSource.h"

namespace resgen {

bool ClassShowsText(const std::string& className) {
  return className == "Button" || className == "Static";
}

const ControlLayout* DialogLayout::FindControl(int id) const {
  // With a repeated id, the first control in the list wins.
  for (const ControlLayout& control : controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

}  // namespace resgen
