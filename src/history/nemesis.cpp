#include "history/nemesis.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/dense_id_search.h"
#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/interaction/interaction_target.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_store.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/pooled_stores.h"
#include "world/world.h"

static_assert(sizeof(world_nemesis_groupst::role_lists) / sizeof(world_nemesis_groupst::role_lists[0]) ==
              NEMESIS_ROLE_LIST_COUNT);

namespace {

constexpr uint32_t NEMESIS_UNIT_GONE_FROM_LIFE = 1u << 31;  // flags1 bit 31 of the unit

void remove_record_from(std::vector<nemesis_recordst *> &list, const nemesis_recordst *record)
{
    list.erase(std::remove(list.begin(), list.end(), record), list.end());
}

}  // namespace

nemesis_recordst *new_nemesis_record()
{
    nemesis_recordst *record = nemesis_pool_new_record();
    if (!record) return nullptr;
    record->id = next_nem_global_id++;
    id_vector_insert(record, world.nemesis.all);
    return record;
}

nemesis_recordst *nemesis_recordst::find_by_figure_id(const std::vector<nemesis_recordst *> &records,
                                                      int32_t figure_id)
{
    const std::vector<history_figurest *> &figures = world.history.figures;
    if (records.empty() || figure_id == -1 || figures.empty()) return nullptr;
    // Both searches start with the direct probe: figure ids are handed out in
    // turn and record ids nearly so, so it almost always hits. Only a miss
    // takes a branch; a figure without a record reads a record slot anyway
    // and is answered by a select, since which figures have records follows
    // no pattern the branch predictor could learn.
    const history_figurest *figure = dense_id_probe(figures, figure_id, figure_id_key());
    if (__builtin_expect(figure->global_id != figure_id, 0)) {
        figure = world.history.find_figure(figure_id);
        if (!figure) return nullptr;
    }
    const int32_t record_id = figure->nemesis_id;
    // The list is sorted by id without duplicates: when its ids span exactly
    // its length there is no gap, and the slot at the id's offset is the
    // record, so the record itself need not be read to be sure.
    const int64_t last_slot = (int64_t)records.size() - 1;
    const int32_t first_id = records.front()->id;
    if ((int64_t)records.back()->id - first_id == last_slot) {
        const int64_t at = (int64_t)record_id - first_id;
        const uint64_t inside = (uint64_t)(record_id != -1) & (uint64_t)(at >= 0) & (uint64_t)(at <= last_slot);
        const uintptr_t keep = -(uintptr_t)inside;
        const uintptr_t slot = reinterpret_cast<uintptr_t>(records[(size_t)(at & -(int64_t)inside)]);
        return reinterpret_cast<nemesis_recordst *>(slot & keep);
    }
    nemesis_recordst *record = dense_id_probe(records, record_id, [](const nemesis_recordst *r) { return r->id; });
    // Nonzero only when the figure has a record and the probe missed it.
    const int32_t missed = (record->id ^ record_id) & -(int32_t)(record_id != -1);
    if (__builtin_expect(missed != 0, 0)) {
        const int32_t at =
            dense_id_vector_search(records, record_id, [](const nemesis_recordst *r) { return r->id; });
        return at < 0 ? nullptr : records[(size_t)at];
    }
    // A mask, not a branch: the compiler turns the plain choice into a jump.
    const uintptr_t keep = -(uintptr_t)(record_id != -1);
    return reinterpret_cast<nemesis_recordst *>(reinterpret_cast<uintptr_t>(record) & keep);
}

void nemesis_recordst::release()
{
    if (unit) {
        std::vector<general_refst *> &refs = unit->general_refs;
        for (size_t i = refs.size(); i-- > 0;) {
            if (refs[i]->get_type() != GENERAL_REF_IS_NEMESIS) continue;
            delete refs[i];
            refs.erase(refs.begin() + (ptrdiff_t)i);
        }
        unit_pool_release_unit(unit);
        unit = nullptr;
    }
    if (world.nemesis.clearing) return;
    for (nemesis_recordst *other : world.nemesis.all) {
        if (other->group_leader_id == id) other->group_leader_id = -1;
        other->companions.erase(std::remove(other->companions.begin(), other->companions.end(), id),
                                other->companions.end());
        if (other->departure_leader_id == id) other->departure_leader_id = -1;
    }
    remove_record_from(world.nemesis.all, this);
    for (std::vector<nemesis_recordst *> &list : world.nemesis.role_lists) remove_record_from(list, this);
    remove_record_from(world.nemesis.in_office, this);
}

bool nemesis_recordst::is_alive(bool consider_old_age) const
{
    if (!figure) return false;
    const bool ghost = figure->flags.is_set(HISTFIG_FLAG_GHOST);
    if (!ghost && figure->died_year != -1) return false;
    if (consider_old_age && gamemode == GAMEMODE_KEEPSTEAD && figure->age_death_year != -1 &&
        figure->age_death_year <= year + 2 && !ghost) {
        const histfig_curse_infost *curse = figure->get_curse_info();
        if (!curse) return false;
        const bool ageless =
            (curse->added_life & LIFE_FLAG_NO_AGING) != 0 && (curse->removed_life & LIFE_FLAG_NO_AGING) == 0;
        if (!curse->undead_state && !ageless) return false;
    }
    if (!unit) return true;
    return (unit->flags1 & NEMESIS_UNIT_GONE_FROM_LIFE) == 0;
}

void nemesis_recordst::get_title(std::string &out, int32_t entity_id) const
{
    out.clear();
    if (!figure) return;
    // The figure's own highest position, or a higher one its spouse holds.
    const entity_positionst *position = figure->get_highest_position(entity_id, nullptr, nullptr);
    bool of_spouse = false;
    for (const histfig_hf_linkst *link : figure->histfig_links) {
        if (link->get_type() != HISTFIG_HF_LINK_SPOUSE) continue;
        const history_figurest *spouse = world.history.find_figure(link->target_hf);
        const entity_positionst *theirs = spouse ? spouse->get_highest_position(entity_id, nullptr, nullptr) : nullptr;
        if (theirs && (!position || theirs->precedence < position->precedence)) {
            position = theirs;
            of_spouse = true;
        }
    }
    if (position) out = position->get_title(figure->gender, false, of_spouse);
    if (!out.empty()) {
        if (figure->u_type == PROFESSION_STANDARD) return;
        out += "/";
    }
    std::string profession;
    if (world.raws.creatures.get_profession_name(profession, figure->race, figure->caste, figure->u_type, false,
                                                 true))
        out += profession;
}

void nemesis_recordst::write(compressed_filest &file) const
{
    file.write_int32(unit_id);
    file.write_presence(unit);
    if (unit) file.write_int32(unit->id);
    file.write_int32(group_leader_id);
    file.write_presence(figure);
    if (figure) file.write_int32(figure->global_id);
    file.write_int_vector(companions);
    file.write_int16(aux_value);
    file.write_byte_array(flags.bytes, flags.byte_count);
    file.write_int32(unit_chunk_id);
    file.write_int16(unit_chunk_slot);
    for (int32_t v : {departure_leader_id, container_item_id, aux_ref_1, aux_ref_2}) file.write_int32(v);
}

bool nemesis_recordst::read(compressed_filest &file, int32_t)
{
    file.read_int32(unit_id);
    unit = nullptr;
    if (file.read_presence()) {
        int32_t unit_number = -1;
        file.read_int32(unit_number);
        unit = find_unit_by_id(world.units_all, unit_number);
    }
    file.read_int32(group_leader_id);
    figure = nullptr;
    if (file.read_presence()) {
        int32_t figure_number = -1;
        file.read_int32(figure_number);
        figure = world.history.find_figure(figure_number);
    }
    // The stream refuses a negative count and never allocates ahead of the
    // bytes it really holds, so a damaged count ends here as a failed read.
    file.read_int_vector(companions);
    file.read_int16(aux_value);
    file.read_byte_array(flags.bytes, flags.byte_count);
    file.read_int32(unit_chunk_id);
    file.read_int16(unit_chunk_slot);
    for (int32_t *v : {&departure_leader_id, &container_item_id, &aux_ref_1, &aux_ref_2}) file.read_int32(*v);
    if (!file.failed()) return true;
    errorlog_write_string("Nemesis record " + std::to_string(id) + " could not be read: " + file.error_text());
    // Nothing half read is left behind for a caller that goes on.
    unit = nullptr;
    figure = nullptr;
    companions.clear();
    free_owned_array(flags.bytes, flags.byte_count);
    return false;
}
