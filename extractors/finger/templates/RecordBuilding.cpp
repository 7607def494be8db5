#include "finger/templates/RecordBuilding.h"

#include <algorithm>

#include "nbase/NList.h"
#include "common/ObjectOwner.h"
#include "finger/extract/Pipelines.h"
#include "finger/framing/CropBox.h"
#include "finger/framing/FeatureScaling.h"
#include "finger/framing/Resampling.h"
#include "finger/framing/ReturnedImage.h"
#include "finger/rows/RowImageStore.h"
#include "finger/rows/StageTexts.h"

namespace nfe {
namespace {

constexpr NInt kFullExtractorKind = 256;
constexpr NInt kSmallestProcessedSide = 32;
// The largest coordinate a record stores.
constexpr NInt kLargestFingerCoordinate = 2047;
constexpr NInt kLargestPalmCoordinate = 16383;
// The largest area a print covers, in square inches: a finger's rolled
// impression is at most 1.6 x 1.5 inches (a fingerprint card's box, the
// largest single-finger sensors), taken as 1.6 x 1.6; a whole palm at most
// 5.5 x 8 (a palm print card, full palm scanners).
constexpr double kLargestFingerArea = 1.6 * 1.6;
constexpr double kLargestPalmArea = 5.5 * 8.0;

// round(a x processing / resolution), in integers.
NInt Rescaled(NInt a, NInt processing, NInt resolution) {
  return static_cast<NInt>((resolution + 2 * static_cast<NLong>(a) * processing) / (2 * static_cast<NLong>(resolution)));
}

// Where the box lands in the processing image of one pipeline, and the
// scale that maps the record's features there.
struct Geometry {
  ListScale scale;
  NInt width;
  NInt height;
};

Geometry GeometryOf(FrameBox box, NInt horzProcessing, NInt vertProcessing, const BuildImage& image) {
  return {{horzProcessing, vertProcessing, Rescaled(box.x, horzProcessing, image.horzResolution),
           Rescaled(box.y, vertProcessing, image.vertResolution)},
          Rescaled(box.width, horzProcessing, image.horzResolution),
          Rescaled(box.height, vertProcessing, image.vertResolution)};
}

// Resampling a print declared at a low resolution to the processing one
// multiplies its pixels, and the pipelines' work with them: a box of 256 x
// 256 pixels at 50 pixels per inch becomes 2560 x 2560. The processing image
// may grow only as far as the largest print covers at the processing
// resolution; one no larger than its box (an image at or above that
// resolution) costs what its pixels do and is always taken.
bool FitsLargestPrint(const NFExtractor& extractor, FrameBox box, const Geometry& full) {
  const double processed = static_cast<double>(full.width) * full.height;
  const double largest = (extractor.IsPalm ? kLargestPalmArea : kLargestFingerArea) *
                         extractor.ProcHorzResolution * extractor.ProcVertResolution;
  return processed <= std::max(static_cast<double>(box.width) * box.height, largest);
}

// How a failing append names its lists: the record's light set and the
// temporary record's set it takes from, as the caller knows them.
struct AppendNames {
  nbase::ListExpression toMinutiae;
  nbase::ListExpression fromMinutiae;
  nbase::ListExpression toNeighbors;
  nbase::ListExpression fromNeighbors;
};

constexpr AppendNames kLightNames{N_LIST_EXPRESSION((pRecord->LightSubRecord.Minutiae).Count),
                                  N_LIST_EXPRESSION(((pLightRecord->SubRecord.Minutiae).Count)),
                                  N_LIST_EXPRESSION((pRecord->LightSubRecord.MinutiaeNeighbors).Count),
                                  N_LIST_EXPRESSION(((pLightRecord->SubRecord.MinutiaeNeighbors).Count))};
constexpr AppendNames kLightInvertedNames{
    N_LIST_EXPRESSION((pRecord->LightInvertedSubRecord.Minutiae).Count),
    N_LIST_EXPRESSION(((pLightRecord->InvertedSubRecord.Minutiae).Count)),
    N_LIST_EXPRESSION((pRecord->LightInvertedSubRecord.MinutiaeNeighbors).Count),
    N_LIST_EXPRESSION(((pLightRecord->InvertedSubRecord.MinutiaeNeighbors).Count))};

NResult AppendSet(NFSubRecord& to, const NFSubRecord& from, const AppendNames& names) {
  N_CHECK(nbase::ListAddRange(to.Minutiae, from.Minutiae.Items, from.Minutiae.Count, names.toMinutiae,
                              names.fromMinutiae));
  return nbase::ListAddRange(to.MinutiaeNeighbors, from.MinutiaeNeighbors.Items, from.MinutiaeNeighbors.Count,
                             names.toNeighbors, names.fromNeighbors);
}

// The light pipeline on its own image and temporary record, whose sets
// then join the record's light sets.
NResult RunLightPipeline(const NFExtractor& extractor, const BuildImage& image, FrameBox box, const Geometry& light,
                         PipelineArguments arguments, NFRecord& record) {
  RowImageStore store;
  N_CHECK(store.Allocate(static_cast<NUInt>(light.width), static_cast<NUInt>(light.height)));
  N_CHECK(NfeResample({image.pixels, image.stride}, box, store.Image()));
  HNFRecord hLight = nullptr;
  N_CHECK(NFRecordCreate(static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height),
                         static_cast<uint16_t>(image.horzResolution), static_cast<uint16_t>(image.vertResolution), 0,
                         &hLight));
  const nfeatures::ObjectOwner owner(hLight);
  NFRecord& lightRecord = *reinterpret_cast<NFRecord*>(hLight);
  lightRecord.SubRecordMask = 1;
  lightRecord.MinutiaFormat = record.MinutiaFormat;
  lightRecord.RidgeCountsType = record.RidgeCountsType;
  N_CHECK(NfeExtractLightFeatures(store.Image(), lightRecord, extractor.LightParams, arguments));
  N_CHECK(AppendSet(record.LightSubRecord, lightRecord.SubRecord, kLightNames));
  return AppendSet(record.LightInvertedSubRecord, lightRecord.InvertedSubRecord, kLightInvertedNames);
}

}  // namespace

NInt NfeSubRecordMaskOf(NInt templateSize) {
  switch (templateSize) {
    case 0: return 0;
    case 64: return 1;
    case 128: return 7;
    default: return 31;
  }
}

NResult NfeStartNewRecord(const NFExtractor& extractor, NInt templateSize, NFRecord& record) {
  record.CbeffProductType = kFullExtractorKind;
  record.SubRecordMask = NfeSubRecordMaskOf(templateSize);
  record.MinutiaFormat = (extractor.ExtractQualities ? NFMF_HAS_QUALITY : 0) |
                         (extractor.ExtractCurvatures ? NFMF_HAS_CURVATURE : 0) | (extractor.ExtractGs ? NFMF_HAS_G : 0);
  // The requested type is applied once the record is judged; the pipelines
  // count ridges for type 2 (or 132, which needs its own counts).
  return NFRecordSetRidgeCountsType(reinterpret_cast<HNFRecord>(&record),
                                    extractor.ExtractedRidgeCounts == 132 ? 132 : 2);
}

NResult NfeBuildRecord(const NFExtractor& extractor, const BuildImage& image, NInt templateSize, bool update,
                       NFRecord& record) {
  // The light pipeline runs at half the processing resolution, and features
  // come back through a division by it.
  if (extractor.ProcHorzResolution < 2 || extractor.ProcVertResolution < 2)
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, kProcessingResolutionTooLow);
  FrameBox box{};
  N_CHECK(NfeCropBox(extractor, image, update ? &record : nullptr, &box));
  const Geometry full = GeometryOf(box, extractor.ProcHorzResolution, extractor.ProcVertResolution, image);
  const Geometry light = GeometryOf(box, extractor.ProcHorzResolution / 2, extractor.ProcVertResolution / 2, image);
  if (update && record.CbeffProductType != kFullExtractorKind) return nbase::Fail(N_E_ARGUMENT);
  if (!update) N_CHECK(NfeStartNewRecord(extractor, templateSize, record));
  // Too small to process: an updated record keeps its features where they
  // are (scaled to processing pixels and left there they would be lost).
  if (full.width < kSmallestProcessedSide || full.height < kSmallestProcessedSide) {
    if (!update) record.Quality = 0;
    return N_OK;
  }
  if (!FitsLargestPrint(extractor, box, full)) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, kPrintAreaTooLarge);
  if (update) NfeScaleToProcessing(record, full.scale, light.scale);

  RowImageStore processing;
  N_CHECK(processing.Allocate(static_cast<NUInt>(full.width), static_cast<NUInt>(full.height)));
  N_CHECK(NfeResample({image.pixels, image.stride}, box, processing.Image()));
  const NInt largest = extractor.IsPalm ? kLargestPalmCoordinate : kLargestFingerCoordinate;
  const PipelineArguments arguments =
      NfePipelineArgumentsOf(extractor, update, largest - full.scale.xOffset, largest - full.scale.yOffset);
  N_CHECK(NfeExtractFeatures(processing.Image(), record, extractor.Params, arguments));
  if (templateSize == 256) {
    PipelineArguments lightArguments = arguments;
    lightArguments.maxX = arguments.maxX / 2;
    lightArguments.maxY = arguments.maxY / 2;
    N_CHECK(RunLightPipeline(extractor, image, box, light, lightArguments, record));
  }
  NfeScaleToRecord(record, full.scale, light.scale);
  if (extractor.ReturnedImage == 0) return N_OK;
  return NfeFrameReturnedImage(processing.Image(), box, image.width, image.height, image.stride, image.pixels);
}

}  // namespace nfe
