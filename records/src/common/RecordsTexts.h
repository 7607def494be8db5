// Every failure text of the records library that is not built from an
// argument's name, in one place. The texts are part of the library's
// behaviour: callers and tests compare them verbatim.
#pragma once

#include "NDefs.h"
#include "common/StoredHeader.h"

namespace nrec {

// The texts of one template kind: its container and its record list.
struct TemplateTexts {
  // The three TemplateTexts constants below fill these sixteen pointers by position, and all have
  // one type. A field moved or inserted in the middle would shift the later texts without a
  // compile error, so change the struct and the constants together.
  const NWChar* recordCountTooLarge;
  const NWChar* sizeOverflow;
  const NWChar* headerLengthMismatch;
  // For an element that is present but of the wrong kind; a NULL element has a text of its own,
  // kRecordElementNull, shared by the template kinds.
  const NWChar* elementNotRecord;
  // Speaks of a size that differs from the record's stored size, whereas kRecordSizeTooSmall
  // speaks of one below the possible minimum.
  const NWChar* elementSizeMismatch;
  const NWChar* totalLengthMismatch;
  const NWChar* invalidFormatIdentifier;
  const NWChar* invalidVersion;
  const NWChar* invalidMajorVersion;
  // Concerns the header size that the stored form states about itself; the next text concerns the
  // template's whole stored size.
  const NWChar* headerSizeTooSmall;
  const NWChar* sizeBelowHeader;
  // Running out of bytes has two texts: this one when not even the next record's header fits,
  // noSpaceForRecord when the record itself does not.
  const NWChar* noSpaceForRecordHeader;
  const NWChar* notARecord;
  const NWChar* noSpaceForRecord;
  const NWChar* sizeGreaterThanExpected;
  // Names the same limit as recordCountTooLarge, but for a template that already holds that many
  // records rather than for a recordCount that is too high.
  const NWChar* templateFull;
};

// The texts of one slot of the multi-modal template.
struct PartTexts {
  // An argument's name and not a sentence, such as pFacesTemplate; the other six fields are full
  // failure texts. These too are filled by position.
  const NWChar* pointerName;
  const NWChar* pointerNull;
  const NWChar* sizeTooSmall;
  // Fingers and palms both use NFTemplate, so for those two slots the text must also say which of
  // the two was expected.
  const NWChar* notAPart;
  const NWChar* sizeMismatch;
  // Worded for one template that holds the same part twice, while slotFilled is worded for adding
  // a part to a slot already in use.
  const NWChar* duplicate;
  const NWChar* slotFilled;
};

namespace texts {

// As inline constexpr variables, these arrays have one definition for the whole program, however
// many source files include the header.
inline constexpr NWChar kBufferSizeInvalid[] = u"bufferSize is invalid";
inline constexpr NWChar kRecordCountNegative[] = u"recordCount is less than zero";
inline constexpr NWChar kRecordSizeTooSmall[] =
    u"One of arRecordSizes elements is less than minimal possible value";
inline constexpr NWChar kBufferSizeTooSmall[] = u"bufferSize is less than required";
inline constexpr NWChar kRecordElementNull[] = u"One of arPRecords elements is NULL";

// In the field order of HeaderTexts: CheckRecordPrefix reports the first two and ReadRecordHeader
// the third. The RecordHeaderKind in FaceRecord.h has the same name in the enclosing namespace, so
// write texts:: to get this one.
inline constexpr HeaderTexts kFaceRecordHeader = {
    u"Invalid NLRecord signature",
    u"Incompatible NLRecord major version",
    u"NLRecord stored header size is less than minimal possible value",
};
// CopyFaceRecord reports this when asked to keep more subrecords than the record has, for example
// 6 of 5; a negative count gets the next text.
inline constexpr NWChar kSubrecordCountOutOfRange[] = u"subrecordCount is out of range";
inline constexpr NWChar kLeaveSubrecordCountNegative[] = u"leaveSubrecordCount is less than zero";
// 255 is the largest count that one unsigned byte can express, so 256 subrecords are the first
// number this text describes.
inline constexpr NWChar kTooManySubrecords[] = u"NLRecord has more than 255 subrecords to save";
// This limit is on a single subrecord, the one in kFaceRecordSizeOverflow on the complete record.
inline constexpr NWChar kSubrecordSizeTooLarge[] =
    u"NLRecord stored subrecord size is greater than N_INT_MAX";
// The face header stores its total size in 4 bytes (sizeFieldWidth is 4 in FaceRecord.h), so
// 4294967295 is the largest size it can state.
inline constexpr NWChar kFaceRecordSizeOverflow[] = u"NLRecord size is greater than N_UINT_MAX";
// CopySubrecords reports this with N_E_INVALID_OPERATION when a list entry it has to copy is NULL.
inline constexpr NWChar kSubrecordMissing[] = u"NLRecord subrecord block is NULL";

inline constexpr HeaderTexts kIrisRecordHeader = {
    u"Invalid NERecord signature",
    u"Incompatible NERecord major version",
    u"NERecord stored header size is less than minimal possible value",
};
inline constexpr NWChar kInvalidEyePosition[] = u"Invalid eye position stored in NERecord";
inline constexpr NWChar kTooManyFeatures[] = u"NERecord has more than 255 features to save";
// 65535 is the largest value of a 2-byte size field, the narrower of the two widths that
// StoredRecordSize reads.
inline constexpr NWChar kIrisRecordTooLarge[] = u"NERecord size is greater than 65535";
inline constexpr NWChar kFeatureDataMissing[] = u"NERecord feature data is NULL";

inline constexpr NWChar kInvalidFingerRecordMajorVersion[] = u"Invalid NFRecord major version";
inline constexpr NWChar kPalmRecordInVersion2[] = u"Can not save palmprint NFRecord in V2 format";
inline constexpr NWChar kUnknownFingerRecordVersion[] = u"flags specifies unknown version";
// One text covers two causes, a NULL pointer and a grid that is too large, so it does not tell a
// caller which of them applied. A full grid of 128 x 128 has 16384 blocks.
inline constexpr NWChar kInvalidBlockOrientations[] =
    u"NFRecord block orientations are NULL or larger than 128 x 128 blocks";

// The readers and writers of stored finger records, versions 2 and 3.
inline constexpr NWChar kFingerHeaderSizeTooSmall[] =
    u"NFRecord stored header size is less than minimal possible value";
// Separate from the general minimum above: a header can be long enough for that and still too
// short for V2.1.
inline constexpr NWChar kFingerHeaderSizeTooSmallForV21[] =
    u"NFRecord stored header size is less than needed for V2.1";
inline constexpr NWChar kFingerStoredSizeTooSmall[] = u"NFRecord stored size is less than expected";
// This text and the next three concern the stated size of one stored element. The "no space" texts
// after them concern the room left for the elements themselves.
inline constexpr NWChar kFingerMinutiaSizeTooSmall[] =
    u"NFRecord stored minutia size is less than expected";
inline constexpr NWChar kFingerCoreSizeTooSmall[] =
    u"NFRecord stored core size is less than expected";
inline constexpr NWChar kFingerDeltaSizeTooSmall[] =
    u"NFRecord stored delta size is less than expected";
inline constexpr NWChar kFingerDoubleCoreSizeTooSmall[] =
    u"NFRecord stored double core size is less than expected";
inline constexpr NWChar kNoSpaceForMinutiae[] =
    u"Invalid stored NFRecord size: no space for minutiae";
inline constexpr NWChar kNoSpaceForRidgeCounts[] =
    u"Invalid stored NFRecord size: no space for ridge counts";
inline constexpr NWChar kNoSpaceForCores[] = u"Invalid stored NFRecord size: no space for cores";
inline constexpr NWChar kNoSpaceForDeltas[] = u"Invalid stored NFRecord size: no space for deltas";
inline constexpr NWChar kNoSpaceForDoubleCores[] =
    u"Invalid stored NFRecord size: no space for double cores";
// The text shortens block orientations to BO; as texts are compared verbatim, spelling it out
// would break those comparisons.
inline constexpr NWChar kNoSpaceForBlockOrientations[] =
    u"Invalid stored NFRecord size: no space for BO";
// The limits appear by macro name and not by value, so these texts stay correct if a limit's
// number changes. They speak of finger records only, not of palm records.
inline constexpr NWChar kTooManyFingerCores[] =
    u"Finger NFRecord has more than NFR_MAX_FINGER_CORE_COUNT cores";
inline constexpr NWChar kTooManyFingerDeltas[] =
    u"Finger NFRecord has more than NFR_MAX_FINGER_DELTA_COUNT deltas";
inline constexpr NWChar kTooManyFingerDoubleCores[] =
    u"Finger NFRecord has more than NFR_MAX_FINGER_DOUBLE_CORE_COUNT double cores";
inline constexpr NWChar kNoSpaceForSubRecordHeader[] =
    u"Invalid stored NFRecord size: no space for NFSubRecord header";
inline constexpr NWChar kSubRecordHeaderSizeTooSmall[] =
    u"NFSubRecord stored header size is less than minimal possible value";
inline constexpr NWChar kSubRecordSizeTooSmall[] = u"NFSubRecord stored size is less than expected";
// Here the enclosing NFRecord lacks room for a whole NFSubRecord; in the two NFSubRecord "no
// space" texts below, the subrecord's own size is too small for its contents.
inline constexpr NWChar kNoSpaceForSubRecord[] =
    u"Invalid stored NFRecord size: no space for NFSubRecord";
inline constexpr NWChar kTooManyFingerMinutiae[] =
    u"Finger NFSubRecord has more than NFR_MAX_FINGER_MINUTIA_COUNT minutiae";
inline constexpr NWChar kNoSpaceForSubRecordMinutiae[] =
    u"Invalid stored NFSubRecord size: no space for minutiae";
inline constexpr NWChar kNoSpaceForSubRecordRidgeCounts[] =
    u"Invalid stored NFSubRecord size: no space for ridge counts";
inline constexpr NWChar kFingerRecordTooLargeForV2[] = u"NFRecord size is greater than 65535";

// Sixteen texts in the order of TemplateTexts. Leaving one out would move the later ones up by a
// place and leave templateFull null.
inline constexpr TemplateTexts kFaceTemplate = {
    u"recordCount is greater than NLT_MAX_RECORD_COUNT",
    u"NLTemplate size is greater than N_UINT_MAX",
    u"Actual and calculated sizes of saved NLTemplate header do not match",
    u"One of arPRecords elements does not specify a NLRecord",
    u"One of arRecordSizes elements value is not equal to corresponding NLRecord stored size",
    u"Actual and calculated sizes of saved NLTemplate do not match",
    u"Invalid NLTemplate format identifier",
    u"Invalid NLTemplate version",
    u"Invalid NLTemplate major version",
    u"NLTemplate stored header size is less than minimal possible value",
    u"NLTemplate stored size is less than expected",
    u"Invalid stored NLTemplate size: no space for NLRecord header",
    u"NLTemplate record is not a NLRecord",
    u"Invalid stored NLTemplate size: no space for NLRecord",
    u"NLTemplate size is greater than expected",
    u"NLTemplate already contains NLT_MAX_RECORD_COUNT records",
};

// Matches the face texts entry by entry, with only the template, record and limit names changed;
// keep the three sets parallel.
inline constexpr TemplateTexts kIrisTemplate = {
    u"recordCount is greater than NET_MAX_RECORD_COUNT",
    u"NETemplate size is greater than N_UINT_MAX",
    u"Actual and calculated sizes of saved NETemplate header do not match",
    u"One of arPRecords elements does not specify a NERecord",
    u"One of arRecordSizes elements value is not equal to corresponding NERecord stored size",
    u"Actual and calculated sizes of saved NETemplate do not match",
    u"Invalid NETemplate format identifier",
    u"Invalid NETemplate version",
    u"Invalid NETemplate major version",
    u"NETemplate stored header size is less than minimal possible value",
    u"NETemplate stored size is less than expected",
    u"Invalid stored NETemplate size: no space for NERecord header",
    u"NETemplate record is not a NERecord",
    u"Invalid stored NETemplate size: no space for NERecord",
    u"NETemplate size is greater than expected",
    u"NETemplate already contains NET_MAX_RECORD_COUNT records",
};

// These name NFTemplate for fingers and palms alike. Mixing the two has no field in TemplateTexts,
// hence the three separate texts that follow.
inline constexpr TemplateTexts kFingerTemplate = {
    u"recordCount is greater than NFT_MAX_RECORD_COUNT",
    u"NFTemplate size is greater than N_UINT_MAX",
    u"Actual and calculated sizes of saved NFTemplate header do not match",
    u"One of arPRecords elements does not specify a NFRecord",
    u"One of arRecordSizes elements value is not equal to corresponding NFRecord stored size",
    u"Actual and calculated sizes of saved NFTemplate do not match",
    u"Invalid NFTemplate format identifier",
    u"Invalid NFTemplate version",
    u"Invalid NFTemplate major version",
    u"NFTemplate stored header size is less than minimal possible value",
    u"NFTemplate stored size is less than expected",
    u"Invalid stored NFTemplate size: no space for NFRecord header",
    u"NFTemplate record is not a NFRecord",
    u"Invalid stored NFTemplate size: no space for NFRecord",
    u"NFTemplate size is greater than expected",
    u"NFTemplate already contains NFT_MAX_RECORD_COUNT records",
};
// The same mismatch is worded for three situations: an element of the arPRecords array, a record
// contained in a template, and a record being added.
inline constexpr NWChar kFingerElementOfOtherKind[] =
    u"One of arPRecords elements specifies finger NFRecord in palm NFTemplate or vice versa";
inline constexpr NWChar kFingerRecordOfOtherKind[] =
    u"Palm NFTemplate contains finger NFRecord or vice versa";
inline constexpr NWChar kFingerRecordAddOfOtherKind[] =
    u"Can not add to palm NFTemplate finger NFRecord or vice versa";

// The multi-modal template.
inline constexpr NWChar kPalmsAsFingers[] =
    u"Can not add palm NFTemplate as fingers to the NTemplate";
inline constexpr NWChar kFingersAsPalms[] =
    u"Can not add finger NFTemplate as palms to the NTemplate";
inline constexpr NWChar kMultiTemplateSizeOverflow[] = u"NTemplate size is greater than N_UINT_MAX";
inline constexpr NWChar kMultiTemplateHeaderLengthMismatch[] =
    u"Actual and calculated sizes of saved NTemplate header do not match";
inline constexpr NWChar kMultiTemplateTotalLengthMismatch[] =
    u"Actual and calculated sizes of saved NTemplate do not match";
// Unlike TemplateTexts, the multi-modal texts have no separate entry for the major version; the
// version text is the only one.
inline constexpr NWChar kInvalidMultiTemplateFormat[] = u"Invalid NTemplate format identifier";
inline constexpr NWChar kInvalidMultiTemplateVersion[] = u"Invalid NTemplate version";
inline constexpr NWChar kMultiTemplateHeaderSizeTooSmall[] =
    u"NTemplate stored header size is less than minimal possible value";
inline constexpr NWChar kMultiTemplateSizeBelowHeader[] =
    u"NTemplate stored size is less than expected";
// The texts say "sub template" and do not name the part, so one pair serves all four slots.
inline constexpr NWChar kNoSpaceForPartHeader[] =
    u"Invalid stored NTemplate size: no space for sub template header";
inline constexpr NWChar kNoSpaceForPart[] =
    u"Invalid stored NTemplate size: no space for sub template";
inline constexpr NWChar kMultiTemplateSizeGreaterThanExpected[] =
    u"NTemplate size is greater than expected";

// Seven texts in the order of PartTexts, beginning with the argument's name. The four constants
// follow the same pattern, so a new field needs an entry in each.
inline constexpr PartTexts kFingersPart = {
    u"pFingersTemplate",
    u"pFingersTemplate is NULL",
    u"fingersTemplateSize is less than minimal possible value",
    u"pFingersTemplate does not specify a finger NFTemplate",
    u"fingersTemplateSize value is not equal to finger NFTemplate stored size",
    u"More than one finger NFTemplate in a NTemplate",
    u"NTemplate already contains fingers",
};
inline constexpr PartTexts kFacesPart = {
    u"pFacesTemplate",
    u"pFacesTemplate is NULL",
    u"facesTemplateSize is less than minimal possible value",
    u"pFacesTemplate does not specify a NLTemplate",
    u"facesTemplateSize value is not equal to NLTemplate stored size",
    u"More than one NLTemplate in a NTemplate",
    u"NTemplate already contains faces",
};
inline constexpr PartTexts kIrisesPart = {
    u"pIrisesTemplate",
    u"pIrisesTemplate is NULL",
    u"irisesTemplateSize is less than minimal possible value",
    u"pIrisesTemplate does not specify a NETemplate",
    u"irisesTemplateSize value is not equal to NETemplate stored size",
    u"More than one NETemplate in a NTemplate",
    u"NTemplate already contains irises",
};
// Differs from the fingers set by saying palm where that says finger, since the template type
// NFTemplate is the same in both.
inline constexpr PartTexts kPalmsPart = {
    u"pPalmsTemplate",
    u"pPalmsTemplate is NULL",
    u"palmsTemplateSize is less than minimal possible value",
    u"pPalmsTemplate does not specify a palm NFTemplate",
    u"palmsTemplateSize value is not equal to palm NFTemplate stored size",
    u"More than one palm NFTemplate in a NTemplate",
    u"NTemplate already contains palms",
};

}  // namespace texts
}  // namespace nrec
