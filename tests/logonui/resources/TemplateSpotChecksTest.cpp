// Templates checked against the layouts the pages were designed with, and
// the two languages checked to share every layout.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "logonui/resources/RegisteredResources.h"

namespace logonuitest {
namespace {

// Style bits as Win32 defines them.
constexpr DWORD kVisible = 0x10000000;   // WS_VISIBLE
constexpr DWORD kDisabled = 0x08000000;  // WS_DISABLED
// The button type is a number held in the low four bits, not a set of flags, so a style is masked
// with this and then compared whole.
constexpr DWORD kButtonTypeMask = 0xF;
constexpr DWORD kOwnerDrawButton = 0xB;  // BS_OWNERDRAW
constexpr DWORD kListViewOwnerData = 0x1000;  // LVS_OWNERDATA
constexpr DWORD kListBoxNotify = 0x0001;  // LBS_NOTIFY
constexpr DWORD kListBoxNoIntegralHeight = 0x0100;  // LBS_NOINTEGRALHEIGHT
constexpr DWORD kTopmost = 0x00000008;   // WS_EX_TOPMOST
constexpr DWORD kLayered = 0x00080000;   // WS_EX_LAYERED

// The language is the test parameter, so each TEST_P body below runs once against the English
// table and once against the German one.
class TemplateSpotChecksTest : public testing::TestWithParam<Language> {
 protected:
  // Looks a control up and reports a missing template or control without stopping the test. EXPECT
  // is used because ASSERT can only return from a function without a result. A missing template
  // makes both expectations fail, so the report names the template and the control.
  const platform::DialogControl& Control(WORD dialog, int id) {
    const platform::DialogTemplate* found = resources_.Dialog(dialog);
    EXPECT_NE(found, nullptr) << "template " << dialog;
    const platform::DialogControl* control = found ? FindControl(*found, id) : nullptr;
    EXPECT_NE(control, nullptr) << "template " << dialog << " control " << id;
    // Static, so the reference handed back outlives the call; the caller's own checks then run on
    // an empty control instead of a null pointer.
    static const platform::DialogControl kNone{};
    return control ? *control : kNone;
  }

  // Registered before the test body starts and unregistered after it ends, so the references that
  // Control gives back are used while the table is in place.
  RegisteredResources resources_{GetParam()};
};

TEST_P(TemplateSpotChecksTest, TheTileHasItsSizeAndTwoHiddenDisabledOwnerDrawnButtons) {
  const platform::DialogTemplate* tile = resources_.Dialog(103);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->cx, 130);
  EXPECT_EQ(tile->cy, 120);
  // Comparing with the whole mask, 0x00080008, demands both bits; a test for nonzero would pass
  // with only one of them set.
  EXPECT_EQ(tile->exStyle & (kTopmost | kLayered), kTopmost | kLayered);
  EXPECT_EQ(tile->fontFace, L"MS Shell Dlg");
  EXPECT_EQ(tile->pointSize, 8);
  for (const int id : {1026, 1029}) {
    const platform::DialogControl& button = Control(103, id);
    EXPECT_EQ(button.style & kButtonTypeMask, kOwnerDrawButton) << id;
    EXPECT_EQ(button.style & kVisible, 0u) << id;
    EXPECT_NE(button.style & kDisabled, 0u) << id;
  }
}

TEST_P(TemplateSpotChecksTest, ControlsCarryTheirClassesAndStyles) {
  const platform::DialogControl& cameras = Control(101, 1043);
  EXPECT_EQ(cameras.className, L"ComboBox");
  // The low word holds the styles that belong to the control's class, here 0x200 + 0x10 + 0x3;
  // masking drops general window styles such as WS_VISIBLE.
  EXPECT_EQ(cameras.style & 0xFFFF, 0x213u);  // drop-down list, owner-drawn fixed, with strings
  const platform::DialogControl& faces = Control(155, 1021);
  EXPECT_EQ(faces.className, L"SysListView32");
  EXPECT_NE(faces.style & kListViewOwnerData, 0u);
  const platform::DialogControl& accounts = Control(237, 1074);
  EXPECT_EQ(accounts.className, L"ListBox");
  EXPECT_EQ(accounts.style & (kListBoxNotify | kListBoxNoIntegralHeight),
            kListBoxNotify | kListBoxNoIntegralHeight);
}

// The message pages differ only in their picture, which a static control
// names by number in the template's ordinal form (0xFFFF, number).
TEST_P(TemplateSpotChecksTest, MessagePagesShowTheirPictures) {
  // The picture number is a wchar_t because it becomes the second character of the expected text;
  // it is cast to WORD only to look the bitmap up.
  const struct {
    WORD dialog;
    wchar_t bitmap;
  } kPictures[] = {{181, 180}, {182, 179}, {183, 178}, {221, 180}, {218, 178}};
  for (const auto& expected : kPictures) {
    const platform::DialogControl& picture = Control(expected.dialog, 1048);
    // For template 181 the expected text is two characters long, 0xFFFF and then 180.
    EXPECT_EQ(picture.text, (std::wstring{L'\xFFFF', expected.bitmap})) << expected.dialog;
    EXPECT_FALSE(resources_.Bitmap(static_cast<WORD>(expected.bitmap)).empty());
  }
  const platform::DialogTemplate* error = resources_.Dialog(218);
  // The search below dereferences the template, so a missing one has to end the test here.
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(FindControl(*error, 1057), nullptr);  // no help button
  // The control has to exist and be hidden: Control reports it when it is absent, and this line
  // checks the visible bit.
  EXPECT_EQ(Control(218, 1053).style & kVisible, 0u);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TemplateSpotChecksTest,
                         testing::Values(Language::kEnglish, Language::kGerman),
                         [](const auto& info) { return NameOf(info.param); });

// Reads both tables directly, without registering them, and pairs their entries by position; both
// tables must therefore list their resources in the same order.
TEST(SharedLayoutTest, BothLanguagesHaveTheSameTemplatesApartFromTheirTexts) {
  const platform::ModuleResources& english = TableOf(Language::kEnglish);
  const platform::ModuleResources& german = TableOf(Language::kGerman);
  ASSERT_EQ(english.resources.size(), german.resources.size());
  int dialogs = 0;
  for (std::size_t i = 0; i < english.resources.size(); ++i) {
    const platform::ResourceEntry& a = english.resources[i];
    const platform::ResourceEntry& b = german.resources[i];
    ASSERT_EQ(a.name.number, b.name.number);
    // An empty type text marks a numbered type. Entries of a named type, such as the RTF texts,
    // match neither branch, and only their numbers are compared.
    if (a.type.text.empty() && a.type.number == kResourceTypeDialog) {
      ++dialogs;
      const auto& x = *static_cast<const platform::DialogTemplate*>(a.data);
      const auto& y = *static_cast<const platform::DialogTemplate*>(b.data);
      // The tuples hold layout, style and font. Control texts are left out here and below because
      // they differ by language.
      EXPECT_EQ(std::tie(x.style, x.exStyle, x.cx, x.cy, x.fontFace, x.pointSize),
                std::tie(y.style, y.exStyle, y.cx, y.cy, y.fontFace, y.pointSize));
      ASSERT_EQ(x.controls.size(), y.controls.size()) << a.name.number;
      for (std::size_t k = 0; k < x.controls.size(); ++k) {
        const platform::DialogControl& c = x.controls[k];
        const platform::DialogControl& d = y.controls[k];
        EXPECT_EQ(std::tie(c.className, c.id, c.x, c.y, c.cx, c.cy, c.style, c.exStyle),
                  std::tie(d.className, d.id, d.x, d.y, d.cx, d.cy, d.style, d.exStyle))
            << "template " << a.name.number << " control " << c.id;
      }
    } else if (a.type.text.empty() && a.type.number == kResourceTypeBitmap) {
      // This compares addresses, not bytes: both tables must point at the same bitmap data, and an
      // identical copy would fail.
      EXPECT_EQ(a.data, b.data) << "bitmap " << a.name.number << " is shared";
    }
  }
  // The exact count shows that the loop did compare templates; a dialog added to or removed from
  // both tables has to be reflected here.
  EXPECT_EQ(dialogs, 22);
}

}  // namespace
}  // namespace logonuitest
