// A unit's character and colours in text display, and the colour of its
// speech in meeting texts.
#include "defs/creature_flags.h"
#include "defs/histfig_vocab.h"
#include "defs/site_world_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "render/screen.h"
#include "units/profession_colors.h"
#include "units/unit.h"
#include "units/unit_glyph.h"
#include "world/world.h"

namespace {

// A profession range and its colour.
struct profession_colourst {
  int16_t first, last;
  int8_t foreground;
  bool bright;
};
constexpr profession_colourst PROFESSION_COLOURS[] = {
    {16, 21, 0, true},   {93, 97, 0, true},   {99, 101, 0, true},  {129, 129, 0, true},
    {37, 40, 1, false},  {83, 83, 1, false},  {25, 36, 1, true},   {84, 84, 1, true},   {126, 127, 1, true},
    {10, 15, 2, false},  {79, 79, 2, false},  {91, 91, 2, false},  {22, 24, 2, true},   {80, 80, 2, true},
    {92, 92, 2, true},   {85, 85, 3, false},  {86, 86, 3, true},   {87, 87, 4, false},  {103, 104, 4, false},
    {61, 65, 4, true},   {88, 88, 4, true},   {66, 73, 5, false},  {75, 75, 5, false},  {112, 125, 5, false},
    {128, 128, 5, false}, {134, 134, 5, false}, {76, 76, 5, true}, {41, 60, 6, false},  {77, 77, 6, false},
    {89, 89, 6, false},  {105, 111, 6, false}, {1, 4, 6, true},    {78, 78, 6, true},   {90, 90, 6, true},
    {0, 0, 7, false},    {74, 74, 7, false},   {81, 81, 7, false}, {130, 130, 7, false}, {5, 9, 7, true},
    {82, 82, 7, true},   {98, 98, 7, true},    {131, 133, 7, true},
};

// A dim foreground on its own colour would vanish: it turns black unless the
// background is black already.
void keep_visible() {
  if (gps.foreground == gps.background && !gps.bright && gps.background != 0)
    gps.set_color(0, gps.background, false);
}

}  // namespace

bool profession_color(int16_t profession, int8_t &foreground, bool &bright)
{
    for (const profession_colourst &c : PROFESSION_COLOURS)
        if (profession >= c.first && profession <= c.last) {
            foreground = c.foreground;
            bright = c.bright;
            return true;
        }
    return false;
}

void set_profession_color(int16_t profession, int32_t race, int32_t caste, int8_t background)
{
    world.raws.creatures.apply_color(race, caste, background);
    const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
    if (!(c && c->caste_flags.is_set(CASTE_RAW_FLAG_NO_UNIT_TYPE_COLOR))) {
        int8_t foreground = 7;
        bool bright = false;
        if (profession_color(profession, foreground, bright)) gps.set_color(foreground, background, bright);
    }
    keep_visible();
}

// The map, cages, portraits and riders all show the blinking glyph.
uint8_t unitst::get_display_char() const { return unit_blinking_glyph(*this); }

// A ghost shows pale; any other unit the colour of its profession for its
// creature, then of its office when the office has a colour of its own; a
// slave or prisoner shows grey, a deity bright brown. Effects and worn
// clothing join them with the records they read.
void unitst::select_display_colors(int8_t background) const
{
    if (flags3 & UNIT_FLAGS3_GHOST) {
        gps.set_color(7, 0, true);
        return;
    }
    set_profession_color(profession, race, caste, background);
    const history_figurest *figure = hist_figure_id == -1 ? nullptr : world.history.find_figure(hist_figure_id);
    if (figure) {
        if (const entity_positionst *office = figure->get_highest_position(-1, nullptr, nullptr);
            office && office->flags.is_set(POSITION_FLAG_USE_COLOR)) {
            const int8_t f = int8_t(office->color[0]), b = int8_t(office->color[1]);
            const bool br = office->color[2] != 0;
            if (b != 0) gps.set_color(f, b, br);
            else if (!br && f == background && background != 0) gps.set_color(0, background, false);
            else gps.set_color(f, background, br);
        }
        if (figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_SLAVE, -1) > 0 ||
            figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_PRISONER, -1) > 0 ||
            figure->get_hf_link_strength(HISTFIG_HF_LINK_IMPRISONER, -1) > 0)
            gps.set_color(background == 7 ? 0 : 7, background, false);
        if (figure->flags.is_set(HISTFIG_FLAG_DEITY)) gps.set_color(6, background, true);
    }
    keep_visible();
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
