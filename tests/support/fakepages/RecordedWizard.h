// A controller whose manager wizard is recorded instead of run: the start
// types it was entered with, and what a test does inside it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace fakepages {

template <typename Controller>
class RecordedWizard : public Controller {
 public:
  using Controller::Controller;

  std::vector<std::int32_t> wizardStarts;
  std::function<void(std::int32_t)> wizard;

 protected:
  void ManagerWizardLoop(std::int32_t startType) override {
    wizardStarts.push_back(startType);
    if (wizard) wizard(startType);
  }
};

}  // namespace fakepages
