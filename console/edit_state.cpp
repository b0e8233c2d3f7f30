/*
 * Creates a game's console edit state on first mutable access; const readers share one default
 * state until then.
 */
#include "console/edit_state.h"

#include <memory>

#include "game/gameform.h"

namespace console {

EditState& EditOf(game::TGameform& g) {
  if (!g.console_edit) g.console_edit = std::make_shared<EditState>();
  return *g.console_edit;
}

const EditState& EditOf(const game::TGameform& g) {
  static const EditState kNew;
  return g.console_edit ? *g.console_edit : kNew;
}

}  // namespace console
