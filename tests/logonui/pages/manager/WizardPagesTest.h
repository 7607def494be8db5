// The fixture of the wizard pages' tests: the page tests' clock, screen and
// styles with a controller whose factory hands out the real pages, and the
// questions a test asks of a running page's controls.
#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "controller/ServicePictures.h"
#include "fakepages/MockEngine.h"
#include "logonui/dialogs/PageTest.h"
#include "logonui/resources/RegisteredResources.h"
#include "logonui/support/CataloguePageFactory.h"
#include "logonui/support/ModalScript.h"
#include "logonui/support/PageResources.h"
#include "logonui/support/SamplePageData.h"

namespace logonuitest {

inline constexpr Language kBothLanguages[] = {Language::kEnglish, Language::kGerman};
inline constexpr int kMainTextId = 1003;

// The catalogue controller with an engine double, which the logon page
// asks whether an account has a face profile.
class EngineDoubleController : public CatalogueAppController {
 public:
  zandrel::WinLogonEngine* GetEngine() override { return &engine; }
  ::testing::NiceMock<fakepages::MockEngine> engine;
};

class WizardPagesTest : public PageTest {
 protected:
  EngineDoubleController catalogue_;
};

bool ControlEnabled(HWND page, int id);
bool ControlChecked(HWND page, int id);
// Whether the page was made from the thread's resource template `number`.
bool MadeFrom(HWND page, WORD number);
// Moves the focused list or drop-down to its next item, as the arrow key
// does, which notifies the page of the new selection.
void SelectNextItem(HWND page, int id);
// Writes the screen as "<name>_en" or "<name>_de".
void SavePageScreenshot(const std::string& name, Language language);

}  // namespace logonuitest
