#include <gtest/gtest.h>

#include <string>

#include "SensorHub.h"

TEST(SensorHubInfoTest, BothFormsNameTheLibraryAndItsVersion) {
  NModuleVersionInfoW wide{};
  ASSERT_EQ(SensorHubGetInfoW(&wide), N_OK);
  EXPECT_EQ(std::u16string(wide.title), u"Tavrel SensorHub 3.1");
  EXPECT_EQ(wide.versionMajor, 3);
  EXPECT_EQ(wide.versionMinor, 1);
  EXPECT_EQ(wide.versionBuild, 0);
  EXPECT_EQ(wide.versionRevision, 1);
  EXPECT_EQ(wide.additionalInfo[0], 0);

  NModuleVersionInfoA narrow{};
  ASSERT_EQ(SensorHubGetInfoA(&narrow), N_OK);
  EXPECT_STREQ(narrow.company, "Tavrel");
  EXPECT_EQ(SensorHubGetInfoA(nullptr), N_E_ARGUMENT_NULL);
}
