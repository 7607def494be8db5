/*
 * Tests Win32-style registry calls that keep a root such as HKLM in a hive file below a platform
 * root. The fixture holds a ScopedPlatformRoot while a test runs, and the test writes its own
 * values, through Create and RegSetValueExW or through PresetRegistryValue, before it reads them
 * back with Open, Query or QueryText. InChild runs a read or a write in a forked process, to check
 * that changes pass between processes in both directions. Some tests also read or overwrite the
 * hive file itself, which they find through HivePath.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "support/RegistryPreset.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPlatformRoot.h"

namespace {

constexpr const wchar_t* kGlimra = L"SOFTWARE\\zandrel\\Glimra";

std::vector<BYTE> Bytes(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const BYTE*>(data);
  return std::vector<BYTE>(bytes, bytes + size);
}

// Takes the size from the view, so a terminator is stored only if the caller counts it in:
// L"debug" with length 6 gives five characters and the zero.
std::vector<BYTE> TextBytes(std::wstring_view text) { return Bytes(text.data(), text.size() * sizeof(WCHAR)); }

// Owns an open key.
class Key {
 public:
  Key() = default;
  explicit Key(HKEY key) : key_(key) {}
  // The null check covers a Key that was never filled and one whose open failed.
  ~Key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  // Two copies would close the same handle twice, and a second RegCloseKey on a handle is an
  // error, as HandlesAndRights shows.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  // Hands the slot to a registry call, which writes over it without closing what it held. Pass a
  // Key that is still empty; the loops below declare theirs inside the body for this reason.
  HKEY* Out() { return &key_; }
  // Lets a Key stand wherever an HKEY is taken, also as the root of a further Create or Open.
  operator HKEY() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Asks for full access by default, while Open asks for KEY_READ, so a test that writes or deletes
// through an opened key must name the access itself.
LSTATUS Create(HKEY root, const wchar_t* path, Key& key, REGSAM access = KEY_ALL_ACCESS,
               DWORD* disposition = nullptr) {
  return RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key.Out(),
                         disposition);
}

LSTATUS Open(HKEY root, const wchar_t* path, Key& key, REGSAM access = KEY_READ) {
  return RegOpenKeyExW(root, path, 0, access, key.Out());
}

// Reads a value with the two calls callers make: size first, then the data.
LSTATUS Query(HKEY key, const wchar_t* name, DWORD& type, std::vector<BYTE>& data) {
  DWORD size = 0;
  if (LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size); status != ERROR_SUCCESS) {
    return status;
  }
  // `size` now holds the byte count from the first call and serves as the capacity for the second,
  // which replaces it with the count delivered. For an empty value it is 0 and data.data() may be
  // null; the second call must still succeed then.
  data.assign(size, 0);
  const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
  data.resize(size);
  return status;
}

// Opens, reads and closes anew on each call, so the result reflects the hive at that moment. A
// failure gives "<missing>", which tests can tell apart from a value that is present but empty.
std::wstring QueryText(HKEY root, const wchar_t* path, const wchar_t* name) {
  Key key;
  DWORD type = 0;
  std::vector<BYTE> data;
  if (Open(root, path, key) != ERROR_SUCCESS || Query(key, name, type, data) != ERROR_SUCCESS) {
    return L"<missing>";
  }
  std::wstring text(data.size() / sizeof(WCHAR), L'\0');
  // Copies the bytes instead of casting the pointer, since a byte buffer is not an array of WCHAR.
  std::memcpy(text.data(), data.data(), text.size() * sizeof(WCHAR));
  // Going through c_str() ends the text at its first zero, which drops the stored terminator.
  return text.c_str();
}

// Runs `body` in a child process and returns its exit status.
template <typename Body>
int InChild(Body body) {
  const pid_t child = fork();
  // _exit skips destructors and exit handlers, so the child does not tear down its copy of the
  // parent's fixture or flush inherited output a second time. Bodies return 0 or 1, because an
  // exit status keeps only eight bits.
  if (child == 0) _exit(body());
  int status = -1;
  waitpid(child, &status, 0);
  // A child killed by a signal gives -1, which no exit status can equal, so a crash fails the
  // comparison with 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RegistryTest : public testing::Test {
 protected:
  // The file name is the root's short name: "HKLM" gives registry/HKLM.hive under the current
  // root.
  std::string HivePath(const char* hive) const { return root_.Path() + "/registry/" + hive + ".hive"; }

  testsupport::ScopedPlatformRoot root_;
};

TEST_F(RegistryTest, EveryValueTypeRoundTrips) {
  const DWORD dword = 0x12345678;
  const ULONGLONG qword = 0xFFFFFFFFFFFFFFFFull;
  const BYTE binary[] = {0, 1, 2, 255};
  // The explicit length keeps the inner zeros: "a", a zero, "bc", a zero, and the final zero that
  // ends the list make 6 units.
  const std::wstring multi(L"a\0bc\0\0", 6);
  struct Case {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
  } const cases[] = {
      {L"Text", REG_SZ, TextBytes(std::wstring_view(L"debug", 6))},
      {L"Supplementary", REG_SZ, TextBytes(std::wstring_view(L"\U0001F600\u00E4", 3))},
      {L"Expand", REG_EXPAND_SZ, TextBytes(std::wstring_view(L"%TEMP%\\x", 9))},
      {L"Multi", REG_MULTI_SZ, TextBytes(multi)},
      {L"Dword", REG_DWORD, Bytes(&dword, 4)},
      {L"Qword", REG_QWORD, Bytes(&qword, 8)},
      {L"Binary", REG_BINARY, Bytes(binary, 4)},
      {L"Empty", REG_BINARY, {}},
      {L"", REG_SZ, TextBytes(std::wstring_view(L"default", 8))},
  };
  {
    // This handle is closed at the end of the block, so the checks below read through a newly
    // opened key and not through the one that wrote.
    Key key;
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, kGlimra, key), ERROR_SUCCESS);
    for (const Case& c : cases) {
      ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                ERROR_SUCCESS)
          << c.name;
    }
  }
  Key key;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, kGlimra, key), ERROR_SUCCESS);
  for (const Case& c : cases) {
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_EQ(Query(key, c.name, type, data), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(data, c.data) << c.name;
  }
  // The stored text is UTF-16: the supplementary character takes a surrogate pair on disk.
  std::ifstream hive(HivePath("HKLM"), std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(hive)), std::istreambuf_iterator<char>());
  // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00. Written
  // low byte first, with U+00E4 after them, these are the six bytes searched for. The explicit
  // length is needed because the pattern contains zeros.
  EXPECT_NE(stored.find(std::string("\x3D\xD8\x00\xDE\xE4\x00", 6)), std::string::npos);
}

TEST_F(RegistryTest, SizesAndMissingThings) {
  testsupport::PresetRegistryValue(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra\\LogLevel", L"debug");
  Key key;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, kGlimra, key), ERROR_SUCCESS);

  DWORD type = 0, size = 0;
  ASSERT_EQ(RegQueryValueExW(key, L"LogLevel", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  // The size is in bytes and includes the terminator: five letters and a zero make 6 WCHARs.
  EXPECT_EQ(size, 6 * sizeof(WCHAR));
  BYTE small[8];
  size = sizeof(small);
  // A buffer that is too small still gets the type and the full size reported, so a caller can
  // allocate and try again.
  EXPECT_EQ(RegQueryValueExW(key, L"LogLevel", nullptr, &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6 * sizeof(WCHAR));
  EXPECT_EQ(type, REG_SZ);
  // A data buffer without a size leaves the call no way to know the capacity, so it is refused.
  EXPECT_EQ(RegQueryValueExW(key, L"LogLevel", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);

  EXPECT_EQ(RegQueryValueExW(key, L"Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  Key missing;
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\zandrel\\Other", missing), ERROR_FILE_NOT_FOUND);
  // A failed open must leave the handle null, or ~Key would close something that was never opened.
  EXPECT_EQ(static_cast<HKEY>(missing), nullptr);
  Key otherHive;
  // The same path exists under HKEY_LOCAL_MACHINE, so finding it here would mean that the two
  // roots share their keys.
  EXPECT_EQ(Open(HKEY_CURRENT_USER, kGlimra, otherHive), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, NamesAreCaseInsensitive) {
  Key key;
  // The path differs from the later one in ASCII case and in Ä against ä, so case folding has to
  // reach beyond ASCII.
  ASSERT_EQ(Create(HKEY_CURRENT_USER, L"Software\\Zandrel\\\u00C4rger", key), ERROR_SUCCESS);
  const DWORD one = 1, two = 2;
  ASSERT_EQ(RegSetValueExW(key, L"DisableStartUp", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_SUCCESS);
  Key same;
  DWORD disposition = 0;
  ASSERT_EQ(Create(HKEY_CURRENT_USER, L"SOFTWARE\\zandrel\\\u00E4RGER", same, KEY_ALL_ACCESS, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  ASSERT_EQ(RegSetValueExW(same, L"disablestartup", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4),
            ERROR_SUCCESS);

  DWORD value = 0, size = sizeof(value);
  ASSERT_EQ(RegQueryValueExW(key, L"DISABLESTARTUP", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  // Read through the first handle under a third spelling: it must see the 2 that was written
  // through the second handle.
  EXPECT_EQ(value, 2u);
  // One value, under the name it was first written with.
  wchar_t name[32];
  DWORD length = 32;
  ASSERT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, L"DisableStartUp");
  length = 32;
  // Index 1 being past the end proves that the second write replaced the value instead of adding
  // one.
  EXPECT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, ValueWrittenByOneProcessIsReadByAnother) {
  EXPECT_EQ(InChild([] {
              // An exception that left the body would unwind into the child's copy of gtest, which
              // could go on running tests there. It becomes exit status 1 instead.
              try {
                testsupport::PresetRegistryValue(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra\\LogLevel",
                                                    L"trace");
                return 0;
              } catch (...) {
                return 1;
              }
            }),
            0);
  EXPECT_EQ(QueryText(HKEY_LOCAL_MACHINE, kGlimra, L"LogLevel"), L"trace");

  // And back: this process changes it, a new process sees the change.
  testsupport::PresetRegistryValue(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra\\LogLevel", L"off");
  EXPECT_EQ(InChild([] { return QueryText(HKEY_LOCAL_MACHINE, kGlimra, L"LogLevel") == L"off" ? 0 : 1; }), 0);
  EXPECT_EQ(QueryText(HKEY_LOCAL_MACHINE, kGlimra, L"LogLevel"), L"off");
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
  constexpr int kValuesPerWriter = 20;
  // Returns the body for one process: writer(0) sets V0 to V19 and writer(20) sets V20 to V39, all
  // under one key. `first` is captured by value because the inner lambda outlives the call that
  // made it.
  auto writer = [](int first) {
    return [first] {
      for (int i = first; i < first + kValuesPerWriter; ++i) {
        testsupport::PresetRegistryValue(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Shared\\V" + std::to_wstring(i),
                                            static_cast<DWORD>(i));
      }
      return 0;
    };
  };
  // Forked directly, since InChild would wait for the first writer to finish before the second
  // could start.
  const pid_t first = fork();
  if (first == 0) _exit(writer(0)());
  const int second = InChild(writer(kValuesPerWriter));
  int status = -1;
  waitpid(first, &status, 0);
  ASSERT_EQ(second, 0);

  Key key;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Shared", key), ERROR_SUCCESS);
  // A writer that saved a stale copy of the hive would wipe out values of the other, and they
  // would be missing here.
  for (int i = 0; i < 2 * kValuesPerWriter; ++i) {
    DWORD value = 0, size = sizeof(value);
    ASSERT_EQ(RegQueryValueExW(key, (L"V" + std::to_wstring(i)).c_str(), nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS)
        << i;
    EXPECT_EQ(value, static_cast<DWORD>(i));
  }
}

TEST_F(RegistryTest, EnumerationOrder) {
  for (const wchar_t* name : {L"beta", L"Alpha", L"gamma"}) {
    Key subkey;
    ASSERT_EQ(Create(HKEY_USERS, (std::wstring(L"Root\\") + name).c_str(), subkey), ERROR_SUCCESS);
  }
  Key root;
  ASSERT_EQ(Open(HKEY_USERS, L"Root", root), ERROR_SUCCESS);
  std::vector<std::wstring> names;
  wchar_t name[16];
  DWORD length = 16;
  FILETIME written{};
  // `length` goes in as the buffer's capacity and comes back as the name's length without the
  // terminator, so it must be set to 16 again before the next call.
  for (DWORD i = 0; RegEnumKeyExW(root, i, name, &length, nullptr, nullptr, nullptr, &written) == ERROR_SUCCESS;
       ++i, length = 16) {
    names.emplace_back(name, length);
    // FILETIME counts 100-nanosecond steps from 1601, so a present-day time has a non-zero upper
    // half.
    EXPECT_NE(written.dwHighDateTime, 0u);
  }
  // The keys were created as beta, Alpha, gamma, so this order comes from sorting by name and not
  // from creation.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma"}));
  length = 5;  // "Alpha" needs six with its terminator
  EXPECT_EQ(RegEnumKeyExW(root, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  // Values come in the order they were first set.
  Key values;
  ASSERT_EQ(Create(HKEY_USERS, L"Root\\Values", values), ERROR_SUCCESS);
  const DWORD data = 7;
  for (const wchar_t* value : {L"z", L"a", L"m"}) {
    ASSERT_EQ(RegSetValueExW(values, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), 4), ERROR_SUCCESS);
  }
  std::wstring order;
  DWORD type = 0, value = 0, size = 4;
  // The comma expression restores both capacities before the first call and each later one,
  // because the call overwrites them.
  for (DWORD i = 0; length = 16, size = 4,
             RegEnumValueW(values, i, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                 ERROR_SUCCESS;
       ++i) {
    order += name;
    EXPECT_EQ(value, 7u);
  }
  EXPECT_EQ(order, L"zam");
  size = 2;
  length = 16;
  EXPECT_EQ(RegEnumValueW(values, 0, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_MORE_DATA);
  // Two bytes cannot hold a DWORD; the call fails but reports the 4 it needs.
  EXPECT_EQ(size, 4u);
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
  // Creates Parent and Child on the way to the value, which gives the test a key that has a
  // sub-key.
  testsupport::PresetRegistryValue(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Parent\\Child\\Value", 1);
  Key parent, child;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Parent", parent, KEY_ALL_ACCESS), ERROR_SUCCESS);
  ASSERT_EQ(Open(parent, L"Child", child, KEY_ALL_ACCESS), ERROR_SUCCESS);

  // The value was written as "Value", so deletion ignores case too, and the second attempt finds
  // nothing.
  EXPECT_EQ(RegDeleteValueW(child, L"VALUE"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(child, L"Value"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Parent"), ERROR_ACCESS_DENIED);  // it has a sub-key
  EXPECT_EQ(RegDeleteKeyW(parent, L"child"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(parent, L"Child"), ERROR_FILE_NOT_FOUND);
  // The handle of the deleted key knows that it is gone.
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(child, L"Value", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  // Works now that Child is gone, even though `parent` is still open on the key.
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Parent"), ERROR_SUCCESS);
}

TEST_F(RegistryTest, HandlesAndRights) {
  Key readOnly;
  // The requested access limits the handle and not the creation: the key is made, yet nothing can
  // be written through this handle.
  ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, kGlimra, readOnly, KEY_READ), ERROR_SUCCESS);
  const DWORD one = 1;
  EXPECT_EQ(RegSetValueExW(readOnly, L"X", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_ACCESS_DENIED);
  Key below;
  // What counts is the right of the parent handle; asking for full access to the new key does not
  // help.
  EXPECT_EQ(Create(readOnly, L"Below", below), ERROR_ACCESS_DENIED);

  Key writeOnly;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, kGlimra, writeOnly, KEY_WRITE), ERROR_SUCCESS);
  DWORD size = 0;
  // X was never stored, as its write was refused above. The answer is still a refusal and not "not
  // found", so rights are checked before the lookup.
  EXPECT_EQ(RegQueryValueExW(writeOnly, L"X", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueExW(writeOnly, L"Odd", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"ab"), 6),
            ERROR_INVALID_PARAMETER);  // not a whole number of WCHARs

  // A plain HKEY, because a Key would close it once more in its destructor.
  HKEY closed = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kGlimra, 0, KEY_READ, &closed), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
  Key classes;
  // HKEY_CLASSES_ROOT is not served as a root here, so it counts as a bad handle.
  EXPECT_EQ(Open(HKEY_CLASSES_ROOT, L"CLSID", classes), ERROR_INVALID_HANDLE);
  // Closing a predefined root is accepted, as in Win32.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, RegionalValuesComeFromTheLocaleUntilWritten) {
  const wchar_t* international = L"Control Panel\\International";
  // Nothing was written under this key, so these answers are supplied from the locale.
  EXPECT_EQ(QueryText(HKEY_CURRENT_USER, international, L"s1159"), L"AM");
  EXPECT_EQ(QueryText(HKEY_CURRENT_USER, international, L"sTimeFormat"), L"h:mm:ss tt");

  testsupport::PresetRegistryValue(L"HKEY_CURRENT_USER\\Control Panel\\International\\s1159", L"vorm.");
  EXPECT_EQ(QueryText(HKEY_CURRENT_USER, international, L"s1159"), L"vorm.");
  // Writing s1159 overrides that one value; its neighbour still comes from the locale.
  EXPECT_EQ(QueryText(HKEY_CURRENT_USER, international, L"s2359"), L"PM");

  // The new root comes without the "vorm." written above, so the German defaults can show.
  testsupport::ScopedPlatformRoot germanRoot;
  testsupport::ScopedEnvironment german(platform::kLocaleVariable, "de-DE");
  EXPECT_EQ(QueryText(HKEY_CURRENT_USER, international, L"sShortDate"), L"dd.MM.yyyy");
  // The value is present and empty for this locale; a value that could not be read would give
  // "<missing>".
  EXPECT_EQ(QueryText(HKEY_CURRENT_USER, international, L"s1159"), L"");
}

TEST_F(RegistryTest, DamagedHiveIsReportedNeverRead) {
  testsupport::PresetRegistryValue(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra\\LogLevel", L"debug");
  std::ifstream in(HivePath("HKLM"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();

  // Every cut of a good hive is refused; the sanitizers watch the reads.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    std::ofstream(HivePath("HKLM"), std::ios::binary | std::ios::trunc).write(whole.data(), static_cast<std::streamsize>(length));
    Key key;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, kGlimra, key), ERROR_BADDB) << length;
  }
  std::string bad = whole;
  bad[7] = '\x7F';  // the root key's name length now runs past the end
  std::ofstream(HivePath("HKLM"), std::ios::binary | std::ios::trunc) << bad;
  Key key;
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, kGlimra, key), ERROR_BADDB);
  EXPECT_EQ(QueryText(HKEY_CURRENT_USER, L"Control Panel\\International", L"s1159"), L"AM");  // other hives are fine

  // A half-written replacement left by a crash does not matter.
  std::ofstream(HivePath("HKLM"), std::ios::binary | std::ios::trunc) << whole;
  // The ten bytes stand in for a replacement that was interrupted. Reading must ignore them, and
  // the next write must succeed in spite of them and leave no .new file behind.
  std::ofstream(HivePath("HKLM") + ".new", std::ios::binary) << whole.substr(0, 10);
  EXPECT_EQ(QueryText(HKEY_LOCAL_MACHINE, kGlimra, L"LogLevel"), L"debug");
  testsupport::PresetRegistryValue(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra\\LogLevel", L"off");
  EXPECT_EQ(InChild([] { return QueryText(HKEY_LOCAL_MACHINE, kGlimra, L"LogLevel") == L"off" ? 0 : 1; }), 0);
  EXPECT_FALSE(std::filesystem::exists(HivePath("HKLM") + ".new"));
}

// The names a key and its values hold, or nullopt when the key cannot be
// read.
std::optional<std::vector<std::wstring>> NamesIn(HKEY root, const wchar_t* path) {
  Key key;
  if (Open(root, path, key) != ERROR_SUCCESS) return std::nullopt;
  std::vector<std::wstring> names;
  wchar_t name[64];
  DWORD length = 64;
  LSTATUS status = ERROR_SUCCESS;
  for (DWORD i = 0; (status = RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr)) ==
                    ERROR_SUCCESS;
       ++i, length = 64) {
    names.emplace_back(L"key " + std::wstring(name, length));
  }
  if (status != ERROR_NO_MORE_ITEMS) return std::nullopt;
  for (DWORD i = 0; length = 64, (status = RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr,
                                                         nullptr)) == ERROR_SUCCESS;
       ++i) {
    names.emplace_back(L"value " + std::wstring(name, length));
  }
  if (status != ERROR_NO_MORE_ITEMS) return std::nullopt;
  return names;
}

// UTF-16, the hive's form of names, has no form for a lone surrogate or a
// value past U+10FFFF: every function that takes such a name refuses it and
// leaves the hive as it was, so that another process reads every key of it.
TEST_F(RegistryTest, NamesUtf16CannotHoldAreRefusedAndTheHiveStaysWhole) {
  testsupport::PresetRegistryValue(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra\\LogLevel", L"debug");
  testsupport::PresetRegistryValue(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Other\\Value", 1);
  // Reads the file afresh on each call, so that two results can be compared byte for byte.
  const auto hiveBytes = [&] {
    std::ifstream in(HivePath("HKLM"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string before = hiveBytes();
  struct Case {
    const char* what;
    // The value 0x110000 needs a wchar_t wider than 16 bits, as on Linux, where one unit holds a
    // whole code point.
    wchar_t unit;
  } const cases[] = {
      {"a lone high surrogate", static_cast<wchar_t>(0xD800)},
      {"a lone low surrogate", static_cast<wchar_t>(0xDC00)},
      {"past U+10FFFF", static_cast<wchar_t>(0x110000)},
  };
  Key glimra;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, kGlimra, glimra, KEY_ALL_ACCESS), ERROR_SUCCESS);
  const DWORD one = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring name = std::wstring(L"a") + c.unit;
    EXPECT_EQ(RegSetValueExW(glimra, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_INVALID_PARAMETER);
    Key created;
    // The bad name sits in the middle of the path, so the valid "New" before it must not be
    // created either; the byte comparison below would reveal it.
    EXPECT_EQ(Create(glimra, (L"New\\" + name + L"\\Below").c_str(), created), ERROR_INVALID_PARAMETER);
    Key opened;
    EXPECT_EQ(Open(glimra, name.c_str(), opened), ERROR_INVALID_PARAMETER);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(glimra, name.c_str(), nullptr, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteValueW(glimra, name.c_str()), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKeyW(glimra, name.c_str()), ERROR_INVALID_PARAMETER);
  }
  EXPECT_EQ(hiveBytes(), before);
  EXPECT_EQ(InChild([] {
              const bool whole =
                  NamesIn(HKEY_LOCAL_MACHINE, kGlimra) == std::vector<std::wstring>{L"value LogLevel"} &&
                  NamesIn(HKEY_LOCAL_MACHINE, L"SOFTWARE") ==
                      std::vector<std::wstring>{L"key Other", L"key zandrel"} &&
                  QueryText(HKEY_LOCAL_MACHINE, kGlimra, L"LogLevel") == L"debug";
              return whole ? 0 : 1;
            }),
            0);
}

TEST_F(RegistryTest, HiveVersionChangesWithTheHive) {
  const std::uint64_t first = platform::RegistryHiveVersion(HKEY_CURRENT_USER);
  EXPECT_NE(first, 0u);
  EXPECT_EQ(QueryText(HKEY_CURRENT_USER, L"Control Panel\\International", L"s1159"), L"AM");
  // Reading a value in between must leave the version as it was.
  EXPECT_EQ(platform::RegistryHiveVersion(HKEY_CURRENT_USER), first);
  // Zero answers for a handle that names no hive, which is why a real hive must give something
  // else.
  EXPECT_EQ(platform::RegistryHiveVersion(nullptr), 0u);

  // A change made here, then one made by another process.
  testsupport::PresetRegistryValue(L"HKEY_CURRENT_USER\\Control Panel\\International\\s1159", L"am");
  const std::uint64_t changedHere = platform::RegistryHiveVersion(HKEY_CURRENT_USER);
  EXPECT_NE(changedHere, first);
  EXPECT_EQ(platform::RegistryHiveVersion(HKEY_CURRENT_USER), changedHere);
  EXPECT_EQ(InChild([] {
              try {
                testsupport::PresetRegistryValue(
                    L"HKEY_CURRENT_USER\\Control Panel\\International\\s1159", L"vorm.");
                return 0;
              } catch (...) {
                return 1;
              }
            }),
            0);
  // This process wrote nothing since `changedHere`, so the version has to reflect the child's
  // write.
  EXPECT_NE(platform::RegistryHiveVersion(HKEY_CURRENT_USER), changedHere);
  EXPECT_EQ(QueryText(HKEY_CURRENT_USER, L"Control Panel\\International", L"s1159"), L"vorm.");

  // Another root is another hive.
  const std::uint64_t beforeRootChange = platform::RegistryHiveVersion(HKEY_CURRENT_USER);
  const testsupport::ScopedPlatformRoot otherRoot;
  // Neither hive was written in between; the change of root alone must be visible in the version.
  EXPECT_NE(platform::RegistryHiveVersion(HKEY_CURRENT_USER), beforeRootChange);
}

}  // namespace
