// What every one of the seven matcher types does around its comparison:
// handle and argument checks in their order, the busy state, refusals while
// busy, the details record handed out, Verify, and failures that leave
// nothing behind. One table of the seven types drives every test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "matchers/MatcherTestSupport.h"
#include "NParameters.h"

namespace {

using namespace matchertest;

// How an export answers a NULL pointer argument: not checked (left to the
// records library), or -11 with this message and parameter name.
struct NullAnswer {
  // Tests look at this flag before they use probeNull or galleryNull. When it is false the message
  // and name are null, so such an answer must not be handed to ExpectNullAnswer.
  bool checked;
  const char16_t* message;
  const char16_t* name;
};

constexpr NullAnswer kUnchecked = {false, nullptr, nullptr};
constexpr NullAnswer kMatcherOut = {true, u"pHMatcher is NULL", u"pHMatcher"};
constexpr NullAnswer kProbe = {true, u"pProbe is NULL", u"pProbe"};
constexpr NullAnswer kGallery = {true, u"pGallery is NULL", u"pGallery"};
constexpr NullAnswer kScore = {true, u"pScore is NULL", u"pScore"};

// One matcher type, its calls made uniform: details travel as void*, and
// Next tells whether it wrote a score.
struct MatcherCase {
  // Becomes the last part of the test name, so it must be unique among the cases and made of
  // characters GoogleTest accepts. The palm variants therefore have names of their own, although
  // they share a typeName with the finger variants.
  const char* name;
  const char16_t* typeName;
  HNType (*typeOf)();
  // A std::function and not a plain pointer, because the finger and palm cases capture isPalm to
  // turn their two-argument CreateEx into this one-argument form.
  std::function<NResult(HNObject*)> create;
  std::function<Bytes()> probe;
  bool hasDetails;
  std::function<NResult(HNObject, const void*, NSizeType, void**)> start;
  // The bool chooses between passing a score variable and passing NULL for it. The bool* is
  // written on every call, so it must not be null.
  std::function<NResult(HNObject, const void*, NSizeType, void*, bool, bool*)> next;
  std::function<NResult(HNObject)> end;
  std::function<NResult(HNObject, const void*, NSizeType, const void*, NSizeType, void**)> verify;
  std::function<void(void*)> freeDetails;
  // Nfm and Nfsm only.
  NResult (*isPalm)(HNObject, NBool*);
  NullAnswer createNull;
  NullAnswer probeNull;
  NullAnswer galleryNull;
  NullAnswer scoreNull;
  // The parameter that SetThreshold writes and the reset test reads back. Its value type depends
  // on doubleThreshold.
  NInt thresholdId;
  // The face matchers' thresholds and scores are doubles.
  bool doubleThreshold;
  // A stored form of another modality and the matcher's text for it as the
  // probe; none for the multi-modal matcher, which takes every form.
  std::function<Bytes()> otherForm;
  // Must begin with "pProbe": the gallery test swaps exactly those six characters for "pGallery"
  // to get the second expected text.
  std::u16string otherFormText;
};

// GoogleTest prints a failing parameter through this operator, so a failure names the matcher
// instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const MatcherCase& c) { return out << c.name; }

// The calls of a matcher type with match details.
template <typename Details, typename Score>
void SetCalls(MatcherCase& c, NResult (*start)(HNObject, const void*, NSizeType, Details**),
              NResult (*next)(HNObject, const void*, NSizeType, Details*, Score*),
              NResult (*verify)(HNObject, const void*, NSizeType, const void*, NSizeType, Details**,
                                Score*),
              void (*free)(Details*)) {
  // Cases that do not go through SetCalls keep false here from the value initialisation in Case,
  // and the tests then pass no details pointer.
  c.hasDetails = true;
  // The function pointer is captured by value, so the lambda stays valid after SetCalls returns
  // and when the case is copied. The cast lets the export write its Details* straight into the
  // caller's void* variable; a null ppDetails stays null.
  c.start = [start](HNObject h, const void* probe, NSizeType size, void** ppDetails) {
    return start(h, probe, size, reinterpret_cast<Details**>(ppDetails));
  };
  c.next = [next](HNObject h, const void* gallery, NSizeType size, void* pDetails, bool passScore,
                  bool* pScoreWritten) {
    // The start value -12345 serves as a mark for "not written": whatever the export stores
    // replaces it and is seen as a change. With passScore false the mark survives and the call
    // reports no score.
    Score score = Score(-12345);
    const NResult result =
        next(h, gallery, size, static_cast<Details*>(pDetails), passScore ? &score : nullptr);
    *pScoreWritten = score != Score(-12345);
    return result;
  };
  c.verify = [verify](HNObject h, const void* probe, NSizeType probeSize, const void* gallery,
                      NSizeType gallerySize, void** ppDetails) {
    // Uses the same mark as next, but checks it here instead of reporting it, since verify has no
    // output for it in the uniform signature.
    Score score = Score(-12345);
    const NResult result = verify(h, probe, probeSize, gallery, gallerySize,
                                  reinterpret_cast<Details**>(ppDetails), &score);
    // A score is answered exactly when Verify succeeds.
    EXPECT_EQ(score != Score(-12345), result == N_OK);
    return result;
  };
  c.freeDetails = [free](void* pDetails) { free(static_cast<Details*>(pDetails)); };
}

// Fills what the cases have in common. The details calls, isPalm and the form of another modality
// are left for the caller to add.
MatcherCase Case(const char* name, const char16_t* typeName, HNType (*typeOf)(),
                 std::function<NResult(HNObject*)> create, NResult (*end)(HNObject),
                 std::function<Bytes()> probe, NullAnswer createNull, NullAnswer probeNull,
                 NullAnswer galleryNull, NullAnswer scoreNull, NInt thresholdId) {
  // Value initialisation leaves isPalm null, hasDetails false and otherForm empty. The tests read
  // these as "this matcher has none", so a plain uninitialised struct would break their skips.
  MatcherCase c{};
  c.name = name;
  c.typeName = typeName;
  c.typeOf = typeOf;
  c.create = std::move(create);
  c.end = end;
  c.probe = std::move(probe);
  c.createNull = createNull;
  c.probeNull = probeNull;
  c.galleryNull = galleryNull;
  c.scoreNull = scoreNull;
  c.thresholdId = thresholdId;
  // Wrapping one side in std::u16string compares the characters; two plain pointers would compare
  // addresses. NMatcher is not listed, so its threshold is written as an integer.
  c.doubleThreshold =
      typeName == std::u16string(u"NLMatcher") || typeName == std::u16string(u"NlsMatcher");
  return c;
}

// Builds nine cases for the seven types: NFMatcher and NfsMatcher appear once for fingers and once
// for palms, the other five once.
std::vector<MatcherCase> AllMatchers() {
  std::vector<MatcherCase> cases;
  for (const NBool isPalm : {NFalse, NTrue}) {
    MatcherCase c = Case(
        isPalm ? "NFMatcherPalm" : "NFMatcher", u"NFMatcher", NFMatcherTypeOf,
        [isPalm](HNObject* p) { return NfmCreateEx(isPalm, p); }, NfmIdentifyEnd,
        [isPalm] { return FingerRecord(isPalm, 12, 4); }, kMatcherOut, kUnchecked, kUnchecked,
        kScore, NFM_PARAMETER_MATCHING_THRESHOLD);
    // Details and Score are deduced from the three export signatures, so a start, next and verify
    // of different matcher types do not compile together.
    SetCalls(c, NfmIdentifyStart, NfmIdentifyNext, NfmVerify, NfmMatchDetailsFree);
    c.isPalm = NfmIsPalm;
    c.otherForm = [] { return FaceTemplate({FaceRecord(2)}); };
    c.otherFormText =
        u"pProbe is a face template (NLTemplate); NFMatcher takes finger and palm records "
        u"(NFRecord)";
    cases.push_back(c);

    // Assigning a whole new Case resets the optional fields, so nothing set for the case before,
    // such as isPalm, carries over into this one.
    c = Case(
        isPalm ? "NfsMatcherPalm" : "NfsMatcher", u"NfsMatcher", NfsMatcherTypeOf,
        [isPalm](HNObject* p) { return NfsmCreateEx(isPalm, p); }, NfsmIdentifyEnd,
        [isPalm] {
          // Two records, so the template matcher has more than one probe record to set up and to
          // release.
          return FingerTemplate(isPalm, {FingerRecord(isPalm, 5), FingerRecord(isPalm, 7)});
        },
        kMatcherOut, kProbe, kGallery, kScore, NFSM_PARAMETER_MATCHING_THRESHOLD);
    SetCalls(c, NfsmIdentifyStart, NfsmIdentifyNext, NfsmVerify, NfsmMatchDetailsFree);
    c.isPalm = NfsmIsPalm;
    c.otherForm = [] { return FaceTemplate({FaceRecord(2)}); };
    c.otherFormText =
        u"pProbe is a face template (NLTemplate); NfsMatcher takes finger and palm templates "
        u"(NFTemplate) and records (NFRecord)";
    cases.push_back(c);
  }

  MatcherCase c = Case(
      "NEMatcher", u"NEMatcher", NEMatcherTypeOf, NemCreate, NemIdentifyEnd,
      [] { return IrisRecord(); }, kMatcherOut, kUnchecked, kUnchecked, kScore,
      NEM_PARAMETER_MATCHING_THRESHOLD);
  SetCalls(c, NemIdentifyStart, NemIdentifyNext, NemVerify, NemMatchDetailsFree);
  c.otherForm = [] { return FingerRecord(NFalse, 12, 4); };
  c.otherFormText =
      u"pProbe is a finger or palm record (NFRecord); NEMatcher takes iris records (NERecord)";
  cases.push_back(c);

  c = Case(
      "NesMatcher", u"NesMatcher", NesMatcherTypeOf, NesmCreate, NesmIdentifyEnd,
      [] {
        // Two iris records with different arguments, again to give the matcher several probe
        // records.
        return IrisTemplate({IrisRecord(1), IrisRecord(2)});
      },
      kMatcherOut, kProbe, kGallery, kScore, NESM_PARAMETER_MATCHING_THRESHOLD);
  SetCalls(c, NesmIdentifyStart, NesmIdentifyNext, NesmVerify, NesmMatchDetailsFree);
  c.otherForm = [] { return FaceRecord(2); };
  c.otherFormText =
      u"pProbe is a face record (NLRecord); NesMatcher takes iris templates (NETemplate) and "
      u"records (NERecord)";
  cases.push_back(c);

  // The face record matcher keeps no details.
  const NullAnswer faceTemplate = {true, u"pTemplate is NULL", u"pTemplate"};
  // SetCalls does not fit here, since these exports have no details parameter. The lambdas below
  // bring them to the uniform signature by dropping that argument, and hasDetails stays false.
  c = Case(
      "NLMatcher", u"NLMatcher", NLMatcherTypeOf, NlmCreate, NlmIdentifyEnd,
      [] { return FaceRecord(2); }, kMatcherOut, faceTemplate, faceTemplate, kScore,
      NLM_PARAMETER_MATCHING_THRESHOLD);
  c.otherForm = [] { return IrisRecord(); };
  c.otherFormText =
      u"pProbe is an iris record (NERecord); NLMatcher takes face records (NLRecord)";
  c.start = [](HNObject h, const void* probe, NSizeType size, void**) {
    return NlmIdentifyStart(h, probe, size);
  };
  // The unnamed void* is ignored; the test about foreign details records skips this matcher
  // because of hasDetails.
  c.next = [](HNObject h, const void* gallery, NSizeType size, void*, bool passScore,
              bool* pScoreWritten) {
    double score = -12345.0;
    const NResult result = NlmIdentifyNext(h, gallery, size, passScore ? &score : nullptr);
    *pScoreWritten = score != -12345.0;
    return result;
  };
  c.verify = [](HNObject h, const void* probe, NSizeType probeSize, const void* gallery,
                NSizeType gallerySize, void**) {
    double score = -12345.0;
    const NResult result = NlmVerify(h, probe, probeSize, gallery, gallerySize, &score);
    // Unconditional, unlike the check in SetCalls: the tests that call verify give it a broken
    // gallery item or a busy matcher, so each call is expected to fail and leave the score
    // untouched.
    EXPECT_EQ(score, -12345.0);
    return result;
  };
  // Does nothing, so a caller may free details without asking which matcher it has.
  c.freeDetails = [](void*) {};
  cases.push_back(c);

  c = Case(
      "NlsMatcher", u"NlsMatcher", NlsMatcherTypeOf, NlsmCreate, NlsmIdentifyEnd,
      [] {
        // Three records whose arguments are out of numerical order, so the probe is not a sorted
        // list.
        return FaceTemplate({FaceRecord(1), FaceRecord(3), FaceRecord(2)});
      },
      kMatcherOut, kProbe, kGallery, kScore, NLSM_PARAMETER_MATCHING_THRESHOLD);
  SetCalls(c, NlsmIdentifyStart, NlsmIdentifyNext, NlsmVerify, NlsmMatchDetailsFree);
  // A palm template here, so that the word "palm" in the text is covered too; the NEMatcher case
  // covers the wording for a single finger or palm record.
  c.otherForm = [] { return FingerTemplate(NTrue, {FingerRecord(NTrue, 9)}); };
  c.otherFormText =
      u"pProbe is a palm template (NFTemplate); NlsMatcher takes face templates (NLTemplate) and "
      u"records (NLRecord)";
  cases.push_back(c);

  c = Case(
      "NMatcher", u"NMatcher", NMatcherTypeOf, NMCreate, NMIdentifyEnd,
      [] {
        // One part for each modality, finger, face, iris and palm, so that starting an
        // identification sets up the inner matchers of all four.
        return MultiTemplate(FingerTemplate(NFalse, {FingerRecord(NFalse, 6)}),
                             FaceTemplate({FaceRecord(2)}), IrisTemplate({IrisRecord()}),
                             FingerTemplate(NTrue, {FingerRecord(NTrue, 9)}));
      },
      kMatcherOut, kUnchecked, kGallery, kScore, NM_PARAMETER_MATCHING_THRESHOLD);
  SetCalls(c, NMIdentifyStart, NMIdentifyNext, NMVerify, NMMatchDetailsFree);
  // otherForm stays empty, and an empty std::function tests as false. That is what makes the
  // modality test skip this case.
  cases.push_back(c);
  return cases;
}

// Checks both the returned code and the last-error record with its message and parameter name. It
// must follow the failing call directly, because another failing call could replace that record.
void ExpectNullAnswer(NResult result, const NullAnswer& answer) {
  EXPECT_EQ(result, N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, answer.message, answer.name);
}

// Each test gets a new matcher and a new probe from the case under test, so a test may leave its
// matcher busy without affecting the next one.
class MatcherFrame : public testing::TestWithParam<MatcherCase> {
 protected:
  void SetUp() override {
    HNObject hMatcher = nullptr;
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the bodies can rely
    // on a valid handle and a non-empty probe.
    ASSERT_EQ(GetParam().create(&hMatcher), N_OK);
    matcher_.reset(hMatcher);
    probe_ = GetParam().probe();
    ASSERT_FALSE(probe_.empty());
  }

  HNObject Matcher() const { return matcher_.get(); }
  NSizeType ProbeSize() const { return static_cast<NSizeType>(probe_.size()); }

  NResult Start(void** ppDetails = nullptr) {
    return GetParam().start(Matcher(), probe_.data(), ProbeSize(), ppDetails);
  }
  // Compares the probe with itself as the gallery item, which is readable by definition. It also
  // checks on every call that a score is written exactly when the call succeeds.
  NResult Next(void* pDetails = nullptr) {
    bool scoreWritten = false;
    const NResult result =
        GetParam().next(Matcher(), probe_.data(), ProbeSize(), pDetails, true, &scoreWritten);
    EXPECT_EQ(scoreWritten, result == N_OK);
    return result;
  }
  NResult End() { return GetParam().end(Matcher()); }
  // Not a passive question: it calls IdentifyEnd and judges by the answer, so a running
  // identification is over afterwards. Use it as the last step, or call Start again. A result
  // other than success or "invalid operation" is reported as a failure.
  bool IsBusy() {
    const NResult result = End();
    if (result == N_OK) return true;
    EXPECT_EQ(result, N_E_INVALID_OPERATION);
    return false;
  }
  // The parameter call takes an untyped pointer, so the variable behind it must have the
  // parameter's real type: 0.5 as a double for the face matchers, 7 as an NInt for the others.
  NResult SetThreshold(HNObject hMatcher) {
    const double value = 0.5;
    const NInt intValue = 7;
    return NObjectSetParameterW(
        hMatcher, GetParam().thresholdId,
        GetParam().doubleThreshold ? static_cast<const void*>(&value) : &intValue);
  }

  // Owns the handle and frees it after the test, even when an assertion has left the body early.
  Object matcher_;
  Bytes probe_;
};

TEST_P(MatcherFrame, TypeRecordNamesTheTypeUnderNObject) {
  const HNType type = GetParam().typeOf();
  EXPECT_EQ(std::u16string(type->name), GetParam().typeName);
  // Types are linked through their typeOf functions, so the parent is compared as a function
  // pointer and not as a type record.
  EXPECT_EQ(type->parentTypeOf, NObjectTypeOf);
  EXPECT_EQ(Matcher()->type, type);
}

TEST_P(MatcherFrame, CreateRefusesANullResultPointer) {
  ExpectNullAnswer(GetParam().create(nullptr), GetParam().createNull);
}

TEST_P(MatcherFrame, HandlesAreCheckedFirst) {
  HNObject hOther = nullptr;
  // A valid object of a different type: the handle can be read, and only its type is wrong.
  ASSERT_EQ(NLRecordCreate(0, &hOther), N_OK);
  const Object other(hOther);
  bool scoreWritten = false;
  // The other arguments are null or zero on purpose. If an export looked at them before the
  // handle, the error would name a different parameter than hMatcher.
  const std::vector<std::pair<const char*, std::function<NResult(HNObject)>>> calls = {
      {"start", [&](HNObject h) { return GetParam().start(h, nullptr, 0, nullptr); }},
      {"next",
       [&](HNObject h) { return GetParam().next(h, nullptr, 0, nullptr, false, &scoreWritten); }},
      {"end", [&](HNObject h) { return GetParam().end(h); }},
      {"isPalm",
       [&](HNObject h) {
         NBool value = NFalse;
         // N_E_FAILED only completes the expression; the loop skips this entry when the matcher
         // has no isPalm.
         return GetParam().isPalm != nullptr ? GetParam().isPalm(h, &value) : N_E_FAILED;
       }},
  };
  for (const auto& [name, call] : calls) {
    if (std::string(name) == "isPalm" && GetParam().isPalm == nullptr) continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(call(nullptr), N_E_ARGUMENT_NULL);
    EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"hMatcher is NULL", u"hMatcher");
    EXPECT_EQ(call(hOther), N_E_ARGUMENT);
    EXPECT_LAST_ERROR(N_E_ARGUMENT, u"hMatcher type is not the one that is expected", u"hMatcher");
  }
}

// The NULL checks come before the busy state, in the order of the
// arguments.
TEST_P(MatcherFrame, NullArgumentsAreRefusedBeforeTheBusyState) {
  const MatcherCase& c = GetParam();
  if (c.galleryNull.checked) {
    bool scoreWritten = false;
    // The matcher is idle and the score pointer is null as well. Getting the gallery's answer
    // shows that its check comes before both the score check and the "not running" refusal.
    ExpectNullAnswer(c.next(Matcher(), nullptr, 0, nullptr, false, &scoreWritten), c.galleryNull);
  }
  bool scoreWritten = false;
  // Now the gallery is valid and only the score is missing, still on an idle matcher, so the busy
  // state cannot have been looked at first.
  ExpectNullAnswer(c.next(Matcher(), probe_.data(), ProbeSize(), nullptr, false, &scoreWritten),
                   c.scoreNull);
  ASSERT_EQ(Start(), N_OK);
  // The reverse situation: the matcher is busy, yet the null probe is what gets reported.
  if (c.probeNull.checked) ExpectNullAnswer(c.start(Matcher(), nullptr, 0, nullptr), c.probeNull);
  // Succeeds only if the refused second start left the first identification running.
  ASSERT_EQ(End(), N_OK);
  // An unchecked probe goes to the records library, which refuses it.
  if (!c.probeNull.checked) {
    // Only the sign is checked, because the code is chosen by the records library. The matcher has
    // to be idle here, or the busy refusal would answer instead and prove nothing about the probe.
    EXPECT_LT(c.start(Matcher(), nullptr, 0, nullptr), 0);
  }
  EXPECT_FALSE(IsBusy());
}

// A step out of order says which step is missing.
TEST_P(MatcherFrame, FollowsTheBusyOrder) {
  // On an idle matcher both Next and End are refused, and the message names the step that was
  // called.
  EXPECT_EQ(Next(), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION,
                    u"No identification is running: IdentifyStart must come before IdentifyNext",
                    u"");
  EXPECT_EQ(End(), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION,
                    u"No identification is running: IdentifyStart must come before IdentifyEnd",
                    u"");

  ASSERT_EQ(Start(), N_OK);
  EXPECT_EQ(Start(), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION,
                    u"An identification is running: IdentifyEnd must end it before another starts",
                    u"");
  // Each comparison leaves the identification running.
  EXPECT_EQ(Next(), N_OK);
  // A second comparison shows that the first one did not use up the probe or end the
  // identification.
  EXPECT_EQ(Next(), N_OK);
  EXPECT_EQ(End(), N_OK);
  EXPECT_EQ(End(), N_E_INVALID_OPERATION);
  EXPECT_EQ(Next(), N_E_INVALID_OPERATION);
  // The matcher can be used again after a full cycle. The identification is left running, so the
  // fixture also frees a busy matcher here.
  EXPECT_EQ(Start(), N_OK);
}

// A stored form of another modality is named, with what the matcher takes,
// as the probe and as a gallery item; the records library would only find
// it broken. The identification it was to start does not run.
TEST_P(MatcherFrame, AFormOfAnotherModalitySaysWhichItIsAndWhichTheMatcherTakes) {
  const MatcherCase& c = GetParam();
  if (!c.otherForm) GTEST_SKIP() << "the multi-modal matcher takes every stored form";
  const Bytes other = c.otherForm();
  const auto otherSize = static_cast<NSizeType>(other.size());
  EXPECT_EQ(c.start(Matcher(), other.data(), otherSize, nullptr), N_E_FORMAT);
  EXPECT_LAST_ERROR(N_E_FORMAT, c.otherFormText, u"pProbe");
  EXPECT_FALSE(IsBusy());
  // The gallery half needs a running identification, so it starts one with the matcher's own
  // probe.
  ASSERT_EQ(Start(), N_OK);
  bool scoreWritten = false;
  EXPECT_EQ(c.next(Matcher(), other.data(), otherSize, nullptr, true, &scoreWritten), N_E_FORMAT);
  std::u16string galleryText = c.otherFormText;
  // Replaces the six characters of "pProbe": "pProbe is a face record" becomes "pGallery is a face
  // record", and the rest of the text is the same for both arguments.
  galleryText.replace(0, 6, u"pGallery");
  EXPECT_LAST_ERROR(N_E_FORMAT, galleryText, u"pGallery");
  EXPECT_FALSE(scoreWritten);
  // N_OK here means that the refused gallery item did not end the identification.
  EXPECT_EQ(End(), N_OK);
}

TEST_P(MatcherFrame, ParametersCannotChangeWhileBusy) {
  HNObject hOther = nullptr;
  // A second, idle matcher of the same type, so the copy below is refused for the busy state and
  // not for a type mismatch.
  ASSERT_EQ(GetParam().create(&hOther), N_OK);
  const Object other(hOther);
  ASSERT_EQ(Start(), N_OK);

  EXPECT_EQ(SetThreshold(Matcher()), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(
      N_E_INVALID_OPERATION,
      u"Parameters cannot change while an identification is running: IdentifyEnd must end it first",
      u"");
  // The first argument is the destination, so this copy would change the busy matcher.
  EXPECT_EQ(NObjectCopyParameters(Matcher(), hOther), N_E_INVALID_OPERATION);
  // A busy matcher may still be copied from.
  EXPECT_EQ(NObjectCopyParameters(hOther, Matcher()), N_OK);
  // The refused changes must not have ended the identification either.
  EXPECT_TRUE(IsBusy());
}

TEST_P(MatcherFrame, ResetEndsTheIdentificationAndRestoresTheDefaults) {
  // Possible only while idle, so it has to come before Start.
  ASSERT_EQ(SetThreshold(Matcher()), N_OK);
  ASSERT_EQ(Start(), N_OK);
  ASSERT_EQ(NObjectReset(Matcher()), N_OK);
  EXPECT_FALSE(IsBusy());
  // Shows that parameters can be written again, and gives the second reset a value other than the
  // default to undo.
  EXPECT_EQ(SetThreshold(Matcher()), N_OK);
  ASSERT_EQ(NObjectReset(Matcher()), N_OK);
  // A double is large enough for both kinds of threshold. An integer one fills just the first
  // bytes, and the zeroed rest is equal in both buffers, so comparing the full size works for
  // either type.
  double threshold[1] = {};
  ASSERT_EQ(NObjectGetParameterW(Matcher(), GetParam().thresholdId, threshold), N_OK);
  double defaults[1] = {};
  // With a null object the type itself answers with its default, so the test needs no table of
  // expected values.
  ASSERT_EQ(NTypeGetParameterW(GetParam().typeOf(), nullptr, 0,
                               static_cast<NUInt>(GetParam().thresholdId), defaults),
            N_OK);
  EXPECT_EQ(std::memcmp(threshold, defaults, sizeof threshold), 0);
}

// IdentifyNext fills only the record that this identification's
// IdentifyStart sized for its probe; any other could be overrun.
TEST_P(MatcherFrame, NextTakesOnlyTheDetailsThisStartHandedOut) {
  if (!GetParam().hasDetails) GTEST_SKIP() << "no match details";
  HNObject hOther = nullptr;
  ASSERT_EQ(GetParam().create(&hOther), N_OK);
  const Object other(hOther);
  void* foreign = nullptr;
  // Same type and same probe, so this record matches the matcher's own in kind and size. Only its
  // origin can be the reason for the refusal.
  ASSERT_EQ(GetParam().start(hOther, probe_.data(), ProbeSize(), &foreign), N_OK);
  void* own = nullptr;
  ASSERT_EQ(Start(&own), N_OK);
  ASSERT_NE(own, nullptr);

  EXPECT_EQ(Next(foreign), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT,
                    u"pDetails is not the match details record that IdentifyStart handed out",
                    u"pDetails");
  // The refused call neither ended the identification nor made the matcher forget its own record.
  EXPECT_EQ(Next(own), N_OK);

  // A later identification without details takes none of the earlier ones.
  ASSERT_EQ(End(), N_OK);
  ASSERT_EQ(Start(), N_OK);
  // The record still exists, but this start handed out none, so a pointer kept from an earlier one
  // must not be accepted.
  EXPECT_EQ(Next(own), N_E_ARGUMENT);
  // The records belong to the caller: IdentifyEnd did not free this one, and the other matcher is
  // still running when its record goes.
  GetParam().freeDetails(own);
  GetParam().freeDetails(foreign);
}

TEST_P(MatcherFrame, VerifyEndsTheIdentificationItStarted) {
  // A gallery item that no matcher can read.
  const Bytes broken(probe_.begin(), probe_.begin() + 6);
  // Starts as a non-null address, so a null afterwards proves that Verify wrote it and did not
  // merely leave it alone.
  void* details = reinterpret_cast<void*>(&details);
  // The probe is valid, so the start inside Verify succeeds and the failure comes at the
  // comparison, when there is an identification to end.
  const NResult result = GetParam().verify(Matcher(), probe_.data(), ProbeSize(), broken.data(),
                                           static_cast<NSizeType>(broken.size()),
                                           GetParam().hasDetails ? &details : nullptr);
  EXPECT_LT(result, 0);
  // The first failure is the one reported, and the details are gone.
  EXPECT_EQ(testsupport::LastCode(), result);
  if (GetParam().hasDetails) {
    EXPECT_EQ(details, nullptr);
  }
  // Verify has to end its own identification on the failing path as well; otherwise the next Start
  // would be refused.
  EXPECT_FALSE(IsBusy());
}

// A Verify refused because the matcher is busy leaves the caller's running
// identification alone.
TEST_P(MatcherFrame, VerifyOnABusyMatcherLeavesItsIdentificationRunning) {
  ASSERT_EQ(Start(), N_OK);
  void* details = reinterpret_cast<void*>(&details);
  // The arguments are all readable, so the busy state is the only reason left for a refusal.
  EXPECT_EQ(GetParam().verify(Matcher(), probe_.data(), ProbeSize(), probe_.data(), ProbeSize(),
                              GetParam().hasDetails ? &details : nullptr),
            N_E_INVALID_OPERATION);
  if (GetParam().hasDetails) {
    // Even a call refused this early clears the output, so the caller does not end up freeing a
    // stale pointer.
    EXPECT_EQ(details, nullptr);
  }
  EXPECT_EQ(Next(), N_OK);
  EXPECT_TRUE(IsBusy());
}

TEST_P(MatcherFrame, AProbeTheRecordsLibraryRefusesLeavesTheMatcherIdle) {
  // Cuts the first six bytes out of a valid probe. The probe must be at least that long, or the
  // iterator range would be invalid.
  const Bytes broken(probe_.begin(), probe_.begin() + 6);
  void* details = reinterpret_cast<void*>(&details);
  EXPECT_LT(GetParam().start(Matcher(), broken.data(), static_cast<NSizeType>(broken.size()),
                             GetParam().hasDetails ? &details : nullptr),
            0);
  if (GetParam().hasDetails) {
    EXPECT_EQ(details, nullptr);
  }
  EXPECT_FALSE(IsBusy());
}

// Every allocation of a start with details may fail: the matcher is then
// idle, hands out nothing and keeps nothing (the leak sanitizer checks).
TEST_P(MatcherFrame, AFailedAllocationInStartLeavesNothingBehind) {
  void* details = nullptr;
  EveryAllocationFails(
      [&] {
        // Set again before each attempt, because the failed one before it left a null that would
        // hide a missing write.
        details = reinterpret_cast<void*>(&details);
        return Start(GetParam().hasDetails ? &details : nullptr);
      },
      [&] {
        if (GetParam().hasDetails) {
          EXPECT_EQ(details, nullptr);
        }
        // Beyond checking, IsBusy would end an identification that had wrongly stayed open, so the
        // following attempt starts from an idle matcher.
        EXPECT_FALSE(IsBusy());
      });
  // The last attempt had no failing allocation and succeeded, so the matcher is busy and the
  // record is the test's to free.
  EXPECT_TRUE(IsBusy());
  if (GetParam().hasDetails) GetParam().freeDetails(details);
}

TEST_P(MatcherFrame, AFailedAllocationInCreateLeavesNothingBehind) {
  HNObject hMatcher = nullptr;
  EveryAllocationFails(
      [&] {
        // A non-null start value again, so that the null expected after a failure must have been
        // written by create.
        hMatcher = reinterpret_cast<HNObject>(&hMatcher);
        return GetParam().create(&hMatcher);
      },
      [&] { EXPECT_EQ(hMatcher, nullptr); });
  // Frees the matcher made by the final, successful attempt; no Object holds it.
  NObjectFree(hMatcher);
}

INSTANTIATE_TEST_SUITE_P(SevenTypes, MatcherFrame, testing::ValuesIn(AllMatchers()),
                         [](const testing::TestParamInfo<MatcherCase>& info) {
                           // Puts the matcher's name in the test name in place of GoogleTest's
                           // running index, so one matcher can be picked with a filter.
                           return std::string(info.param.name);
                         });

}  // namespace
