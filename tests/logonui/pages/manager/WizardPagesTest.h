// The fixture of the wizard pages' tests: the page tests' clock, screen and
// styles with a controller whose factory hands out the real pages, and the
// questions a test asks of a running page's controls.
#pragma once

#include <string>

#include "controller/ServicePictures.h"
#include "logonui/dialogs/PageTest.h"
#include "logonui/resources/RegisteredResources.h"
#include "logonui/support/CataloguePageFactory.h"
#include "logonui/support/ModalScript.h"
#include "logonui/support/PageResources.h"

namespace logonuitest {

inline constexpr Language kBothLanguages[] = {Language::kEnglish, Language::kGerman};
inline constexpr int kMainTextId = 1003;

class WizardPagesTest : public PageTest {
 protected:
  CatalogueAppController catalogue_;
};

bool ControlEnabled(HWND page, int id);
bool ControlChecked(HWND page, int id);
// Whether the page was made from the thread's resource template `number`.
bool MadeFrom(HWND page, WORD number);
// A picture of one colour, as the service hands faces to the pages.
zandrel::SharedBitmap SolidPicture(int width, int height, COLORREF colour);
// Writes the screen as "<name>_en" or "<name>_de".
void SavePageScreenshot(const std::string& name, Language language);

}  // namespace logonuitest
