/*
 * Builds two dialog templates as constant data and makes them loadable, together with the English
 * resources, as the thread's resource module while a TestPageResources lives. The constructor
 * copies the English entries, adds one entry for each template, registers the lot under kModule
 * and then switches MFC's resource handle to it. The destructor puts the old handle back before it
 * unregisters, so the thread is not left pointing at a module that has gone.
 */
#include "logonui/dialogs/TestPages.h"

#include <array>

#include <gtest/gtest.h>

#include "logonui/ResourceTables.h"
#include "platform/DialogTemplate.h"
#include "platform/mfc/ModuleState.h"

namespace logonuitest {
namespace {

using platform::DialogControl;
using platform::DialogTemplate;

constexpr DWORD kChild = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kOwnerDrawn = kChild | BS_OWNERDRAW;

constexpr std::array<DialogControl, 3> kPageControls{{
    {L"Button", kHelpButton, 10, 128, 50, 14, kChild, 0, L"Help"},
    {L"Button", IDOK, 120, 128, 50, 14, kChild | BS_DEFPUSHBUTTON, 0, L"OK"},
    {L"Button", IDCANCEL, 180, 128, 50, 14, kChild, 0, L"Cancel"},
}};
constexpr DialogTemplate kPage{WS_POPUP | WS_CLIPCHILDREN | DS_SETFONT, 0, 20, 30, 240, 150,
                               L"Test page", L"MS Shell Dlg", 8, kPageControls};

// The option ids are taken from kOptionIds in order, so that a test looping over that array meets
// the states as they are labelled here: 0 and 1 in the left column, 2 and 3 in the right.
constexpr std::array<DialogControl, 9> kWizardControls{{
    {L"Static", 1003, 6, 50, 342, 30, WS_VISIBLE | SS_LEFT, 0,
     L"Choose what to do next.\nEvery option shows one of its states."},
    {L"Button", kOptionIds[0], 12, 86, 160, 16, kChild | BS_AUTORADIOBUTTON, 0, L"Checked"},
    {L"Button", kOptionIds[1], 12, 104, 160, 16, kChild | BS_AUTORADIOBUTTON, 0, L"Unchecked"},
    {L"Button", kOptionIds[2], 180, 86, 160, 16, kChild | BS_AUTORADIOBUTTON, 0,
     L"Checked, disabled"},
    {L"Button", kOptionIds[3], 180, 104, 160, 16, kChild | BS_AUTORADIOBUTTON, 0,
     L"Unchecked, disabled"},
    {L"Button", IDOK, 292, 172, 61, 26, kOwnerDrawn, 0, L"Next"},
    {L"Button", IDCANCEL, 1, 172, 61, 26, kOwnerDrawn, 0, L"Back"},
    {L"Button", 8, 147, 172, 61, 26, kOwnerDrawn, 0, L"Quit"},
    {L"Button", kHelpButton, 220, 172, 61, 26, kOwnerDrawn, 0, L"Help"},
}};
constexpr DialogTemplate kWizard{WS_POPUP | WS_CLIPCHILDREN | DS_SETFONT, 0, 0, 0, 355, 200,
                                 L"Test wizard", L"MS Shell Dlg", 8, kWizardControls};

// A handle no loaded object stands behind: registration needs none.
const HMODULE kModule = reinterpret_cast<HMODULE>(0x5600'0000);

}  // namespace

TestPageResources::TestPageResources() : previous_(AfxGetResourceHandle()) {
  const platform::ModuleResources& english = logonui::EnglishResources();
  entries_.assign(english.resources.begin(), english.resources.end());
  entries_.push_back({kResourceTypeDialog, kTestPage, &kPage, sizeof(DialogTemplate)});
  entries_.push_back(
      {kResourceTypeDialog, kTestWizard, &kWizard, sizeof(DialogTemplate)});
  // entries_ is a member and not a local, so its storage outlasts the registration, which the
  // destructor ends before the members are destroyed.
  EXPECT_TRUE(platform::RegisterModuleResources(kModule, {english.strings, entries_}));
  AfxSetResourceHandle(kModule);
}

TestPageResources::~TestPageResources() {
  AfxSetResourceHandle(previous_);
  platform::UnregisterModuleResources(kModule);
}

HMODULE TestPageResources::Module() const { return kModule; }

}  // namespace logonuitest
