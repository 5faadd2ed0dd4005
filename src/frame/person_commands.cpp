#include "frame/main_loop.h"

#include "format/story_numbers.h"
#include "pictures/show_picture.h"
#include "program/world_records.h"

namespace pp {
namespace {

// Selects person i + 1 after a walk over the records; the walk ends on the first or last record.
std::uint8_t SelectPerson(Program& p, std::uint8_t person, int i) {
  const int found = i + 1;
  const std::uint8_t step = PersonField(p, found, kPersonStep);
  if (step == 0) return person;
  DrawBankPicture(p, static_cast<std::int16_t>(found), kPortraitX, kPortraitY);
  p.story.CurrentStep = step;
  p.story.CurrentState =
      static_cast<std::uint16_t>(PersonField(p, found, kPersonFirstState) + step - 1);
  return static_cast<std::uint8_t>(found);
}

}  // namespace

void ClearLocalFlags(Program& p) {
  for (int flag = 0; flag < kLocalFlagCount; ++flag) SetFlag(p, flag, 0);
}

// With no current person (0) there is no place to walk from: the person commands then change
// nothing and draw nothing, as everywhere a person record would be read for person 0.
std::uint8_t PreviousPerson(Program& p, std::uint8_t person) {
  if (person < 1 || person > kPersonCount) return person;
  int i = person - 1;
  while (i > 0) {
    --i;
    if (PersonField(p, i + 1, kPersonStep) != 0) break;
  }
  return SelectPerson(p, person, i);
}

std::uint8_t NextPerson(Program& p, std::uint8_t person) {
  if (person < 1 || person > kPersonCount) return person;
  int i = person - 1;
  while (i < kPersonCount - 1) {
    ++i;
    if (PersonField(p, i + 1, kPersonStep) != 0) break;
  }
  return SelectPerson(p, person, i);
}

}  // namespace pp
