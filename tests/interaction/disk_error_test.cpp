// The disk-error prompt and the retry of a failed open.
#include <gtest/gtest.h>

#include "disk/open_with_retry.h"
#include "interaction/disk_error.h"
#include "interaction_fixture.h"

namespace pp::text_input_testing {
namespace {

class DiskErrorTest : public InteractionTest {
 protected:
  // As RunProgram installs it.
  DiskErrorTest() { p_.disk.Prompt = RetryPrompt; }
};

TEST_F(DiskErrorTest, AnOpenThatSucceedsShowsNothing) {
  folders_.Write("image0.bin", {1, 2, 3});
  const std::uint16_t handle = OpenWithRetry(p_, "image0.bin");
  std::array<std::uint8_t, 4> bytes{};
  EXPECT_EQ(machine_.files.Read(handle, bytes).value, 3);
  EXPECT_EQ(bytes[2], 3);
  EXPECT_EQ(Ops(), "");
  EXPECT_EQ(host_.polls, 0);
}

TEST_F(DiskErrorTest, AFailedOpenPromptsAndRetriesAfterTwoKeyEvents) {
  struct Case {
    std::deque<Bytes> keys;
    int key_events;
  };
  // Two keys, or one extended key whose two bytes satisfy both waits.
  const Case cases[] = {{{{'a'}, {'b'}, {'c'}}, 2}, {{{0, 75}, {'c'}}, 1}};
  for (const Case& c : cases) {
    const std::string name = "music" + std::to_string(c.key_events) + ".bin";
    calls_.clear();
    host_ = ScriptedKeys{};
    host_.keys = c.keys;
    // The disk is put in while the prompt waits.
    host_.at_first_poll = [&] { folders_.Write(name, {9}); };
    p_.text.TextColour = 4;

    const std::uint16_t handle = OpenWithRetry(p_, name.c_str());
    std::array<std::uint8_t, 1> byte{};
    EXPECT_EQ(machine_.files.Read(handle, byte).value, 1);
    EXPECT_EQ(byte[0], 9);
    EXPECT_EQ(host_.fed, c.key_events);
    EXPECT_TRUE(machine_.console.Empty());

    // One failed open: the window cleared twice, then the two lines.
    ASSERT_EQ(Ops(), "WW" + std::string(42, 'C'));
    EXPECT_EQ(Drawn(),
              " - DISK ERROR      - "
              " - PRESS ANY KEY   - ");
    for (std::size_t k : {2, 23}) {
      EXPECT_EQ(calls_[k].cursor.row, k == 2 ? 19 : 21);
      EXPECT_EQ(calls_[k].cursor.column, 11);
      EXPECT_EQ(calls_[k].colour, 4);
    }
  }
}

}  // namespace
}  // namespace pp::text_input_testing
