/*
 * Brackets a screen drawing so that the pointer's saved background stays current.
 */
#include "display/pointer_rule.h"

#include "program/program.h"

namespace pp {

void PointerRuleBefore(Program& p) {
  if (p.input.PointerVisible == 1) p.display.Driver.ErasePointer(p);
}

void PointerRuleAfter(Program& p) {
  if (p.input.PointerVisible == 1) {
    // Saved first, or the pointer's own pixels would become background.
    p.display.Driver.SavePointerBackground(p);
    p.display.Driver.DrawPointer(p);
  }
}

}  // namespace pp
