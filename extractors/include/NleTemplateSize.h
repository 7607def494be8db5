// The sizes of the face templates that the extractor writes.
#pragma once

// Template sizes by their subrecord counts.
typedef enum NleTemplateSize_ {
  nletsSmall = 0,
  nletsMedium = 64,
  nletsLarge = 128,
  nletsVeryLarge = 256
} NleTemplateSize;
