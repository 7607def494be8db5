/*
 * Checks that registry values pass between processes: this process writes a value, a child running
 * the copy peer copies it to another key, and this process reads the copy. Both processes work
 * under the same platform root.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/ScopedPlatformRoot.h"
#include "unmanaged/registry/WinRegistry.h"
#include "unmanaged/registry/WinRegistryKey.h"

namespace {

using namespace zandrel;

const std::wstring kMachineKeyPath = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra";

// Runs the copy peer (RegistryCopyPeer.cpp) in a child process, which shares
// the test's platform root through its environment; its exit status.
int CopyInChild(const char* from, const char* to) {
  const pid_t child = fork();
  if (child == 0) {
    // The list of a variadic call must end in a null of pointer type, hence the cast.
    execl(REGISTRY_COPY_PEER, REGISTRY_COPY_PEER, from, to, static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves without running the exit handlers or flushing
    // the buffers inherited from the test process.
    _exit(127);
  }
  int status = -1;
  // A failed fork or wait, like a child ended by a signal, gives -1, which no exit status can be.
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WinRegistryProcessTest, AValueWrittenInOneProcessIsReadInAnother) {
  testsupport::ScopedPlatformRoot root;
  for (const std::wstring& text :
       {std::wstring(256, L'q'), std::wstring(L"Gr\u00FC\u00DFe \u4E16\u754C \U0001F600")}) {
    SCOPED_TRACE(text.size());
    WinRegistryKey(kMachineKeyPath, KEY_WRITE).SetValue(L"Written", text);

    ASSERT_EQ(CopyInChild("HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra\\Written",
                          "HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Copies\\Copied"),
              0);

    // The peer copies a missing source as empty text, and a missing copy reads as <missing>;
    // neither can pass for the text written.
    EXPECT_EQ(WinRegistry::GetValue<std::wstring>(
                  L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Copies\\Copied", L"<missing>"),
              text);
  }
}

}  // namespace
