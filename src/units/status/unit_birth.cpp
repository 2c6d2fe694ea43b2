// A pregnancy runs to a birth, or is lost to hunger, thirst or a body that
// can no longer bear young; at the population cap it ends quietly. The
// newborns join the world beside their mother.

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_genes.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/creature_body.h"
#include "units/status/status_steps.h"
#include "units/unit.h"
#include "units/unit_newborn.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_thought.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace unit_birth_parts {

constexpr int32_t THOUGHT_BECAME_PARENT = 13, THOUGHT_MISCARRIAGE = 34, THOUGHT_SPOUSE_MISCARRIAGE = 35;
constexpr int32_t THOUGHT_GAVE_BIRTH = 159, THOUGHT_FAMILY_GREW = 160;
constexpr int32_t FAMILY_SIBLINGS = 11, FAMILY_CHILDREN = 12;
constexpr int32_t RELATED_SPOUSE = 1, RELATED_MOTHER = 2, RELATED_FATHER = 3;
constexpr int32_t LOSS_FELT_BELOW = 250000;
constexpr int16_t STATUS_TRAINING_DELAY = 50;
constexpr uint32_t FLAGS1_VISITOR_A = 1u << 6, FLAGS1_VISITOR_B = 1u << 7;
constexpr uint32_t FLAGS1_WAITING = 1u << 10;
constexpr uint32_t FLAGS2_POPULATION_MARKS = (1u << 30) | (1u << 31);
constexpr int16_t ANN_BIRTH_CITIZEN = 83, ANN_BIRTH_ANIMAL = 84, ANN_BIRTH_WILD_ANIMAL = 180;

bool starving_or_parched(const unitst &u)
{
    if (gamemode == GAMEMODE_ADVENTURE) return u.hunger_timer >= 2592000 || u.thirst_timer >= 345600;
    return u.hunger_timer >= 75000 || u.thirst_timer >= 50000;
}

void lose_pregnancy(unitst &u)
{
    if (u.can_learn() && u.pregnancy_timer < LOSS_FELT_BELOW) {
        give_thought(u, THOUGHT_MISCARRIAGE, -1, 0, 100);
        if (u.relationship_ids[RELATED_SPOUSE] != -1)
            if (unitst *spouse = find_unit_by_id(world.units_all, u.relationship_ids[RELATED_SPOUSE]))
                give_thought(*spouse, THOUGHT_SPOUSE_MISCARRIAGE, -1, 0, 100);
    }
    u.set_pregnancy_timer(0);
}

// The members of the player's people who can think, against the cap.
bool at_population_cap()
{
    int32_t count = 0;
    for (const unitst *o : world.units_active) {
        const bool present = !(o->flags1 & UNIT_FLAGS1_INACTIVE) || (o->flags1 & FLAGS1_WAITING);
        if (present && o->is_player_civ_member() && o->can_learn()) ++count;
    }
    // The people's figures away from the map count too. A record whose unit
    // is on the map was judged above with the active units, so it does not
    // count twice.
    if (const historical_entityst *civ = find_entity_by_id(world.entities, plotinfo.civ_id))
        for (const nemesis_recordst *record : civ->nemesis) {
            if (!record || !record->is_alive(false)) continue;
            if (record->unit && std::find(world.units_active.begin(), world.units_active.end(), record->unit) !=
                                    world.units_active.end())
                continue;
            ++count;
        }
    return count >= d_init.strict_population_cap;
}

// The item a mother inside an item (a cage, a bag) is held by, or null.
itemst *holding_item(const unitst &mother)
{
    if (!(mother.flags1 & UNIT_FLAGS1_CAGED)) return nullptr;
    for (general_refst *ref : mother.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) return ref->get_item();
    return nullptr;
}

constexpr uint32_t FLAGS1_FIGURE_WANTED = 1u << 31;

// A newborn who will think and belongs to the player's people stands in
// history from its birth, a member of its people and of the keepstead's own
// group, with its mother's gods a little more or less dear to it; another
// only when its mother is marked for it. Either way its figure knows its
// parents and they know it.
void enter_history(unitst &n, unitst &mother)
{
    const bool citizen = n.is_player_civ_member() && n.can_learn();
    if (!citizen && !(mother.flags1 & FLAGS1_FIGURE_WANTED)) return;
    if (!n.get_or_make_nemesis(false, false, false)) return;
    history_figurest *figure = n.get_historical_figure();
    if (!figure) return;
    const history_figurest *mother_figure = mother.get_historical_figure();
    if (citizen) {
        for (int32_t entity : {plotinfo.civ_id, plotinfo.group_id})
            if (entity != -1 && find_entity_by_id(world.entities, entity) &&
                !figure->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, entity))
                n.add_figure_entity_link(HISTFIG_ENTITY_LINK_MEMBER, entity, 100);
        if (mother_figure)
            for (const histfig_hf_linkst *link : mother_figure->histfig_links)
                if (link && link->get_type() == HISTFIG_HF_LINK_DEITY)
                    n.add_figure_hf_link(HISTFIG_HF_LINK_DEITY, link->target_hf,
                                         int16_t(std::clamp(link->link_strength + fast_random_below(41) - 20, 1, 100)));
    }
    if (mother_figure) {
        if (!figure->find_hf_link(HISTFIG_HF_LINK_MOTHER, mother_figure->global_id))
            figure->add_hf_link(HISTFIG_HF_LINK_MOTHER, mother_figure->global_id, 100);
        if (history_figurest *m = mother.get_historical_figure(); m && !m->find_hf_link(HISTFIG_HF_LINK_CHILD, figure->global_id))
            m->add_hf_link(HISTFIG_HF_LINK_CHILD, figure->global_id, 100);
    }
    if (mother.father_figure_id != -1) {
        if (!figure->find_hf_link(HISTFIG_HF_LINK_FATHER, mother.father_figure_id))
            figure->add_hf_link(HISTFIG_HF_LINK_FATHER, mother.father_figure_id, 100);
        if (history_figurest *father = world.history.find_figure(mother.father_figure_id);
            father && !father->find_hf_link(HISTFIG_HF_LINK_CHILD, figure->global_id))
            father->add_hf_link(HISTFIG_HF_LINK_CHILD, figure->global_id, 100);
    }
}

// The zone kind whose assigned animals' young are assigned to it too.
constexpr int32_t ZONE_KIND_KEEPS_YOUNG = 30;

void join_mothers_zone(unitst &n, const unitst &mother)
{
    std::vector<int32_t> zones;
    for (const general_refst *ref : mother.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_BUILDING_CIVZONE_ASSIGNED) zones.push_back(ref->get_id());
    for (int32_t id : zones)
        if (auto *zone = dynamic_cast<building_civzonest *>(find_building(id)); zone && zone->type == ZONE_KIND_KEEPS_YOUNG)
            zone->assign_unit(&n);
}

// The newborn's genes come from its mother's and from the father's she has
// carried since conception; its looks, grooming and size follow from them.
void inherit_looks(unitst &n, const creature_rawst &kind, const unitst &mother)
{
    kind.inherit_genes(n.genes, n.caste, &mother.genes, mother.caste, mother.pregnancy_genes, mother.father_caste,
                       nullptr);
    n.gene_race = n.race;
    n.gene_caste = n.caste;
    const caste_rawst *caste = world.raws.creatures.get_caste(n.race, n.caste);
    if (!caste) return;
    world.raws.creatures.select_appearance(n.race, n.caste, n.body_modifiers, n.part_modifiers, n.appearance_colors,
                                           &n.genes, n.get_age_in_days(), nullptr);
    roll_tissue_styles_for(n.tissue_styles, n.part_modifiers, *caste, n.civ_id);
    n.update_body_size(n.get_age_in_days(), true);
}

unitst *bear_one(unitst &mother, int32_t caste_hint)
{
    // A mother of no known kind bears nothing that could be set up.
    const creature_rawst *kind = world.raws.creatures.get_creature(mother.race);
    if (!kind || kind->caste.empty()) return nullptr;
    unitst *n = unitst::create();
    if (!n) return nullptr;
    n->flags2 |= UNIT_FLAGS2_QUIET_SETUP;
    n->civ_id = mother.civ_id;
    if (!n->set_race_and_caste(mother.race, int16_t(caste_hint), false)) {
        n->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
        return n;
    }
    if (n->has_caste_flag(CASTE_RAW_FLAG_HAS_BABYSTATE)) {
        n->profession = PROFESSION_BABY;
        n->mood = MOOD_BABY;
    } else {
        n->profession = n->has_caste_flag(CASTE_RAW_FLAG_HAS_CHILDSTATE) ? int16_t(PROFESSION_CHILD)
                                                                         : int16_t(PROFESSION_STANDARD);
    }
    n->create_soul();
    inherit_looks(*n, *kind, mother);
    n->profession2 = n->profession;
    n->pos = mother.pos;
    if (mother.flags1 & UNIT_FLAGS1_TAME) {
        n->flags1 |= UNIT_FLAGS1_TAME;
        n->training_level = mother.training_level;
        n->set_status_counter(STATUS_TRAINING_DELAY, 100800);
    }
    if (mother.flags1 & FLAGS1_VISITOR_A) n->flags1 |= FLAGS1_VISITOR_B;
    n->population_id = mother.population_id;
    n->flags2 |= mother.flags2 & FLAGS2_POPULATION_MARKS;
    // Born in a cage it is in the cage too; else it lies on its mother's tile.
    if (itemst *holder = holding_item(mother)) {
        n->put_in_cage(*holder);
    } else {
        n->flags1 |= UNIT_FLAGS1_PRONE;
        n->add_occupancy();
    }
    n->set_target_position(n->pos.x, n->pos.y, n->pos.z, 3, -1);
    date_new_life(*n);
    n->add_to_active_list();
    if (!n->can_learn()) {
        n->follow_unit = mother.id;
        n->follow_distance[0] = 2;
    }
    n->relationship_ids[RELATED_MOTHER] = mother.id;
    if (mother.father_figure_id != -1)
        for (unitst *o : world.units_all)
            if (o && o->hist_figure_id == mother.father_figure_id) n->relationship_ids[RELATED_FATHER] = o->id;
    enter_history(*n, mother);
    join_mothers_zone(*n, mother);
    n->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
    return n;
}

void give_birth(unitst &mother)
{
    const int32_t litter = std::max<int32_t>(1, world.raws.creatures.roll_litter_size(mother.race, mother.caste));
    std::vector<unitst *> born;
    for (int32_t i = 0; i < litter; ++i)
        if (unitst *n = bear_one(mother, -1)) born.push_back(n);
    if (born.empty()) return;
    const int32_t n = int32_t(born.size());
    const int32_t caste = n == 1 ? born[0]->caste : -1;
    give_thought(mother, THOUGHT_GAVE_BIRTH, caste, n, 100);
    unitst *spouse = mother.relationship_ids[RELATED_SPOUSE] == -1
                         ? nullptr
                         : find_unit_by_id(world.units_all, mother.relationship_ids[RELATED_SPOUSE]);
    if (spouse) give_thought(*spouse, THOUGHT_FAMILY_GREW, FAMILY_CHILDREN, n, 100);
    for (unitst *o : world.units_active) {
        if (std::find(born.begin(), born.end(), o) != born.end()) continue;
        if (o->relationship_ids[RELATED_MOTHER] == mother.id ||
            (mother.relationship_ids[RELATED_SPOUSE] != -1 &&
             o->relationship_ids[RELATED_FATHER] == mother.relationship_ids[RELATED_SPOUSE]))
            give_thought(*o, THOUGHT_FAMILY_GREW, FAMILY_SIBLINGS, n, 100);
    }
    std::string text, offspring;
    mother.get_name_with_training(text, false);
    world.raws.creatures.get_birth_text(offspring, mother.race, caste, n, false);
    text += " has given birth to " + offspring + ".";
    announcement_requestst request;
    request.type = mother.civ_id != -1 && mother.is_player_civ_member()
                       ? (mother.can_learn() ? ANN_BIRTH_CITIZEN : ANN_BIRTH_ANIMAL)
                       : ANN_BIRTH_WILD_ANIMAL;
    request.color = 2;
    request.bright = 1;
    get_unit_position(mother, request.pos.x, request.pos.y, request.pos.z);
    request.display_time = 2000;
    request.unit_a = &mother;
    add_announcement(world.reports, text, request);
    give_thought(mother, THOUGHT_BECAME_PARENT, -1, 0, 100);
    if (mother.father_figure_id != -1)
        for (unitst *o : world.units_all)
            if (o && o->hist_figure_id == mother.father_figure_id) give_thought(*o, THOUGHT_BECAME_PARENT, -1, 0, 100);
}

}  // namespace unit_birth_parts


void advance_pregnancy(unitst &u)
{
    using namespace unit_birth_parts;
    if (u.pregnancy_timer <= 0) return;
    --u.pregnancy_timer;
    if (u.has_caste_flag(CASTE_RAW_FLAG_LAYS_EGGS)) return;
    if (starving_or_parched(u) || !u.pregnancy_genes || u.has_body_restriction()) {
        lose_pregnancy(u);
        return;
    }
    if (u.pregnancy_timer > 0) return;
    if (u.sex != 0) {
        lose_pregnancy(u);
        return;
    }
    if (u.is_player_civ_member() && u.can_learn() && at_population_cap()) {
        u.set_pregnancy_timer(0);
        return;
    }
    // A flying mother, or one over open space, waits for firm ground. One
    // held in a cage gives birth where she is.
    const bool in_flight = (u.flags1 & UNIT_FLAGS1_PROJECTILE) != 0;
    const bool no_floor = !(u.flags1 & UNIT_FLAGS1_CAGED) &&
                          (u.pos.x == -30000 || !world.get_map_block(u.pos.x, u.pos.y, u.pos.z) ||
                           tiletype_is_open_space(world.get_tiletype(u.pos.x, u.pos.y, u.pos.z)));
    if (in_flight || no_floor) {
        u.set_pregnancy_timer(1);
        return;
    }
    give_birth(u);
    u.set_pregnancy_timer(0);
}
