/*
 * Lets the pad answer the game's slot and quit prompts, and hides the buttons used there from the
 * game. Frame runs once per frame: it drops released buttons from taken_, lets Answer act if the
 * session waits at a prompt, then moves the session's keys into the frame's inputs. ForGame
 * subtracts taken_ from the pad, so it has to follow Frame for a press at a prompt to be hidden in
 * that same frame.
 */
#include "libretro/pad_prompts.h"

#include "words/translate.h"

namespace pp::libretro {
namespace {

// Each button of `a` that `keep` holds (the stick is left alone).
PadState Masked(const PadState& a, const PadState& keep, bool invert) {
  // With invert false a button stays only if keep has it too; with invert true, only if keep lacks
  // it.
  auto f = [invert](bool x, bool k) { return x && (invert ? !k : k); };
  PadState out = a;
  out.up = f(a.up, keep.up);
  out.down = f(a.down, keep.down);
  out.left = f(a.left, keep.left);
  out.right = f(a.right, keep.right);
  out.a = f(a.a, keep.a);
  out.b = f(a.b, keep.b);
  out.start = f(a.start, keep.start);
  out.y = f(a.y, keep.y);
  return out;
}

bool Pressed(bool before, bool now) {
  return now && !before;
}

}  // namespace

PadState PadPrompts::ForGame(const PadState& pad) const {
  return Masked(pad, taken_, true);
}

void PadPrompts::Frame(const PadState& pad, session::Session* session, const Say& say,
                       std::vector<InputEvent>* inputs) {
  // Let go, a button is the game's again.
  taken_ = Masked(taken_, pad, false);
  if (session != nullptr) {
    const session::Wait wait = session->wait();
    if (wait == session::Wait::kSaveSlot || wait == session::Wait::kLoadSlot ||
        wait == session::Wait::kQuitAnswer) {
      Answer(pad, wait, *session, say);
    } else {
      // Away from the prompts the flag is cleared, so the next slot prompt announces its slot
      // again.
      slot_said_ = false;
    }
    // Drained after Answer, so that keys the session has ready because of an answer go into this
    // frame's inputs.
    for (const host::DosKey& key : session->TakeKeys()) {
      inputs->push_back(key.extended() ? InputEvent{InputKind::kExtended, key.scan_code, 0, 0}
                                       : InputEvent{InputKind::kByte, key.code, 0, 0});
    }
  }
  // Stored last, because Answer finds new presses by comparing the pad with the frame before.
  held_ = pad;
}

void PadPrompts::SaySlot(session::Wait wait, const Say& say) const {
  const std::string slot = std::to_string(slot_);
  say(wait == session::Wait::kSaveSlot
          ? Tr("Save in slot {1}: left and right choose, A takes it, B cancels", {slot})
          : Tr("Load from slot {1}: left and right choose, A takes it, B cancels", {slot}));
}

void PadPrompts::Answer(const PadState& pad, session::Wait wait, session::Session& session,
                        const Say& say) {
  // Every button held at a prompt is the prompt's.
  taken_.up = taken_.up || pad.up;
  taken_.down = taken_.down || pad.down;
  taken_.left = taken_.left || pad.left;
  taken_.right = taken_.right || pad.right;
  taken_.a = taken_.a || pad.a;
  taken_.b = taken_.b || pad.b;
  taken_.start = taken_.start || pad.start;
  taken_.y = taken_.y || pad.y;
  if (wait == session::Wait::kQuitAnswer) {
    // Only a fresh press answers: a button already down when the prompt opened is kept from the
    // game but chooses nothing. Yes wins if both come in one frame.
    if (Pressed(held_.y, pad.y) || Pressed(held_.a, pad.a)) {
      session.Do(session::Action::kYes);
    } else if (Pressed(held_.b, pad.b)) {
      session.Do(session::Action::kNo);
    }
    return;
  }
  if (!slot_said_) {
    slot_said_ = true;
    SaySlot(wait, say);
  }
  // Left and right pressed in the same frame cancel out.
  const int step =
      (Pressed(held_.right, pad.right) ? 1 : 0) - (Pressed(held_.left, pad.left) ? 1 : 0);
  if (step != 0) {
    // Adding 10 keeps the remainder from going negative: slot 0 with step -1 gives 9, and slot 9
    // with step 1 gives 0.
    slot_ = (slot_ + step + 10) % 10;
    SaySlot(wait, say);
  }
  if (Pressed(held_.a, pad.a)) {
    session.Do(session::Action::kSlotDigit, slot_);
  } else if (Pressed(held_.b, pad.b)) {
    session.Do(session::Action::kCancel);
  }
}

}  // namespace pp::libretro
