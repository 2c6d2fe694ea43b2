// The unit's glow, and its nemesis record: the link that makes the unit part
// of world history, with its unit chunk, its historical figure made on
// demand, and the figure's family, curse and deity links.

#include <algorithm>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "units/figure_links/figure_links.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/pooled_stores.h"
#include "world/world.h"

namespace {

// Works out a unit's glow glyph, keeps the nemesis record that ties the unit to world history, and
// answers small questions about its standing and worth. get_or_make_nemesis is the centre: it
// returns the record behind the unit's general reference when the flag bit is set, and otherwise
// makes one, files it by id, marks the unit and finds or creates its figure. It then brings
// parents and spouse into history through the same call, so the unit must be marked before they
// are visited.
constexpr uint32_t UNIT_FLAGS2_HAS_NEMESIS = 1u << 6;
// Record flags 4 to 8 pair one to one with figure flags 11 to 15: record flag 4 + k goes with
// figure flag 11 + k.
constexpr int32_t NEMESIS_FLAG_FIRST = 4, NEMESIS_FLAG_LAST = 8;
constexpr int32_t FIGURE_FLAG_FIRST = 11;

void set_nemesis_flags(nemesis_recordst &record)
{
    if (record.flags.byte_count < 2) record.flags.resize(16);
    for (int32_t f = NEMESIS_FLAG_FIRST; f <= NEMESIS_FLAG_LAST; ++f) record.flags.set_flag(f);
}

// Takes one off the first entry of that race and stops at zero, so a count of 0 stays 0. The
// population id is used as an index; an id out of range or an empty slot changes nothing.
void reduce_population(int32_t population_id, int32_t race)
{
    if (population_id < 0 || (size_t)population_id >= world.entity_populations.size()) return;
    entity_populationst *population = world.entity_populations[(size_t)population_id];
    if (!population) return;
    for (size_t i = 0; i < population->races.size() && i < population->counts.size(); ++i)
        if (population->races[i] == race) {
            population->counts[i] = std::max(0, population->counts[i] - 1);
            return;
        }
}

const caste_rawst *caste_of(const unitst &u)
{
    const auto &creatures = world.raws.creatures.creatures;
    if (u.race < 0 || (size_t)u.race >= creatures.size()) return nullptr;
    const creature_rawst &creature = *creatures[(size_t)u.race];
    if (u.caste < 0 || (size_t)u.caste >= creature.caste.size()) return nullptr;
    return creature.caste[(size_t)u.caste];
}

// Family kinds by relationship slot: mother, father, spouse.
struct family_slotst {
    int32_t slot;
    histfig_hf_link_type kind;
};
constexpr family_slotst FAMILY_SLOTS[] = {
    {2, HISTFIG_HF_LINK_MOTHER}, {3, HISTFIG_HF_LINK_FATHER}, {1, HISTFIG_HF_LINK_SPOUSE}};

} // namespace

// Only a '"' glyph on a unit with a body is altered, by going through its missing sight parts from
// last to first. Losing a right one turns '"' into '\'', and losing a left one as well then gives
// 0. A second loss on the same side changes nothing further.
uint8_t unitst::get_glow_glyph() const
{
    if (unconscious > 0) return 0;
    const auto &creatures = world.raws.creatures.creatures;
    if (race < 0 || (size_t)race >= creatures.size()) return '?';
    uint8_t glyph = world.raws.creatures.get_glow_tile(race, caste);
    if (glyph != '"' || !body) return glyph;
    for (size_t i = std::min(body->body_parts.size(), body_part_status.size()); i-- > 0;) {
        if (!(body_part_status[i] & BODY_PART_STATUS_MISSING)) continue;
        const flagarrayst &f = body->body_parts[i]->flags;
        if (!f.is_set(BODY_PART_FLAG_SIGHT)) continue;
        // The glyph is a pair of eyes: each lost eye takes its half away.
        if (f.is_set(BODY_PART_FLAG_RIGHT)) {
            if (glyph == '"') glyph = '\'';
            else if (glyph == '`') glyph = 0;
        }
        if (f.is_set(BODY_PART_FLAG_LEFT)) {
            if (glyph == '"') glyph = '`';
            else if (glyph == '\'') glyph = 0;
        }
    }
    return glyph;
}

// Builds a record under an id the caller supplies. Unlike get_or_make_nemesis it draws no new id,
// adds no general reference and leaves the unit's flag bit alone.
nemesis_recordst *unitst::remake_nemesis_record(int32_t nemesis_id)
{
    nemesis_recordst *record = nemesis_pool_new_record();
    if (!record) return nullptr;
    record->id = nemesis_id;
    // Inserting at this place keeps the list sorted by id, which the binary search itself relies
    // on; a record simply appended out of order would misplace later ones.
    auto at = std::lower_bound(world.nemesis.all.begin(), world.nemesis.all.end(), record->id,
                               [](const nemesis_recordst *r, int32_t id) { return r->id < id; });
    world.nemesis.all.insert(at, record);
    record->unit = this;
    record->unit_id = id;
    historical_entityst *civ = civ_id != -1 ? get_from_global_id_vector(civ_id, world.entities) : nullptr;
    if (civ) nemesis_take_chunk_place(civ->unit_chunk_id, civ->unit_chunk_counter, *record);
    else nemesis_take_chunk_place(world.nemesis.unit_chunk_id, world.nemesis.unit_chunk_counter, *record);
    record->figure = get_historical_figure();
    if (record->figure) {
        if (record->flags.byte_count < 2) record->flags.resize(16);
        for (int32_t f = 0; f <= NEMESIS_FLAG_LAST - NEMESIS_FLAG_FIRST; ++f)
            if (record->figure->flags.is_set(FIGURE_FLAG_FIRST + f)) record->flags.set_flag(NEMESIS_FLAG_FIRST + f);
    }
    return record;
}

nemesis_recordst *unitst::get_nemesis_record() const
{
    for (general_refst *ref : general_refs)
        if (ref && ref->get_type() == GENERAL_REF_IS_NEMESIS) return ref->get_nemesis();
    return nullptr;
}

nemesis_recordst *unitst::get_or_make_nemesis(bool set_flags, bool important, bool skip_figure_setup)
{
    (void)skip_figure_setup;
    // The flag bit decides whether the unit counts as having a record. Once it is set nothing new
    // is made, and set_flags only marks the existing record and its figure.
    if (flags2 & UNIT_FLAGS2_HAS_NEMESIS) {
        nemesis_recordst *record = get_nemesis_record();
        if (!record || !set_flags) return record;
        set_nemesis_flags(*record);
        if (record->figure)
            for (int32_t f = FIGURE_FLAG_FIRST; f < FIGURE_FLAG_FIRST + 5; ++f) record->figure->flags.set_flag_growing(f);
        return record;
    }

    if (important) flags1 |= UNIT_FLAGS1_IMPORTANT;
    nemesis_recordst *record = nemesis_pool_new_record();
    if (!record) return nullptr;
    record->id = next_nem_global_id++;
    auto at = std::lower_bound(world.nemesis.all.begin(), world.nemesis.all.end(), record->id,
                               [](const nemesis_recordst *r, int32_t id) { return r->id < id; });
    world.nemesis.all.insert(at, record);
    if (set_flags) set_nemesis_flags(*record);
    record->unit = this;
    record->unit_id = id;
    general_refst *ref = make_general_ref(GENERAL_REF_IS_NEMESIS);
    ref->set_id(record->id);
    general_refs.push_back(ref);
    // Set together with the reference and before the family is visited. A spouse's own call can
    // come back to this unit, where the bit makes it return at once; without it the two would keep
    // calling each other.
    flags2 |= UNIT_FLAGS2_HAS_NEMESIS;

    historical_entityst *civ = civ_id != -1 ? get_from_global_id_vector(civ_id, world.entities) : nullptr;
    if (civ) nemesis_take_chunk_place(civ->unit_chunk_id, civ->unit_chunk_counter, *record);
    else nemesis_take_chunk_place(world.nemesis.unit_chunk_id, world.nemesis.unit_chunk_counter, *record);

    history_figurest *figure = nullptr;
    if (hist_figure_id != -1) {
        figure = get_historical_figure();
        if (figure) {
            figure->nemesis_id = record->id;
            // With set_flags the figure is marked; without it, flags the figure already has are
            // copied to the record, for example figure flag 13 to record flag 6.
            for (int32_t k = 0; k < 5; ++k) {
                if (set_flags) figure->flags.set_flag_growing(FIGURE_FLAG_FIRST + k);
                else if (figure->flags.is_set(FIGURE_FLAG_FIRST + k) && record->flags.byte_count * 8 > NEMESIS_FLAG_FIRST + k)
                    record->flags.set_flag(NEMESIS_FLAG_FIRST + k);
            }
        }
    } else {
        figure = history_figurest_create(world.history);
        figure->u_type = profession;
        figure->race = (int16_t)race;
        figure->caste = caste;
        figure->gender = sex;
        figure->unit_id = id;
        figure->name = name;
        figure->quick_entity_id = civ_id;
        figure->age_death_year = old_year;
        if (flags3 & UNIT_FLAGS3_GHOST) figure->flags.set_flag_growing(HISTFIG_FLAG_GHOST);
        hist_figure_id = figure->global_id;
        if (first_hist_figure_id == -1) first_hist_figure_id = figure->global_id;
        figure->nemesis_id = record->id;
    }
    // The unit now stands in history rather than in its population. The count
    // goes down once for the record, also when its figure is new.
    reduce_population(population_id, race);
    // The unit can hold a figure id for which no figure is found; the record is then returned
    // without one and the links below are skipped.
    if (!figure) return record;
    record->figure = figure;

    if (civ) {
        if (!figure->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, civ->id))
            add_figure_entity_link(HISTFIG_ENTITY_LINK_MEMBER, civ->id, 100);
    }

    for (const family_slotst &family : FAMILY_SLOTS) {
        if (relationship_ids[family.slot] == -1) continue;
        unitst *relative = find_unit_by_id(world.units_all, relationship_ids[family.slot]);
        if (!relative || relative == this) continue;
        // The relative needs a figure before it can be linked. This call makes one for a relative
        // with neither record nor figure, and may reach further relatives in turn. The
        // find_hf_link test below keeps out a second link of the same kind to the same figure.
        if (!relative->get_or_make_nemesis(false, false, false)) continue;
        history_figurest *other = relative->get_historical_figure();
        if (!other || figure->find_hf_link(family.kind, other->global_id)) continue;
        figure->add_hf_link(family.kind, other->global_id, 100);
    }

    if (undead_info) {
        histfig_curse_infost &curse = figure->ensure_curse_info();
        curse.name = undead_info->name;
        if (curse.name.empty()) {
            const caste_rawst *c = caste_of(*this);
            // A caste named "dwarf" gives "zombie dwarf".
            curse.name = "zombie " + (c ? c->caste_name : std::string());
        }
    }

    if (important && current_soul)
        for (const histfig_hf_linkst *link : figure->histfig_links)
            if (link->get_type() == HISTFIG_HF_LINK_DEITY) note_deity_need(link->target_hf, link->link_strength);
    return record;
}

// An undead unit, or one that cannot learn, can still count, but only as a member of the player's
// civilisation without the equipment flag and with relationship slot 0 filled.
bool unitst::counts_as_person() const
{
    if (!undead_info && can_learn()) return true;
    if (!is_player_civ_member()) return false;
    return !(flags3 & UNIT_FLAGS3_EQUIPMENT) && relationship_ids[0] != -1;
}

int32_t unitst::get_pet_value() const
{
    const caste_rawst *c = caste_of(*this);
    int64_t value = c ? c->petvalue : 0;
    // Doubling before the division loses less to rounding: a value of 5 with a divisor of 3 gives
    // 10 / 3 = 3, where dividing first would give 2.
    if (profession == PROFESSION_TRAINED_HUNTER || profession == PROFESSION_TRAINED_WAR) value *= 2;
    // The world's per-race price factor (128 keeps the value) joins with the
    // race tables of the world data.
    if (c && c->petvalue_divisor > 1) value /= c->petvalue_divisor;
    // The lower limit means that even a unit without a valid caste is worth 1, and the upper one
    // keeps the 64-bit value within the return type.
    return (int32_t)std::clamp<int64_t>(value, 1, INT32_MAX);
}

// Adds up the ratings alone, so skills rated 3 and 5 give 8; a unit without a soul has 0.
int32_t unitst::get_total_skill_levels() const
{
    if (!current_soul) return 0;
    int32_t total = 0;
    for (const unit_skill *skill : current_soul->skills) total += skill->rating;
    return total;
}
