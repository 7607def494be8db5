#include "registry/HiveFormat.h"

#include <algorithm>
#include <string>

#include "registry/FoldedNames.h"
#include "text/WideStrings.h"
#include "bytes/ByteCursor.h"

namespace platform::registry {

namespace {

constexpr std::uint8_t kMagic[] = {'G', 'R', 'H', '1'};
// Windows allows 512 levels of keys; the limit also bounds the recursion.
constexpr int kMaxDepth = 512;
// The bytes of a value with an empty name and no data: the name's length,
// the type and the data's size.
constexpr std::uint64_t kSmallestValue = 12;

void WriteName(nbase::ByteAppender& writer, const std::wstring& name) {
  const std::vector<std::uint8_t> bytes = WideToUtf16Bytes(name);
  writer.PutU32(static_cast<std::uint32_t>(bytes.size() / 2));
  writer.PutBytes(bytes);
}

void WriteKey(nbase::ByteAppender& writer, const Key& key) {
  WriteName(writer, key.Name());
  writer.PutU64(key.LastWrite());
  writer.PutU32(static_cast<std::uint32_t>(key.Values().size()));
  for (const Value& value : key.Values()) {
    WriteName(writer, value.name);
    writer.PutU32(value.type);
    writer.PutU32(static_cast<std::uint32_t>(value.data.size()));
    writer.PutBytes(value.data);
  }
  writer.PutU32(static_cast<std::uint32_t>(key.Subkeys().size()));
  for (const std::unique_ptr<Key>& subkey : key.Subkeys()) WriteKey(writer, *subkey);
}

// A name holds no NUL: the registry functions take names as NUL-terminated
// text, so such a name would be listed but never found by what was listed.
bool ReadName(nbase::ByteReader& reader, std::wstring& name) {
  std::uint32_t count = 0;
  std::span<const std::uint8_t> bytes;
  if (!reader.ReadU32(count) || !reader.ReadBytes(std::uint64_t{count} * 2, bytes)) return false;
  name = Utf16BytesToWide(bytes);
  return name.find(L'\0') == std::wstring::npos;
}

// A name given twice in one key, in any case, makes the hive damaged: the
// key finds that when the names are added, each folded once. Only names an
// earlier writer made alike are left out instead (LeaveOutNamesMadeAlike).
bool ReadKeyBody(nbase::ByteReader& reader, Key& key, int depth) {
  std::uint64_t lastWrite = 0;
  std::uint32_t valueCount = 0;
  if (!reader.ReadU64(lastWrite) || !reader.ReadU32(valueCount)) return false;
  key.SetLastWrite(lastWrite);
  // Room for the values at once, as many as the bytes left could hold:
  // growing a large key's values by doubling costs several times as much
  // in fresh pages.
  std::vector<Value> values;
  values.reserve(std::min<std::uint64_t>(valueCount, reader.Remaining() / kSmallestValue));
  for (std::uint32_t i = 0; i < valueCount; ++i) {
    std::wstring name;
    std::uint32_t type = 0, size = 0;
    std::span<const std::uint8_t> data;
    if (!ReadName(reader, name) || !reader.ReadU32(type) || !reader.ReadU32(size) ||
        !reader.ReadBytes(size, data)) {
      return false;
    }
    values.push_back(Value{std::move(name), type, std::vector<BYTE>(data.begin(), data.end())});
  }
  LeaveOutNamesMadeAlike(values, &Value::name);
  if (!key.ReplaceValues(std::move(values))) return false;
  std::uint32_t subkeyCount = 0;
  if (!reader.ReadU32(subkeyCount)) return false;
  if (subkeyCount != 0 && depth == kMaxDepth) return false;
  std::vector<std::unique_ptr<Key>> subkeys;
  for (std::uint32_t i = 0; i < subkeyCount; ++i) {
    std::wstring name;
    if (!ReadName(reader, name)) return false;
    subkeys.push_back(std::make_unique<Key>(std::move(name)));
    if (!ReadKeyBody(reader, *subkeys.back(), depth + 1)) return false;
  }
  LeaveOutNamesMadeAlike(subkeys, [](const std::unique_ptr<Key>& subkey) -> const std::wstring& {
    return subkey->Name();
  });
  return key.ReplaceSubkeys(std::move(subkeys));
}

}  // namespace

std::vector<std::uint8_t> SerializeHive(const Key& root) {
  std::vector<std::uint8_t> bytes;
  nbase::ByteAppender writer(bytes);
  writer.PutBytes(kMagic);
  WriteKey(writer, root);
  return bytes;
}

std::unique_ptr<Key> ParseHive(std::span<const std::uint8_t> bytes) {
  nbase::ByteReader reader(bytes);
  std::span<const std::uint8_t> magic;
  std::wstring name;
  if (!reader.ReadBytes(sizeof(kMagic), magic) || !std::equal(magic.begin(), magic.end(), kMagic) ||
      !ReadName(reader, name)) {
    return nullptr;
  }
  auto root = std::make_unique<Key>(std::move(name));
  if (!ReadKeyBody(reader, *root, 0) || reader.Remaining() != 0) return nullptr;
  return root;
}

}  // namespace platform::registry
