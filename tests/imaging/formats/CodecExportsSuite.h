// One suite over the eight entry points every codec exports. Each codec adds
// itself as one row:
//
//   using formatstest::CodecExportsTest;
//   INSTANTIATE_TEST_SUITE_P(Png, CodecExportsTest, ::testing::Values(PngExports()),
//                            formatstest::CodecExportsName);
//
// Exports with an option take it bound in a captureless lambda.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NImageFormat.h"

namespace formatstest {

struct CodecExports {
  std::string name;
  // The codec's format object, reached by the registry.
  NResult (*getFormat)(HNImageFormat* pValue);
  NResult (*loadFromFileA)(const NAChar* fileName, HNImage* pHImage);
  NResult (*loadFromFileW)(const NWChar* fileName, HNImage* pHImage);
  NResult (*loadFromMemory)(const void* buffer, NSizeType bufferSize, HNImage* pHImage);
  NResult (*loadFromStream)(HNStream hStream, HNImage* pHImage);
  // All NULL for a codec that only reads; then sampleFile gives its bytes.
  NResult (*saveToFileA)(HNImage hImage, const NAChar* fileName);
  NResult (*saveToFileW)(HNImage hImage, const NWChar* fileName);
  NResult (*saveToMemory)(HNImage hImage, void** pBuffer, NSizeType* pBufferSize);
  NResult (*saveToStream)(HNImage hImage, HNStream hStream);
  // An image the codec writes.
  HNImage (*createImage)();
  // An image the codec's save check refuses; NULL when it takes every image.
  HNImage (*createRefusedImage)();
  // The bytes of one file of the codec; NULL: createImage saved to memory.
  std::vector<NByte> (*sampleFile)();
};

class CodecExportsTest : public ::testing::TestWithParam<CodecExports> {};

// The row's name as the test name.
std::string CodecExportsName(const ::testing::TestParamInfo<CodecExports>& info);

// A 5 x 3 image of the format at 72 dpi, its pixels as created: for the rows
// of codecs whose save takes any size and resolution.
HNImage CreateSmallImage(NPixelFormat pixelFormat);

}  // namespace formatstest
