// The profession label of a unit, assembled from its title (its own words,
// the creature's renaming or the profession table, an office, slavery or
// captivity), its ghostliness, the display name a syndrome gives it, the
// race word and the name the viewer knows.
#include "units/profession_label.h"

#include "core/game_mode.h"
#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "history/figure_highest_position.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/identity.h"
#include "history/name.h"
#include "history/world_history.h"
#include "units/profession_names.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int32_t GAMETYPE_ADVENTURE = 1, GAMETYPE_ARENA_SECOND = 5;
constexpr int32_t VISUAL_TRUE_SELF_KNOWN = 1;

// Which of its names the viewer knows the unit by.
enum class known_name { unknown, own, identity };

// In the adventure game the adventurer knows a name it learned in person or
// the people the unit belongs to; elsewhere every name is known.
known_name knowledge_of(const unitst &unit, const identityst *identity)
{
    // Outside the adventure game an assumed identity, if there is one, always supplies the name.
    if (gametype != GAMETYPE_ADVENTURE) return identity ? known_name::identity : known_name::own;
    if (world.units_active.empty() || !world.adventurer) return known_name::unknown;
    const history_figurest *viewer = world.history.find_figure(world.adventurer->hist_figure_id);
    if (!viewer) return known_name::unknown;
    // A viewer figure without relationship memory knows nobody, not even members of its own
    // groups.
    const history_figure_relationship_profilest *memory = viewer->info ? viewer->info->relationship.get() : nullptr;
    if (!memory) return known_name::unknown;
    known_name known = known_name::unknown;
    if (unit.hist_figure_id != -1)
        for (const auto &record : memory->hf_visual) {
            if (!record || record->hf_id != unit.hist_figure_id) continue;
            // Knowing the true self outranks any known identity, so this returns before the
            // identity list is searched.
            if (record->flags & VISUAL_TRUE_SELF_KNOWN) return known_name::own;
            if (identity)
                for (int32_t id : record->known_identity_id)
                    if (id == identity->id) known = known_name::identity;
            // Only the first record for the figure counts.
            break;
        }
    // Checked even after an identity was recognised: belonging to a group the viewer remembers
    // gives the unit's own name instead.
    if (unit.cultural_identity != -1)
        for (int32_t id : memory->group_ids)
            if (id == unit.cultural_identity) return known_name::own;
    return known;
}

// A blank and the name the viewer knows the unit by, when it has one.
void append_known_name(const unitst &unit, const identityst *identity, std::string &out, bool test_has_name)
{
    const namest &source = identity ? identity->get_name() : unit.name;
    // Tests the identity's name when there is one, even if the viewer would end up being shown the
    // unit's own name.
    if (test_has_name && !source.has_name) return;
    std::string spelled;
    switch (knowledge_of(unit, identity)) {
    case known_name::own: unit.name.get_native_name(spelled); break;
    case known_name::identity: source.get_native_name(spelled); break;
    case known_name::unknown: return;
    }
    // Only a caller that skipped the has_name test gets here with an empty spelling, and it
    // receives a lone blank. A name the viewer does not know adds nothing, since that case has
    // already returned.
    if (!test_has_name && spelled.empty()) {
        out += " ";
        return;
    }
    if (!spelled.empty()) out += " " + spelled;
}

// The refinement of an untitled unit by the office it or its spouse holds,
// its slavery and its captivity.
void refine_untitled(const history_figurest *figure, int16_t profession, std::string &title)
{
    if (!figure) return;
    bool spouse = false;
    // The call sets spouse by reference, which then selects between the holder's titles and the
    // spouse's.
    if (const entity_positionst *position = get_highest_position_or_spouse(*figure, -1, spouse, nullptr, nullptr)) {
        const bool female = figure->gender == 0, male = figure->gender == 1;
        const std::string &plain = spouse ? position->spouse_name[0] : position->name[0];
        const std::string &woman = spouse ? position->spouse_female[0] : position->name_female[0];
        const std::string &man = spouse ? position->spouse_male[0] : position->name_male[0];
        // The word for the figure's gender is used if the position has one; otherwise, or for any
        // other gender value, the plain word. The result replaces the earlier title entirely.
        title = female && !woman.empty() ? woman : male && !man.empty() ? man : plain;
        capitalize_string_words(title);
    }
    const bool young = profession == PROFESSION_CHILD || profession == PROFESSION_BABY;
    // The young keep their title and gain the word, while for others the word replaces it. With
    // both marks a child titled "Child" becomes "Child Slave Prisoner", but an adult ends as just
    // "Prisoner", since that mark comes last.
    const auto mark = [&](const char *word) {
        if (young && !title.empty()) title += std::string(" ") + word;
        else title = word;
    };
    if (figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_SLAVE, -1) > 0) mark("Slave");
    if (figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_PRISONER, -1) > 0 ||
        figure->get_hf_link_strength(HISTFIG_HF_LINK_IMPRISONER, -1) > 0)
        mark("Prisoner");
}

} // namespace

// Settles the special cases first (arena, posing as a deity or force, a raised body's name), each
// with its own return. Otherwise it picks a title, then builds the label from left to right:
// article, prefix, ghost word, syndrome adjective, race, syndrome noun, title, known name. Each
// part adds its own blank, so reordering them also means reworking the spacing.
void get_profession_label(const unitst &unit, std::string &out)
{
    out.clear();
    const std::string *raised_name = unit.undead_info && !unit.undead_info->name.empty() ? &unit.undead_info->name : nullptr;
    // Arena labels are a bare name, without article, profession or race.
    if (gametype == GAMETYPE_ARENA || gametype == GAMETYPE_ARENA_SECOND) {
        out = raised_name ? *raised_name : unit.name.firstname;
        return;
    }

    const history_figurest *figure = unit.hist_figure_id == -1 ? nullptr : world.history.find_figure(unit.hist_figure_id);
    const identityst *identity = unit.get_current_identity();
    int16_t profession = unit.profession;
    if (identity) {
        const history_figurest *posed = identity->impersonated_hf == -1 ? nullptr : world.history.find_figure(identity->impersonated_hf);
        // The byte count is checked first so that is_set is asked only of a figure that has flag
        // storage.
        if (posed && posed->flags.byte_count > 0) {
            if (posed->flags.is_set(HISTFIG_FLAG_DEITY)) {
                out = "the deity";
                append_known_name(unit, identity, out, true);
                return;
            }
            if (posed->flags.is_set(HISTFIG_FLAG_FORCE)) {
                out = "the force";
                append_known_name(unit, identity, out, false);
                return;
            }
        }
        // From here on the assumed profession stands in for the real one; -1 leaves the unit's
        // own.
        if (identity->profession != -1) profession = identity->profession;
    }

    if (raised_name) {
        out = "the " + *raised_name;
        append_known_name(unit, identity, out, true);
        return;
    }

    const bool overridden = unit.effect_has_name;
    // With -1 here a raised or renamed body does not match the viewer's race, so its race word is
    // not dropped as familiar and it is not called "Peasant".
    const int32_t viewer_race = unit.undead_info || overridden ? -1 : current_viewer_race();
    std::string title, prefix;
    bool omit_race = false, peasant = false;
    const creature_handlerst &creatures = world.raws.creatures;
    // The title comes from the first source that applies: custom words, then the creature's own
    // name for the profession, then the general table.
    if (!unit.custom_profession.empty()) {
        title = unit.custom_profession;
    } else if (profession >= 0 && profession <= PROFESSION_LAST &&
               creatures.has_profession_name(unit.race, unit.caste, profession)) {
        creatures.get_profession_name(title, unit.race, unit.caste, profession, false, false);
        // Raises the first letter only: "fish cleaner" becomes "Fish cleaner". Text from the table
        // has its words capitalized instead.
        if (!title.empty() && title[0] >= 'a' && title[0] <= 'z') title[0] = char(title[0] - 'a' + 'A');
        // The creature's own term stands alone, without the race word.
        omit_race = true;
    } else {
        get_profession_name(title, prefix, profession, unit.race, omit_race, unit.caste, false, true);
        capitalize_string_words(prefix);
        const bool child = profession == PROFESSION_CHILD || profession == PROFESSION_BABY;
        // With no usable title or prefix, a unit of the viewer's race becomes "Peasant"; one of
        // another race keeps an empty title and is later named by its race.
        if (!child && (title.empty() || profession < 0 || profession > PROFESSION_LAST) && prefix.empty()) {
            title.clear();
            if (unit.race == viewer_race) {
                title = "Peasant";
                peasant = true;
            }
        }
        // Children are refined even when they have a title; others only when they have neither a
        // prefix nor a title beyond "Peasant".
        if (child || (prefix.empty() && (peasant || title.empty()))) {
            const std::string before = title;
            refine_untitled(figure, profession, title);
            // An office or captivity has replaced the filler word, and clearing the mark keeps the
            // ghost step below from erasing it.
            if (title != before) peasant = false;
        }
    }

    // A baby is no "the".
    if (!(profession == PROFESSION_BABY && unit.custom_profession.empty())) out = "the ";
    if (!prefix.empty()) out += prefix + " ";
    if ((unit.flags3 & UNIT_FLAGS3_GHOST) && !overridden) {
        if (!out.empty() && out.back() != ' ') out += " ";
        // "Peasant" is dropped for ghosts, so one of the viewer's race reads "the Ghost", while a
        // miner reads "the Ghostly Miner".
        if (peasant) title.clear();
        // Asks for the viewer's race afresh, because viewer_race is -1 for a unit with
        // undead_info.
        if (title.empty() && unit.race == current_viewer_race()) {
            out += "Ghost";
            omit_race = true;
        } else {
            out += "Ghostly ";
        }
    }
    // The name a syndrome gives the body: its adjective stands before the
    // title only while it names no noun.
    const std::string *noun = overridden ? &unit.effect_name : nullptr;
    if (noun && noun->empty() && !unit.effect_name_adjective.empty()) {
        out += unit.effect_name_adjective + " ";
        if (unit.race == current_viewer_race()) out += "One";
    }
    // A foreign unit titled "Lasher" reads "the Goblin Lasher". With an empty title no blank
    // follows the race word, so the label does not end in one.
    if (unit.race != viewer_race && !omit_race) {
        std::string race_word;
        get_creature_name(unit.race, race_word, false, unit.caste);
        capitalize_string_words(race_word);
        out += race_word;
        if (!title.empty()) out += " ";
    }
    if (noun && !noun->empty()) {
        // The race word leaves no blank behind when the title is empty, so one is added here if
        // needed.
        if (!out.empty() && out.back() != ' ') out += " ";
        out += *noun;
        if (!title.empty()) out += " ";
    }
    out += title;
    append_known_name(unit, identity, out, true);
}
