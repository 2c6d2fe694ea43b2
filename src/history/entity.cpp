/*
 * Answers questions about a historical entity from its own lists, draws random picks from them,
 * and frees the records it owns. Child links written by add_entity_link feed the search that
 * get_parent_civilization, and through it get_civilization, makes over the world's entities. The
 * seat and group look-ups read lists that must already be built, by responsibility and in
 * ascending id order. The random picks gather the eligible entries first and draw once among them,
 * so excluded entries never skew the odds.
 */
#include "history/entity.h"

#include "history/entity_intelligence.h"

#include <algorithm>

#include "core/dated_reference.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "history/entity_site_memory.h"
#include "history/world_site.h"
#include "keepstead/activity_statistics.h"
#include "objects/item_actual.h"
#include "world/world.h"

historical_entityst::historical_entityst() = default;

// Ids fill the array from the front, so the tenth call still stores and the eleventh returns
// false, leaving the earliest ten in place.
bool entity_notable_appointmentsst::add(int32_t event_id)
{
    if (count >= CAPACITY) return false;
    event_ids[count++] = event_id;
    return true;
}

// Only owning lists are freed here. The seats are released through positions.assignments, while
// assignment_links and assignments_by_responsibility merely point at the same records and must not
// be deleted too.
historical_entityst::~historical_entityst()
{
    clear_diplomacy_states();
    clear_owned_pointer_list(positions.own);
    clear_owned_pointer_list(positions.site);
    clear_owned_pointer_list(positions.conquered_site);
    clear_owned_pointer_list(positions.assignments);
    clear_owned_pointer_list(site_memories);
    delete intelligence;
    delete statistics;
    clear_owned_pointer_list(artifact_claims);
    clear_owned_pointer_list(entity_links);
    clear_owned_pointer_list(site_links);
    clear_owned_pointer_list(knowledge);
}

void historical_entityst::add_entity_link(int32_t type, int32_t target)
{
    // The link is appended even when an equal one exists; only children is kept free of
    // duplicates.
    entity_links.push_back(new entity_entity_linkst{type, target, 100});
    if (type == 1)
        add_unique_to_binary_vector(target, children);
}

const entity_group_recordst *historical_entityst::find_group_record(int32_t entity_id) const
{
    auto it = std::lower_bound(group_records.begin(), group_records.end(), entity_id,
                               [](const entity_group_recordst &r, int32_t id) { return r.entity_id < id; });
    // lower_bound gives the first id not below the one sought, so the equality test is needed:
    // with records 3 and 7, asking for 5 lands on 7 and yields null. The pointer goes into the
    // vector and is invalid once the list reallocates.
    return it != group_records.end() && it->entity_id == entity_id ? &*it : nullptr;
}

void historical_entityst::clear_diplomacy_states()
{
    while (!diplomacy_states.empty()) {
        delete diplomacy_states.back();
        diplomacy_states.pop_back();
    }
}

void historical_entityst::pick_random_image(int32_t &chunk_id, int16_t &index) const
{
    chunk_id = -1;
    index = -1;
    // The shortest list sets the limit, so no index runs past a parallel list.
    const size_t n = std::min({art_image_types.size(), art_image_ids.size(), art_image_subids.size()});
    std::vector<int16_t> candidates;  // from the last entry to the first
    // Candidates run backwards, so for types 0, 2, 0 they are 2 then 0, and a roll of 0 picks
    // entry 2. Reversing the loop would change what each roll yields.
    for (size_t i = n; i-- > 0;)
        if (art_image_types[i] == 0) candidates.push_back(int16_t(i));
    if (candidates.empty()) return;
    const int16_t chosen = candidates[random_below(uint32_t(candidates.size()))];
    chunk_id = art_image_ids[size_t(chosen)];
    index = art_image_subids[size_t(chosen)];
}

void historical_entityst::pick_map_symbol(uint8_t &glyph, uint8_t &colour1, uint8_t &colour2,
                                          uint8_t &colour3) const
{
    const size_t n = std::min({map_symbol_excluded.size(), map_symbol_glyphs.size(), map_symbol_colours[0].size(),
                               map_symbol_colours[1].size(), map_symbol_colours[2].size()});
    std::vector<size_t> candidates;  // from the last entry to the first
    for (size_t i = n; i-- > 0;)
        if (map_symbol_excluded[i] == 0) candidates.push_back(i);
    if (candidates.empty()) {
        glyph = 'X';
        colour1 = colour2 = 4;
        colour3 = 1;
        return;
    }
    // A lone candidate is taken without calling random_below, whereas pick_random_image calls it
    // even then.
    const size_t chosen = candidates.size() == 1 ? candidates[0] : candidates[random_below(uint32_t(candidates.size()))];
    glyph = map_symbol_glyphs[chosen];
    colour1 = map_symbol_colours[0][chosen];
    colour2 = map_symbol_colours[1][chosen];
    colour3 = map_symbol_colours[2][chosen];
}

int32_t historical_entityst::pick_random_listed_id() const
{
    std::vector<int32_t> candidates;
    // A strength of 0 still qualifies, and larger strengths give no better odds.
    for (size_t i = 0; i < deity_ids.size() && i < deity_strengths.size(); ++i)
        if (deity_strengths[i] >= 0) candidates.push_back(deity_ids[i]);
    return candidates.empty() ? -1 : candidates[random_below(uint32_t(candidates.size()))];
}

historical_entityst *historical_entityst::get_parent_civilization() const
{
    // Scans the whole world list and each civilisation's children, so the first match in list
    // order wins; the cost grows with the world.
    for (historical_entityst *entity : world.entities)
        if (entity && entity != this && entity->type == 0 &&
            std::find(entity->children.begin(), entity->children.end(), id) != entity->children.end())
            return entity;
    return nullptr;
}

historical_entityst *historical_entityst::get_civilization() const
{
    if (type == 0) return const_cast<historical_entityst *>(this);
    return get_parent_civilization();
}

bool historical_entityst::same_race(const historical_entityst &other) const
{
    // A race on one side only means false, since -1 never equals a real race.
    if (race != -1 || other.race != -1) return race == other.race;
    return entity_raw == other.entity_raw;
}

bool historical_entityst::uses_trapcomp_type(int16_t subtype) const
{
    return std::find(trapcomp_types.begin(), trapcomp_types.end(), subtype) != trapcomp_types.end();
}

bool historical_entityst::uses_toy_type(int16_t subtype) const
{
    return std::find(toy_types.begin(), toy_types.end(), subtype) != toy_types.end();
}

bool historical_entityst::uses_instrument_type(int16_t subtype) const
{
    return std::find(instrument_types.begin(), instrument_types.end(), subtype) != instrument_types.end();
}

bool historical_entityst::uses_tool_type(int16_t subtype) const
{
    return std::find(tool_types.begin(), tool_types.end(), subtype) != tool_types.end();
}

void entity_positionst::assign(const entity_positionst &other)
{
    if (this == &other) return;
    *this = other;
}

const std::string &entity_positionst::get_title(int32_t sex, bool plural, bool of_spouse) const
{
    const int number = plural ? 1 : 0;
    const std::string *by_sex = nullptr;
    if (sex == 0) by_sex = of_spouse ? spouse_female : name_female;
    if (sex == 1) by_sex = of_spouse ? spouse_male : name_male;
    // The fallback keeps the number: a male plural with name_male[1] empty gives name[1], even
    // when name_male[0] is filled.
    if (by_sex && !by_sex[number].empty()) return by_sex[number];
    return of_spouse ? spouse_name[number] : name[number];
}

bool historical_entityst::in_role_list(int32_t figure_id, int32_t responsibility, int32_t site_id,
                                       int32_t structure_id) const
{
    // The range test must come before responsibility is used as an array index.
    if (figure_id == -1 || responsibility < 0 || responsibility >= ENTITY_RESPONSIBILITY_COUNT) return false;
    const std::vector<entity_position_assignmentst *> &seats = assignments_by_responsibility[responsibility];
    for (size_t i = seats.size(); i-- > 0;) {
        const entity_position_assignmentst *seat = seats[i];
        if (seat->histfig != figure_id) continue;
        // A mismatch moves on instead of failing, because one figure may hold several seats: with
        // seats at sites 9 and 12, asking for 12 still succeeds.
        if (site_id != -1 && seat->values[ASSIGNMENT_SITE_VALUE] != site_id) continue;
        if (structure_id != -1 && seat->values[ASSIGNMENT_BUILDING_VALUE] != structure_id) continue;
        return true;
    }
    return false;
}
