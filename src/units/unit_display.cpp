// A unit's character and colours in text display, and the colour of its
// speech in meeting texts.
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "render/screen.h"
#include "units/unit.h"
#include "world/world.h"

uint8_t unitst::get_display_char() const { return world.raws.creatures.get_tile(race, caste, true, false); }

// The colours of the unit's race and caste; the colours of professions,
// offices, effects and worn clothing join them with the unit text.
void unitst::select_display_colors(int8_t background) const
{
    world.raws.creatures.apply_color(race, caste, background);
}

// Citizens speak in magenta, visitors in cyan, anyone else in red. A visiting
// civilisation's own colour comes with the entity definitions' colours.
void unitst::set_speaker_color() const
{
    if (is_player_civ_member())
        gps.set_color(5, 0, true);
    else if (flags2 & UNIT_FLAGS2_VISITOR)
        gps.set_color(3, 0, true);
    else
        gps.set_color(4, 0, true);
}
