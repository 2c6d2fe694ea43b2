/*
 * Works out how a unit is named in text and which pronouns stand for it. The name comes from the
 * unit itself or, through world history, from its figure or that figure's current identity; the
 * pronoun part fills tags in the caller's string in place. The two share no state.
 */
#include "units/syndromes/name_in_use.h"

#include "core/game_mode.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "world/world.h"

const namest &unitst::get_current_name() const
{
    if (hist_figure_id == -1) return name;
    // The const_cast lets this const query hand over the unit's index hint.
    const history_figurest *figure = world.history.find_figure(hist_figure_id, const_cast<unitst *>(this)->hist_figure_index_hint);
    if (!figure) return name;
    // A figure living under an assumed identity is known by that identity.
    if (figure->info && figure->info->reputation && figure->info->reputation->current_identity_id != -1) {
        if (const identityst *identity = find_identity(figure->info->reputation->current_identity_id))
            return identity->get_name();
    }
    // Also reached when the identity id is set but finds no identity.
    return figure->name;
}

namespace {

void replace_every_tag(std::string &text, const char *tag, const char *word)
{
    const std::string tag_text(tag);
    // Each search restarts at the front, so a word containing its own tag would loop forever; the
    // words passed below contain none.
    for (size_t at = text.find(tag_text); at != std::string::npos; at = text.find(tag_text))
        text.replace(at, tag_text.size(), word);
}

}  // namespace

void replace_pronoun_tags(const unitst &unit, std::string &text)
{
    if (gamemode == GAMEMODE_ADVENTURE && !world.units_active.empty() && world.adventurer == &unit) {
        replace_every_tag(text, "<pro_sub>", "you");
        replace_every_tag(text, "<pro_obj>", "you");
        replace_every_tag(text, "<pro_pos>", "your");
        return;
    }
    const char *sub = "it", *obj = "it", *pos = "its";
    if (unit.sex == 1) {
        sub = "he";
        obj = "him";
        pos = "his";
    } else if (unit.sex == 0) {
        sub = "she";
        obj = "her";
        pos = "her";
    }
    replace_every_tag(text, "<pro_sub>", sub);
    replace_every_tag(text, "<pro_obj>", obj);
    replace_every_tag(text, "<pro_pos>", pos);
}
