// The retry of a failed open, on its own: the installed prompt once per failure, and an end of
// the program when no prompt is installed.
#include <gtest/gtest.h>

#include <array>

#include "disk/open_with_retry.h"
#include "host/run_to_exit.h"
#include "support/temp_folders.h"

namespace pp {
namespace {

class OpenWithRetryTest : public ::testing::Test {
 protected:
  testing::TempFolders folders_{"pp-disk"};
  platform::Machine machine_{folders_.Config(false)};
  Program p_{machine_};
};

// The prompts a test's prompt has shown, and the failed open it puts the disk in after.
int prompts = 0;
int prompts_before_disk = 0;
testing::TempFolders* disk_folders = nullptr;

void CountingPrompt(Program&) {
  if (++prompts == prompts_before_disk) disk_folders->Write("tune3.bin", {7});
}

TEST_F(OpenWithRetryTest, TheInstalledPromptShowsOncePerFailedOpen) {
  for (int failures : {0, 1, 3}) {
    std::filesystem::remove(folders_.data() / "tune3.bin");
    if (failures == 0) folders_.Write("tune3.bin", {7});
    prompts = 0;
    prompts_before_disk = failures;
    disk_folders = &folders_;
    p_.disk.Prompt = CountingPrompt;
    const std::uint16_t handle = OpenWithRetry(p_, "tune3.bin");
    std::array<std::uint8_t, 2> byte{};
    EXPECT_EQ(machine_.files.Read(handle, byte).value, 1);
    EXPECT_EQ(byte[0], 7);
    EXPECT_EQ(prompts, failures);
    machine_.files.Close(handle);
  }
}

TEST_F(OpenWithRetryTest, WithNoPromptAFailedOpenEndsTheProgram) {
  ASSERT_EQ(p_.disk.Prompt, nullptr);
  EXPECT_EQ(host::RunToExit([&] {
              OpenWithRetry(p_, "missing.bin");
              return 0;
            }),
            1);
}

}  // namespace
}  // namespace pp
