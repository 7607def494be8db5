// What the public headers say of each parameter id is what the libraries
// do: the test reads every id's type, range and default from the headers
// themselves and holds the objects to them through the public API only
// (the descriptors of NObject.h, NObjectGetParameterW, NObjectSetParameterW),
// so that the two cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "BioCompare.h"
#include "HeaderParameterFacts.h"
#include "NEExtractor.h"
#include "NFExtractor.h"
#include "NLExtractor.h"
#include "NParameters.h"

namespace {

using parameterfacts::Fact;
using parameterfacts::Values;

// One kind of object a header's ids belong to.
struct Kind {
  const char* name;
  NResult (*create)(HNObject*);
  bool palm;
};

struct PublicHeader {
  const char* path;  // from the source tree's root
  HNType (*typeOf)();
  std::vector<Kind> kinds;
};

NResult CreatePalmExtractor(HNObject* pObject) { return NfeCreateEx(NTrue, pObject); }
NResult CreatePalmMatcher(HNObject* pObject) { return NfmCreateEx(NTrue, pObject); }

const PublicHeader kHeaders[] = {
    {"extractors/include/NFExtractor.h",
     NFExtractorTypeOf,
     {{"finger", NfeCreate, false}, {"palm", CreatePalmExtractor, true}}},
    {"extractors/include/NEExtractor.h", NEExtractorTypeOf, {{"iris", NeeCreate, false}}},
    {"extractors/include/NLExtractor.h", NLExtractorTypeOf, {{"face", NleCreate, false}}},
    {"matchers/include/NFMatcher.h",
     NFMatcherTypeOf,
     {{"finger", NfmCreate, false}, {"palm", CreatePalmMatcher, true}}},
    {"matchers/include/NfsMatcher.h", NfsMatcherTypeOf, {{"finger", NfsmCreate, false}}},
    {"matchers/include/NEMatcher.h", NEMatcherTypeOf, {{"iris", NemCreate, false}}},
    {"matchers/include/NesMatcher.h", NesMatcherTypeOf, {{"iris", NesmCreate, false}}},
    {"matchers/include/NLMatcher.h", NLMatcherTypeOf, {{"face", NlmCreate, false}}},
    {"matchers/include/NlsMatcher.h", NlsMatcherTypeOf, {{"face", NlsmCreate, false}}},
    {"matchers/include/NMatcher.h", NMatcherTypeOf, {{"multi", NMCreate, false}}},
};

struct ObjectDeleter {
  void operator()(NObject* hObject) const { NObjectFree(hObject); }
};
using Object = std::unique_ptr<NObject, ObjectDeleter>;

Object Create(const Kind& kind) {
  HNObject hObject = nullptr;
  EXPECT_EQ(kind.create(&hObject), N_OK) << kind.name;
  return Object(hObject);
}

// The descriptor the parameter functions reach by id: the first in
// depth-first order, groups included for the ids that name them.
const NParameterDescriptor* Find(const NParameterDescriptor& group, NInt id, bool wantGroup) {
  for (NInt i = 0; i < group.childCount; ++i) {
    const NParameterDescriptor& child = group.children[i];
    const bool isGroup = child.valueType == N_VALUE_TYPE_GROUP;
    if (child.id == id && isGroup == wantGroup) return &child;
    if (isGroup) {
      if (const NParameterDescriptor* found = Find(child, id, wantGroup)) return found;
    }
  }
  return nullptr;
}

void CollectIds(const NParameterDescriptor& group, std::vector<NInt>& ids) {
  for (NInt i = 0; i < group.childCount; ++i) {
    ids.push_back(group.children[i].id);
    if (group.children[i].valueType == N_VALUE_TYPE_GROUP) CollectIds(group.children[i], ids);
  }
}

// A value of a parameter's type, held in the bytes the library exchanges.
struct Value {
  std::array<unsigned char, 8> bytes{};
};

// The C types a header names, their value type codes and widths, and how a
// header's number becomes a value of them.
struct TypeInfo {
  NUInt code;
  std::size_t width;
  Value (*fromText)(const std::string&);
  // The next value below and above, or false when the type has none.
  bool (*step)(const Value&, int direction, Value*);
};

template <typename T>
Value Held(T number) {
  Value value;
  std::memcpy(value.bytes.data(), &number, sizeof number);
  return value;
}

template <typename T>
T As(const Value& value) {
  T number;
  std::memcpy(&number, value.bytes.data(), sizeof number);
  return number;
}

template <typename T>
Value FromText(const std::string& text) {
  if constexpr (std::is_floating_point_v<T>) {
    return Held(static_cast<T>(std::stold(text)));
  } else {
    return Held(static_cast<T>(std::stoll(text)));
  }
}

template <typename T>
bool Step(const Value& value, int direction, Value* pNext) {
  const T number = As<T>(value);
  if constexpr (std::is_floating_point_v<T>) {
    *pNext = Held(std::nextafter(number, direction * std::numeric_limits<T>::infinity()));
    return true;
  } else {
    if (number == (direction < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max())) {
      return false;
    }
    *pNext = Held(static_cast<T>(number + direction));
    return true;
  }
}

template <typename T>
TypeInfo Info(NUInt code) {
  return {code, sizeof(T), FromText<T>, Step<T>};
}

const std::map<std::string, TypeInfo>& Types() {
  static const std::map<std::string, TypeInfo> types = {
      {"NBool", Info<NBool>(N_VALUE_TYPE_BOOL)},    {"NByte", Info<NByte>(N_VALUE_TYPE_BYTE)},
      {"NShort", Info<NShort>(N_VALUE_TYPE_INT16)}, {"NInt", Info<NInt>(N_VALUE_TYPE_INT32)},
      {"NUInt", Info<NUInt>(N_VALUE_TYPE_UINT32)},  {"float", Info<float>(N_VALUE_TYPE_FLOAT)},
      {"double", Info<double>(N_VALUE_TYPE_DOUBLE)},
  };
  return types;
}

bool Same(const Value& a, const Value& b, std::size_t width) {
  return std::memcmp(a.bytes.data(), b.bytes.data(), width) == 0;
}

std::string Text(const Value& value, const std::string& type) {
  if (type == "float") return std::to_string(As<float>(value));
  if (type == "double") return std::to_string(As<double>(value));
  if (type == "NByte") return std::to_string(As<NByte>(value));
  if (type == "NShort") return std::to_string(As<NShort>(value));
  if (type == "NUInt") return std::to_string(As<NUInt>(value));
  return std::to_string(As<NInt>(value));
}

// Reads a parameter into a buffer wider than any value, twice over bytes
// of two fillings: the bytes the library wrote are those both reads agree
// on, and they must be the first `width` bytes and no more.
Value ReadExactly(HNObject hObject, HNType type, NInt id, std::size_t width) {
  std::array<unsigned char, 16> first;
  std::array<unsigned char, 16> second;
  first.fill(0xA5);
  second.fill(0x5A);
  EXPECT_EQ(NTypeGetParameterW(type, hObject, 0, static_cast<NUInt>(id), first.data()), N_OK);
  EXPECT_EQ(NTypeGetParameterW(type, hObject, 0, static_cast<NUInt>(id), second.data()), N_OK);
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (i < width) {
      EXPECT_EQ(first[i], second[i]) << "byte " << i << " of the value was not written";
    } else {
      EXPECT_EQ(first[i], 0xA5) << "byte " << i << " was written past the value's width";
    }
  }
  Value value;
  std::memcpy(value.bytes.data(), first.data(), width);
  return value;
}

// One bound of the header's range: the library's descriptor must hold the
// same bound where it has one, the value just outside must be refused and
// leave the parameter as it was, and where a setter keeps the range the
// bound itself must be taken.
void CheckBound(HNObject hObject, const Kind& kind, const Fact& fact, const TypeInfo& info,
                const std::optional<std::string>& documented, const void* declared, int outward,
                const Value& defaultValue) {
  const char* side = outward < 0 ? "lower bound" : "upper bound";
  if (!documented) {
    EXPECT_EQ(declared, nullptr) << "the library has a " << side << " that the header lacks";
    return;
  }
  const Value bound = info.fromText(*documented);
  if (declared != nullptr) {
    Value held;
    std::memcpy(held.bytes.data(), declared, info.width);
    EXPECT_TRUE(Same(held, bound, info.width))
        << "the library's " << side << " is " << Text(held, fact.type);
  } else {
    // Taken, the bound changes the parameter: on an object of its own.
    const Object object = Create(kind);
    EXPECT_EQ(NObjectSetParameterW(object.get(), fact.id, bound.bytes.data()), N_OK)
        << "the " << side << " " << *documented << " is refused";
  }
  Value outside;
  if (!info.step(bound, outward, &outside)) return;
  EXPECT_LT(NObjectSetParameterW(hObject, fact.id, outside.bytes.data()), 0)
      << Text(outside, fact.type) << ", past the " << side << ", is taken";
  EXPECT_TRUE(
      Same(ReadExactly(hObject, hObject->type, fact.id, info.width), defaultValue, info.width))
      << "a refused value changed the parameter";
}

// hObject is a new object of the kind, which only refused sets have touched.
void CheckValue(const PublicHeader& header, HNObject hObject, const Kind& kind, const Fact& fact) {
  const HNType type = header.typeOf();
  const NParameterDescriptor* descriptor = Find(*type->parameters->root, fact.id, false);
  ASSERT_NE(descriptor, nullptr) << "the library has no parameter of this id";
  const auto found = Types().find(fact.type);
  ASSERT_NE(found, Types().end());
  const TypeInfo& info = found->second;
  ASSERT_EQ(descriptor->valueType, info.code) << "the library's value type differs";
  const Values& values = kind.palm ? fact.palm : fact.values;

  const Value defaultValue = info.fromText(values.defaultValue);
  const Value read = ReadExactly(hObject, type, fact.id, info.width);
  EXPECT_TRUE(Same(read, defaultValue, info.width))
      << "the default is " << Text(read, fact.type);
  if (!kind.palm) {
    // A type's defaults, read without an object, are those of a finger.
    EXPECT_TRUE(Same(ReadExactly(nullptr, type, fact.id, info.width), defaultValue, info.width))
        << "the type's default differs";
  }
  CheckBound(hObject, kind, fact, info, values.minimum, descriptor->minValue, -1, defaultValue);
  CheckBound(hObject, kind, fact, info, values.maximum, descriptor->maxValue, +1, defaultValue);
}

std::vector<Fact> Facts(const PublicHeader& header) {
  return parameterfacts::ReadHeaderFacts(std::string(GLIMRA_SOURCE_DIR) + "/" + header.path);
}

TEST(PublicParameters, EveryIdIsWhatItsHeaderSays) {
  for (const PublicHeader& header : kHeaders) {
    const std::vector<Fact> facts = Facts(header);
    ASSERT_FALSE(facts.empty()) << header.path;
    for (const Kind& kind : header.kinds) {
      const Object object = Create(kind);
      for (const Fact& fact : facts) {
        SCOPED_TRACE(std::string(header.path) + ":" + std::to_string(fact.line) + " " + fact.macro +
                     " (" + kind.name + ")");
        if (!fact.unreadable.empty()) {
          ADD_FAILURE() << fact.unreadable;
        } else if (fact.type == "group") {
          EXPECT_NE(Find(*header.typeOf()->parameters->root, fact.id, true), nullptr)
              << "the library has no group of this id";
        } else {
          CheckValue(header, object.get(), kind, fact);
        }
      }
    }
  }
}

// The other way round: every parameter an object has is in its header.
TEST(PublicParameters, EveryParameterHasItsId) {
  for (const PublicHeader& header : kHeaders) {
    std::vector<NInt> documented;
    for (const Fact& fact : Facts(header)) documented.push_back(fact.id);
    std::vector<NInt> ids;
    CollectIds(*header.typeOf()->parameters->root, ids);
    for (const NInt id : ids) {
      EXPECT_NE(std::find(documented.begin(), documented.end(), id), documented.end())
          << header.path << " defines no id " << id;
    }
  }
}

}  // namespace
