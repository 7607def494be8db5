#include <gtest/gtest.h>

#include "NImage.h"
#include "NMemory.h"
#include "frames/FrameImageData.h"

namespace {

using capture::FrameFormat;
using capture::FrameImageData;
using capture::IFrameImageData;

// A heap record that owns a buffer and an image over it, as the capturer's
// copies do.
IFrameImageData* OwningRecord(FrameImageData& factory) {
  IFrameImageData* record = factory.CreateEmpty();
  void* pixels = nullptr;
  EXPECT_EQ(NAlloc(12, &pixels), 0);
  HNImage image = nullptr;
  EXPECT_EQ(NImageCreateWrapper(NPF_RGB24, 2, 2, 6, 0, 0, pixels, NFalse, &image), 0);
  record->SetData(pixels);
  record->SetDataSize(12);
  record->SetImage(image);
  record->SetOwnsData(true);
  return record;
}

TEST(FrameImageData, EmptyRecordAndFieldAccess) {
  FrameImageData stack;
  IFrameImageData* empty = stack.CreateEmpty();
  EXPECT_EQ(empty->GetTimestamp(), 0);
  EXPECT_EQ(empty->GetData(), nullptr);
  EXPECT_EQ(empty->GetImage(), nullptr);
  EXPECT_EQ(empty->GetFormatCount(), 0);
  EXPECT_FALSE(empty->OwnsData());

  // Descriptors 0 to 15; anything else is neither stored nor handed out.
  const FrameFormat format{.width = 3, .height = 1, .stride = 12, .bitsPerPixel = 24};
  empty->SetFormat(format, 15);
  EXPECT_EQ(empty->GetFormat(15)->stride, 12);
  empty->SetFormat(format, 16);
  EXPECT_EQ(empty->GetFormat(16), nullptr);
  EXPECT_EQ(empty->GetFormat(-1), nullptr);
  empty->SetFormatCount(17);
  EXPECT_EQ(empty->GetFormatCount(), 0);
  empty->SetFormatCount(16);
  EXPECT_EQ(empty->GetFormatCount(), 16);
  // Not owning data, yet made on the heap: ReleaseIfOwned ends it (the
  // leak checker sees it otherwise).
  empty->ReleaseIfOwned();
}

TEST(FrameImageData, CopiesBorrowTheDataAndLeaveTheImage) {
  FrameImageData factory;
  IFrameImageData* owner = OwningRecord(factory);
  owner->SetTimestamp(1234);
  owner->SetFrequency(10);
  owner->SetSourceId({5, 0});
  owner->SetFormat(FrameFormat{.width = 2, .height = 2, .stride = 8}, 3);
  owner->SetFormatCount(4);

  IFrameImageData* clone = owner->Clone();
  FrameImageData copy;
  copy.CopyFrom(*owner);
  for (IFrameImageData* taken : {clone, static_cast<IFrameImageData*>(&copy)}) {
    EXPECT_EQ(taken->GetTimestamp(), 1234);
    EXPECT_EQ(taken->GetFrequency(), 10);
    EXPECT_EQ(taken->GetSourceId().device, 5);
    EXPECT_EQ(taken->GetData(), owner->GetData());
    EXPECT_EQ(taken->GetDataSize(), 12);
    EXPECT_EQ(taken->GetFormatCount(), 4);
    EXPECT_EQ(taken->GetFormat(3)->stride, 8);
    EXPECT_EQ(taken->GetImage(), nullptr);
    // Two owners of one buffer would free it twice.
    EXPECT_FALSE(taken->OwnsData());
  }
  clone->ReleaseIfOwned();
  // The owner's teardown frees data and image exactly once (ASan checks).
  owner->ReleaseIfOwned();
}

TEST(FrameImageData, AStackRecordThatOwnsDataFreesItOnce) {
  FrameImageData factory;
  FrameImageData record;
  IFrameImageData* owner = OwningRecord(factory);
  record.SetData(owner->GetData());
  record.SetImage(owner->GetImage());
  record.SetOwnsData(true);
  owner->SetOwnsData(false);
  owner->ReleaseIfOwned();
  // Teardown now; the destructor then finds the record destroyed.
  record.ReleaseIfOwned();
  EXPECT_EQ(record.GetData(), nullptr);
  EXPECT_EQ(record.GetImage(), nullptr);
  EXPECT_FALSE(record.OwnsData());
}

}  // namespace
