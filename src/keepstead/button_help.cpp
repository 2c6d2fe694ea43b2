#include "keepstead/button_help.h"

#include "core/word_wrap.h"
#include "keepstead/game.h"

void fill_button_help(game_interfacest &gi)
{
  for (int32_t i = 0; i < BUTTON_HELP_COUNT; ++i) {
    // The wrap appends, so an entry is emptied first: filling twice must not
    // show every text twice.
    gi.button_help[i].clear();
    if (button_help_texts[i]) word_wrap_text(gi.button_help[i], button_help_texts[i], BUTTON_HELP_WIDTH);
  }
}
