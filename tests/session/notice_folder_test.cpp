// The save folder's notices: what became of each file written, told by the folder itself.
#include "session/notice_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/faulty_folder.h"
#include "platform/memory_folder.h"
#include "session/session.h"

namespace pp::session {
namespace {

using Kind = FileNotice::Kind;

// Stacks a notice folder on a faulty folder on a memory folder that already holds "old", so a test
// can make the lower layers fail and read what the top one told. The callback captures this, so a
// Watched must stay where it was built; notices is declared before folder and so outlives it.
struct Watched {
  std::vector<FileNotice> notices;
  platform::FaultyFolder* faults = nullptr;
  std::unique_ptr<NoticeFolder> folder;
  Watched() {
    auto faulty = std::make_unique<platform::FaultyFolder>(
        std::make_unique<platform::MemoryFolder>(platform::MemoryFiles{{"old", {1, 2}}}));
    // Taken before the move hands ownership to folder; the pointer is good only while folder
    // lives.
    faults = faulty.get();
    folder = std::make_unique<NoticeFolder>(std::move(faulty),
                                            [this](const FileNotice& n) { notices.push_back(n); });
  }
  // Creates, writes `bytes` and closes; Close's answer.
  bool Write(std::string_view name, std::size_t bytes) {
    std::unique_ptr<platform::FolderFile> file = folder->Create(name);
    // A refused create gives false too, with no file to write or close.
    if (file == nullptr) return false;
    const std::vector<std::uint8_t> data(bytes, 7);
    file->Write(data);
    return file->Close();
  }
};

TEST(NoticeFolderTest, TellsWhatBecameOfEachWrite) {
  Watched w;
  EXPECT_TRUE(w.Write("a.tmp", 10));
  EXPECT_TRUE(w.folder->Rename("a.tmp", "a"));
  EXPECT_TRUE(w.folder->Remove("old"));
  EXPECT_FALSE(w.folder->Remove("none")) << "nothing removed, nothing told";
  platform::FolderOpen opened = w.folder->Open("a", false);
  ASSERT_NE(opened.file, nullptr);
  EXPECT_TRUE(opened.file->Close()) << "a read is no write";
  // The comparison is ordered: a rename tells the old name removed, then the new one written. The
  // failed remove and the read add nothing.
  EXPECT_EQ(w.notices, (std::vector<FileNotice>{{Kind::kWritten, "a.tmp"},
                                                {Kind::kRemoved, "a.tmp"},
                                                {Kind::kWritten, "a"},
                                                {Kind::kRemoved, "old"}}));

  // A write cut short, a create refused, a rename refused: each a failure of its name.
  w.notices.clear();
  platform::FaultPlan plan;
  plan.fail_create = {"b"};
  // Matched against the name renamed to, so "c.tmp" itself is still written.
  plan.fail_rename = {"c"};
  plan.half_write = {"h"};
  w.faults->SetPlan(plan);
  EXPECT_FALSE(w.Write("b", 4));
  // The result is left unchecked; the notice is what counts here.
  w.Write("h", 4);
  EXPECT_TRUE(w.Write("c.tmp", 4));
  EXPECT_FALSE(w.folder->Rename("c.tmp", "c"));
  // The refused rename gives one failure under "c" and no removal of "c.tmp".
  EXPECT_EQ(w.notices, (std::vector<FileNotice>{{Kind::kFailed, "b"},
                                                {Kind::kFailed, "h"},
                                                {Kind::kWritten, "c.tmp"},
                                                {Kind::kFailed, "c"}}));
  // A muted folder tells nothing.
  w.notices.clear();
  w.folder->Mute();
  // Muting stops the notices, not the writing.
  EXPECT_TRUE(w.Write("d", 1));
  EXPECT_TRUE(w.notices.empty());
}

TEST(NoticeFolderTest, SlotsOfTheSavedGamesFiles) {
  struct Case {
    const char* name;
    int slot;
  };
  // Case is ignored; one digit must follow "skar", then nothing, ".tmp" or ".bak". So "Skar9.BAK"
  // gives 9, but "skar12" and "skar3." give -1.
  for (const Case c :
       {Case{"skar0", 0}, Case{"SKAR7", 7}, Case{"skar3.tmp", 3}, Case{"Skar9.BAK", 9},
        Case{"skar3.png", -1}, Case{"skar", -1}, Case{"skarx", -1}, Case{"skar12", -1},
        Case{"skar3.", -1}, Case{"perstmp.dat", -1}, Case{"", -1}}) {
    EXPECT_EQ(SlotOfFile(c.name), c.slot) << c.name;
  }
}

}  // namespace
}  // namespace pp::session
