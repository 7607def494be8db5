// The soname and file version each toolkit library is installed with come
// from cmake/Install.cmake; they must be the version the library itself
// reports, or a program could load a library that says it is another.
#include <gtest/gtest.h>

#include <string>

#include "BioCompare.h"
#include "BioFeatures.h"
#include "BioRecords.h"
#include "RasterLib.h"
#include "SensorHub.h"

namespace {

struct LibraryCase {
  const char* library;
  NResult (*getInfo)(NModuleVersionInfoA*);
  const char* installedVersion;  // the target's VERSION property
};

const LibraryCase kLibraries[] = {
    {"RasterLib", RasterLibGetInfoA, BIOTOOLKIT_RASTERLIB_VERSION},
    {"BioRecords", BioRecordsGetInfoA, BIOTOOLKIT_BIORECORDS_VERSION},
    {"BioFeatures", BioFeaturesGetInfoA, BIOTOOLKIT_BIOFEATURES_VERSION},
    {"BioCompare", BioCompareGetInfoA, BIOTOOLKIT_BIOCOMPARE_VERSION},
    {"SensorHub", SensorHubGetInfoA, BIOTOOLKIT_SENSORHUB_VERSION},
};

TEST(LibraryVersion, InstalledVersionIsTheReportedOne) {
  for (const LibraryCase& library : kLibraries) {
    NModuleVersionInfoA info{};
    ASSERT_EQ(library.getInfo(&info), 0) << library.library;
    const std::string reported = std::to_string(info.versionMajor) + "." +
                                 std::to_string(info.versionMinor) + "." +
                                 std::to_string(info.versionBuild);
    EXPECT_EQ(reported, library.installedVersion) << library.library;
  }
}

}  // namespace
