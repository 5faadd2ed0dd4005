// What is read aloud and when, against a sink that keeps what it was asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/speech.h"

namespace pp::host {
namespace {

// "say:TEXT" and "stop", in order.
class FakeSink final : public SpeechSink {
 public:
  void Say(const std::string& text) override { calls.push_back("say:" + text); }
  void Stop() override { calls.push_back("stop"); }
  // Cleared between steps, so each expectation lists only the calls made since.
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;
using platform::DialogueStage;
using platform::TextPlace;

StoryText Text(const std::string& words) {
  return {TextPlace::kTextWindow, {18, 10}, words};
}

// The choices keep their leading mark, which the narrator has to drop before speaking. current
// counts from 0, so 1 is the coffee.
StoryDialogue Choices(DialogueStage stage, int current) {
  StoryDialogue d;
  d.stage = stage;
  d.current = current;
  d.choices = {"> Where is he?", "> A coffee."};
  return d;
}

// The zone is given apart from the cell, so a test can move the pointer without leaving its zone.
// -1 stands for no zone.
platform::PointerPlace At(int zone, std::uint16_t column = 5) {
  return {{22, column}, zone};
}

TEST(NarratorTest, TextsOfOneTurnQueueAndTheFirstAfterAKeyCancelsThem) {
  FakeSink sink;
  Narrator narrator(&sink, true);
  narrator.Words(Text("Marguerite: Evening!"));
  narrator.Words(Text("> Where is he?"));
  EXPECT_EQ(sink.calls, (Calls{"say:Marguerite: Evening!", "say:Where is he?"}));
  sink.calls.clear();
  // The expected calls show one stop ahead of the new words, but not whether it is sent here or by
  // the next text. The second text must queue without another stop.
  narrator.PlayerActed();
  narrator.Words(Text("Nobody knows."));
  narrator.Words(Text("> Thanks."));
  EXPECT_EQ(sink.calls, (Calls{"stop", "say:Nobody knows.", "say:Thanks."}));
}

TEST(NarratorTest, EnteringTheConfirmZoneSaysTheChoiceOnceAVisit) {
  FakeSink sink;
  Narrator narrator(&sink, true);
  narrator.Pointer(At(4));  // talk, before the dialogue
  narrator.Dialogue(Choices(DialogueStage::kOpen, 0));
  narrator.Dialogue(Choices(DialogueStage::kStep, 1));
  // Drops whatever the talk zone and the dialogue's opening said, leaving only the confirm zone's
  // calls to check.
  sink.calls.clear();
  narrator.Pointer(At(5, 18));
  narrator.Pointer(At(5, 19));  // a move within the zone
  narrator.Pointer(At(5, 18));
  EXPECT_EQ(sink.calls, (Calls{"stop", "say:choose: A coffee."}));
  // Leaving and coming back makes a new visit, so the choice is said again. It is still the
  // coffee, because pointing at the next-answer zone does not step the dialogue.
  narrator.Pointer(At(1));
  narrator.Pointer(At(5));
  EXPECT_EQ(sink.calls, (Calls{"stop", "say:choose: A coffee.", "stop", "say:next answer", "stop",
                               "say:choose: A coffee."}));
  // Once the choice is confirmed the dialogue is over: its zones have nothing to say.
  narrator.Dialogue(Choices(DialogueStage::kConfirmed, 1));
  sink.calls.clear();
  narrator.Pointer(At(1));
  narrator.Pointer(At(5));
  narrator.Pointer(At(-1));
  EXPECT_TRUE(sink.calls.empty());
  // Talk does not belong to the dialogue, so it still speaks after the confirmation.
  narrator.Pointer(At(4));
  EXPECT_EQ(sink.calls, (Calls{"stop", "say:talk"}));
}

TEST(NarratorTest, TurningItOffStopsSpeechAndKeepsItQuietWhileFollowingThePlay) {
  FakeSink sink;
  Narrator narrator(&sink, true);
  narrator.Words(Text("A long story."));
  narrator.SetEnabled(false);
  EXPECT_EQ(sink.calls, (Calls{"say:A long story.", "stop"}));
  sink.calls.clear();
  narrator.Words(Text("Not said."));
  // Nothing is said while off, but the stage and current choice must still be stored: the last
  // expectation below names choice 0 from this call.
  narrator.Dialogue(Choices(DialogueStage::kOpen, 0));
  narrator.Pointer(At(5));
  // Turning it off twice must not send a second stop.
  narrator.SetEnabled(false);
  EXPECT_TRUE(sink.calls.empty());
  // Back on, it knows the dialogue it kept following.
  narrator.SetEnabled(true);
  // The pointer was last seen in zone 5 while speech was off, so it goes elsewhere first to make
  // the return a fresh visit.
  narrator.Pointer(At(1));
  narrator.Pointer(At(5));
  EXPECT_EQ(sink.calls, (Calls{"stop", "say:next answer", "stop", "say:choose: Where is he?"}));
  // Without a sink nothing is said and nothing breaks.
  Narrator silent(nullptr, true);
  silent.Words(Text("x"));
  silent.Pointer(At(4));
}

TEST(NarratorTest, LinesAreSaidAsOneSentenceWithoutTheAnswersMark) {
  struct Case {
    const char* shown;
    const char* said;
  };
  // Marks are dropped only at the start of a line, however many there are, and a line break
  // becomes a space. The sign inside "3 > 2" therefore stays.
  for (const Case c :
       {Case{"Nobody has seen\nhim since Sunday.", "Nobody has seen him since Sunday."},
        Case{"> I'll ask Pépin.", "I'll ask Pépin."}, Case{">> Two\n> lines", "Two lines"},
        Case{"3 > 2", "3 > 2"}, Case{"", ""}}) {
    EXPECT_EQ(SpokenWords(c.shown), c.said) << c.shown;
  }
}

TEST(NarratorTest, TheEndIsSaidInWords) {
  FakeSink sink;
  Narrator narrator(&sink, true);
  // The text is empty, so the spoken sentence must come from the kEnd place alone.
  narrator.Words({TextPlace::kEnd, {}, ""});
  EXPECT_EQ(sink.calls, (Calls{"say:The end. Escape closes the story."}));
}

}  // namespace
}  // namespace pp::host
