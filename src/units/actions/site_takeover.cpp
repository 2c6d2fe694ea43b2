/*
 * Lets the leader of a group sent to take a hall found a new government for the site once it
 * stands in a mead hall or throne room there. found_site_government drives it all: it checks the
 * leader and the place, creates the government with a lord's office, seats the leader, sets up a
 * household squad where the office has one, and queues the announcement. A new held-hall
 * controller then takes over the group's armies and units. The order matters, because the witness
 * is sought through the old controller and the squad needs a seat already filled.
 */
#include "units/actions/site_takeover.h"

#include <algorithm>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/entity_vocab.h"
#include "defs/site_world_vocab.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/entity_site_government.h"
#include "history/history_event_kinds.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/squad.h"
#include "keepstead/squad_making.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/actions/conversation_turn.h"
#include "units/actions/unit_situation.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_bookkeeping.h"
#include "world/calendar.h"
#include "world/line_of_sight.h"
#include "world/world.h"

namespace {

constexpr int32_t ZONE_MEAD_HALL = 7, ZONE_THRONE_ROOM = 8;
constexpr int16_t ENTITY_TYPE_CIVILIZATION = 0, ENTITY_TYPE_SITE_GOVERNMENT = 1;
constexpr int32_t TOPIC_TAKE_OVER = 104;
constexpr int32_t SITE_LINK_TAKEN_HALL = 4;
constexpr int16_t RELATION_OVERLORD = 3, RELATION_SUBJECT = 4;
// Written to two neighbouring controller values, beginning at the order value.
constexpr int32_t NEW_HALL_ORDERS[2] = {10, -1};
constexpr uint32_t FLAGS1_OUT_OF_PLAY = (1u << 1) | (1u << 16) | (1u << 25);
constexpr uint32_t FLAGS3_WITNESS_BARRED = 1u << 12;

// Gives 0 for a missing payload or a position past its end, so absent flags read as not set.
int32_t payload_value(const army_controllerst &c, size_t i)
{
    return c.payload && i < c.payload->values.size() ? c.payload->values[i] : 0;
}

historical_entityst *entity_by_id(int32_t id) { return get_from_global_id_vector(id, world.entities); }

// Whether the unit stands in the area of a mead hall or throne room of the
// site.
bool stands_in_hall(const unitst &u, int32_t site_id)
{
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
        // The cast gives null for a null entry or a building that is not a zone, and one test then
        // skips both.
        const auto *zone = dynamic_cast<const building_civzonest *>(b);
        if (!zone || (zone->type != ZONE_MEAD_HALL && zone->type != ZONE_THRONE_ROOM) || zone->site_id != site_id)
            continue;
        // The zone's own tile map decides, not just its outer rectangle, and any value other than
        // 0 counts as inside.
        if (get_map_tile_byte(*zone, u.pos.x, u.pos.y, u.pos.z)) return true;
    }
    return false;
}

// Whether the figure already belongs to a government of the site.
bool already_governs(const world_sitest &site, int32_t figure_id)
{
    for (const entity_site_linkst *link : site.entity_links) {
        const historical_entityst *e = link ? entity_by_id(link->entity_id) : nullptr;
        // The binary search needs histfig_ids in ascending order, which is why members are added
        // through add_unique_to_binary_vector elsewhere in this code.
        if (e && e->type == ENTITY_TYPE_SITE_GOVERNMENT &&
            std::binary_search(e->histfig_ids.begin(), e->histfig_ids.end(), figure_id))
            return true;
    }
    return false;
}

// Who hears the take-over: a random unit seen, else a random member of the
// group in sight, else nobody but the unit itself.
unitst &pick_witness(unitst &u, const unit_situationst &s)
{
    // A null entry drawn from the seen units is not drawn again; the search goes on among the
    // group's members.
    if (s.seen_count > 0) {
        if (unitst *w = s.seen_units[random_below_int(s.seen_count)]) return *w;
    }
    std::vector<unitst *> members;
    for (unitst *o : world.units_active) {
        if (!o || o == &u || o->army_controller_id != u.army_controller_id) continue;
        if ((o->flags1 & FLAGS1_OUT_OF_PLAY) || (o->flags3 & FLAGS3_WITNESS_BARRED) || o->counters_over_limits())
            continue;
        if (!has_line_of_sight(world, u.pos.x, u.pos.y, u.pos.z, o->pos.x, o->pos.y, o->pos.z, 0)) continue;
        members.push_back(o);
    }
    // Returning the unit itself stands for nobody hearing, and speak_of_take_over recognises it by
    // comparing addresses.
    if (members.empty()) return u;
    return *members[size_t(random_below_int(int32_t(members.size())))];
}

// Looks at the positions the entity already has. add_law_maker_position relies on this by
// inserting its new position last, so that the position does not find itself.
bool any_position_has(const historical_entityst &g, int32_t responsibility)
{
    for (const entity_positionst *p : g.positions.own)
        if (p && p->responsibilities[responsibility]) return true;
    return false;
}

void set_titles(std::string (&t)[2], const char *one, const char *many)
{
    t[0] = one;
    t[1] = many;
}

}  // namespace

// Builds the lord's office and gives it the duties that no other position of the government has.
// The entity's position list holds the result, and the reference returned points into it, so the
// caller can go on changing flags there.
entity_positionst &add_law_maker_position(historical_entityst &g)
{
    auto *p = new entity_positionst();
    p->code = "CUSTOM_LAW_MAKER";
    // The flag set is given its full size before any flag is set in it.
    p->flags.resize(POSITION_FLAG_COUNT);
    for (int32_t f : {POSITION_FLAG_SPECIAL_BURIAL, POSITION_FLAG_FLASHES, POSITION_FLAG_BRAG_ON_KILL,
                      POSITION_FLAG_CHAT_WORTHY, POSITION_FLAG_DO_NOT_CULL, POSITION_FLAG_RULES_FROM_LOCATION,
                      POSITION_FLAG_MENIAL_WORK_EXEMPTION, POSITION_FLAG_PUNISHMENT_EXEMPTION,
                      POSITION_FLAG_KILL_QUEST, POSITION_FLAG_QUEST_GIVER, POSITION_FLAG_EXPORTED_IN_LEGENDS,
                      POSITION_FLAG_DETERMINES_COIN_DESIGN, POSITION_FLAG_ACCOUNT_EXEMPT, POSITION_FLAG_DUTY_BOUND,
                      POSITION_FLAG_SUCCESSION_BY_HEIR, POSITION_FLAG_USE_COLOR})
        p->flags.set_flag(f);
    p->mandate_max = 2;
    p->demand_max = 3;
    p->color[0] = 5;
    p->color[1] = 0;
    p->color[2] = 1;
    p->precedence = 1;
    set_titles(p->name, "lord", "lords");
    set_titles(p->name_female, "lady", "ladies");
    set_titles(p->name_male, "lord", "lords");
    set_titles(p->spouse_name, "lord consort", "lords consort");
    set_titles(p->spouse_female, "lady consort", "ladies consort");
    set_titles(p->spouse_male, "lord consort", "lords consort");
    // Law making is given without asking whether another position has it, unlike the duties that
    // follow.
    p->responsibilities[POSITION_RESPONSIBILITY_LAW_MAKING] = 1;
    for (int32_t r : {POSITION_RESPONSIBILITY_RECEIVE_DIPLOMATS, POSITION_RESPONSIBILITY_MAKE_INTRODUCTIONS,
                      POSITION_RESPONSIBILITY_MAKE_PEACE_AGREEMENTS, POSITION_RESPONSIBILITY_MAKE_TOPIC_AGREEMENTS,
                      POSITION_RESPONSIBILITY_MILITARY_GOALS})
        if (!any_position_has(g, r)) p->responsibilities[r] = 1;
    // Strategy follows military goals: the office gets it only if it has just taken the goals and
    // no other position has strategy. If another position holds the goals, strategy is not taken
    // here even when nobody has it.
    const bool strategy = p->responsibilities[POSITION_RESPONSIBILITY_MILITARY_GOALS] &&
                          !any_position_has(g, POSITION_RESPONSIBILITY_MILITARY_STRATEGY);
    if (strategy) p->responsibilities[POSITION_RESPONSIBILITY_MILITARY_STRATEGY] = 1;
    p->flags.set_flag(POSITION_FLAG_HAS_RESPONSIBILITIES);
    p->flags.set_flag(POSITION_FLAG_ATTACK_IS_TREASON);
    // The draft avoidance flag is the counterpart of strategy, so an office ends up with one or
    // the other.
    if (!strategy) p->flags.set_flag(POSITION_FLAG_DIPLOMATIC_DRAFT_AVOIDANCE);
    p->flags.set_flag(POSITION_FLAG_ADD_CONV_SKILLS_AT_WORLD_GEN);
    // The squad comes with law enforcement. Where another position already enforces the law, the
    // size of 20 is not set, and found_site_government decides by squad_size whether to make a
    // squad.
    if (!any_position_has(g, POSITION_RESPONSIBILITY_LAW_ENFORCEMENT)) {
        p->responsibilities[POSITION_RESPONSIBILITY_LAW_ENFORCEMENT] = 1;
        p->squad_size = 20;
        p->has_squad = 1;
        set_titles(p->squad_name, "hearthperson", "hearthpeople");
    }
    // The id is set before the insertion because the vector is ordered and searched by id.
    p->id = g.positions.next_position_id++;
    id_vector_insert(p, g.positions.own);
    return *p;
}

namespace {

// The figure joins the government and takes the seat.
void seat_the_leader(unitst &u, history_figurest &figure, historical_entityst &g, entity_position_assignmentst &seat)
{
    // Membership is recorded on both sides, as a link on the figure and as an id in the entity's
    // sorted list; already_governs reads the entity's side.
    figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, g.id, 100);
    add_unique_to_binary_vector(figure.global_id, g.histfig_ids);
    // Has to come before make_household_squad, which gives the unit its new squad; run later, it
    // would take the unit out of that one.
    remove_from_squad(u);
    seat.histfig = figure.global_id;
    // The position link carries the id of the seat and the year it was taken, filled in only if a
    // link was returned.
    if (histfig_entity_linkst *link = figure.add_entity_link(HISTFIG_ENTITY_LINK_POSITION, g.id, 100)) {
        link->added[0] = seat.id;
        link->added[1] = ::year;
    }
}

// Needs a seat that is already filled, since its figure is copied into the squad's first place.
// The tie is kept in three spots that must agree: that first place, the holder's squad id with
// position 0, and the squad id in the seat's values[0].
void make_household_squad(historical_entityst &g, const entity_positionst &p, entity_position_assignmentst &seat,
                          unitst &holder)
{
    squadst *squad = make_entity_squad(g, p.squad_size, p.id, seat.id, NAME_KIND_SQUAD);
    if (!squad->positions.empty()) squad->positions[0]->occupant = seat.histfig;
    holder.squad_id = squad->id;
    holder.squad_position = 0;
    squad->order_flags = SQUAD_ORDER_FLAGS_ALL;
    // The change flags are global and are added to, so that marks set by others are kept.
    squad_change_flags |= SQUAD_ORDER_FLAGS_ALL;
    seat.values[0] = squad->id;
}

// Finds the entity's record of the other, or adds one at its place in ascending order of the
// other's id. A new record has default contents until the caller sets its state.
entity_diplomacy_statest &diplomacy_with(historical_entityst &e, int32_t other)
{
    for (entity_diplomacy_statest *d : e.diplomacy_states)
        if (d && d->other_entity_id == other) return *d;
    auto *d = new entity_diplomacy_statest();
    d->other_entity_id = other;
    const auto at = std::lower_bound(e.diplomacy_states.begin(), e.diplomacy_states.end(), other,
                                     [](const entity_diplomacy_statest *x, int32_t v) { return x->other_entity_id < v; });
    e.diplomacy_states.insert(at, d);
    return *d;
}

// The leader tells the witness of the take-over, or says it to itself when
// nobody hears.
void speak_of_take_over(unitst &u, unitst &witness)
{
    if (&witness == &u) {
        raise_topic(u, TOPIC_TAKE_OVER);
        return;
    }
    unit_actionst &a = *u.new_action();
    a.kind = UNIT_ACTION_TALK;
    unit_action_talkst &talk = a.data.talk;
    // Everything is reset before the fields are set, and the words are filled with -1, so that the
    // slots not named below hold no leftovers.
    talk = {};
    talk.speech_kind = TOPIC_TAKE_OVER;
    // The talk is tied to no running conversation yet, hence -1 for both ids.
    talk.activity_id = -1;
    talk.event_id = -1;
    talk.speech = {TOPIC_TAKE_OVER, 0, -1, -1, -1};
    std::fill(std::begin(talk.words), std::end(talk.words), -1);
    talk.words[1] = 10;
    talk.words[2] = witness.id;
    talk.words[3] = witness.hist_figure_id;
}

army_controllerst &make_held_hall(unitst &u, historical_entityst &g, int32_t site_id)
{
    army_controllerst &n = *pool_new_army_controller_with_id();
    army_controller_set_kind(n, ARMY_CONTROLLER_KIND_HELD_HALL);
    n.entity_id = g.id;
    // Tiles become world map blocks: x = 100 lies in block 100 / 16 = 6, and with region_x = 4 the
    // result is 6 + 12 = 18. The same pair goes into the payload and into the controller's
    // position.
    const int32_t bx = u.pos.x / 16 + 3 * world.region_x, by = u.pos.y / 16 + 3 * world.region_y;
    // One size test is enough only if HELD_HALL_FLAGS is the highest of the three positions; keep
    // it so when changing them.
    if (n.payload && n.payload->values.size() > HELD_HALL_FLAGS) {
        n.payload->values[HELD_HALL_BLOCK_X] = bx;
        n.payload->values[HELD_HALL_BLOCK_Y] = by;
        n.payload->values[HELD_HALL_FLAGS] |= HELD_HALL_TAKEN_OVER;
    }
    n.pos_x = bx;
    n.pos_y = by;
    n.values[ARMY_CONTROLLER_YEAR_VALUE] = ::year;
    n.values[ARMY_CONTROLLER_TICK_VALUE] = season_count;
    // No controller stands above this one, so the master value is -1, while the own-id value
    // repeats its id.
    n.values[ARMY_CONTROLLER_MASTER_VALUE] = -1;
    n.values[ARMY_CONTROLLER_OWN_ID_VALUE] = n.id;
    n.values[ARMY_CONTROLLER_SITE_VALUE] = site_id;
    n.values[ARMY_CONTROLLER_ORDER_VALUE] = NEW_HALL_ORDERS[0];
    n.values[ARMY_CONTROLLER_ORDER_VALUE + 1] = NEW_HALL_ORDERS[1];
    // The leader's figure goes into two neighbouring values. found_site_government compares the
    // first of them with the acting unit to decide who leads.
    n.values[ARMY_CONTROLLER_LEADER_VALUE] = n.values[ARMY_CONTROLLER_LEADER_VALUE + 1] = u.hist_figure_id;
    // The new controller may already be in the government's list, and a second entry is avoided.
    if (std::find(g.army_controllers.begin(), g.army_controllers.end(), &n) == g.army_controllers.end())
        id_vector_insert(&n, g.army_controllers);
    return n;
}

}  // namespace

// Moves the armies and active units that still carry the old controller's id. The old controller
// itself is neither emptied nor deleted here.
void move_group_to_new_controller(army_controllerst &to, army_controllerst &from, historical_entityst &entity,
                                  const std::vector<int32_t> &carried, int32_t site_id, bool unowned_hall,
                                  bool breaks_from_old_order)
{
    // Populations and sites carried along are not kept by any group yet.
    (void)carried;
    (void)site_id;
    (void)unowned_hall;
    (void)breaks_from_old_order;
    for (armyst *army : world.armies)
        if (army && army->controller_id == from.id) {
            army->controller_id = to.id;
            army->controller = &to;
        }
    for (unitst *o : world.units_active) {
        // The leader is passed over, because found_site_government has already given it the new
        // id; it joined the government in seat_the_leader.
        if (!o || o->army_controller_id != from.id) continue;
        o->army_controller_id = to.id;
        o->army_controller = &to;
        // The path was made under the old controller, so it is dropped rather than walked to its
        // end.
        o->clear_path();
        if (history_figurest *f = o->get_historical_figure()) {
            f->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, entity.id, 100);
            add_unique_to_binary_vector(f->global_id, entity.histfig_ids);
        }
    }
}

// Runs as a row of checks followed by the changes. Up to the creation of the government each
// failed check returns with nothing altered, so the unit can try again on a later turn.
void found_site_government(unitst &u, unit_situationst &situation)
{
    army_controllerst *c = u.army_controller;
    if (!c) return;
    const bool unowned_hall = c->kind == ARMY_CONTROLLER_KIND_TAKE_UNOWNED_HALL;
    if (!unowned_hall && c->kind != ARMY_CONTROLLER_KIND_TAKE_HALL_A && c->kind != ARMY_CONTROLLER_KIND_TAKE_HALL_B)
        return;
    if (unowned_hall && (payload_value(*c, UNOWNED_HALL_FLAGS) & UNOWNED_HALL_FORBIDDEN)) return;
    // The test for -1 keeps a unit without a figure from passing as leader of a controller whose
    // leader value is also -1.
    if (u.hist_figure_id == -1 || u.hist_figure_id != c->values[ARMY_CONTROLLER_LEADER_VALUE]) return;
    const int32_t hall_site = c->values[ARMY_CONTROLLER_SITE_VALUE];
    if (!stands_in_hall(u, hall_site) || !u.can_speak() || !u.can_learn()) return;
    // A queued talk puts the whole founding off, not just the speech.
    for (const unit_actionst *a : u.actions)
        if (a->kind == UNIT_ACTION_TALK) return;
    history_figurest *figure = u.get_historical_figure();
    world_sitest *site = u.get_current_site();
    if (!figure || !site) return;
    // This errand holds only while the site has no owner; the other two kinds may take a hall from
    // one.
    if (unowned_hall && get_site_owner_id(*site) != -1) return;
    // Keeps a figure that is already in one of the site's governments from founding another.
    if (already_governs(*site, figure->global_id)) return;
    historical_entityst *e = entity_by_id(c->entity_id);
    if (!e) return;
    // Chosen while the unit still has its old controller id, by which pick_witness finds the other
    // members.
    unitst &witness = pick_witness(u, situation);

    historical_entityst *e_civ = e->type == ENTITY_TYPE_CIVILIZATION ? e : e->get_civilization();
    bool breaks = false;
    if (!unowned_hall) {
        historical_entityst *owner = get_site_owner(*site);
        historical_entityst *owner_civ = owner ? owner->get_civilization() : nullptr;
        // An owner without a civilisation stands for itself. So a group breaks away when the
        // owner's civilisation differs from its own, or when there is no owner and the group has a
        // civilisation; with neither it does not.
        if (owner && !owner_civ) owner_civ = owner;
        breaks = owner ? owner_civ != e_civ : e_civ != nullptr;
    }

    // The new government: of the controller's people, a child of their
    // civilisation when they have one.
    historical_entityst &parent = e_civ ? *e_civ : *e;
    historical_entityst *g = create_site_government(parent, *site, false, false, false, false);
    if (!g) return;
    g->race = e->race;
    g->entity_raw = e->entity_raw;
    // These three bits are cleared and then copied from the controller's entity, so the new
    // government ends with exactly that entity's values for them and keeps its other flags.
    constexpr uint32_t HANDED_DOWN = (1u << 12) | (1u << 13) | (1u << 14);
    g->flags = (g->flags & ~HANDED_DOWN) | (e->flags & HANDED_DOWN);
    entity_site_linkst &link = site_link_for(*g, *site);
    link.flags |= 1;
    link.second_value = SITE_LINK_TAKEN_HALL;

    entity_positionst &office = add_law_maker_position(*g);
    auto *seat = new entity_position_assignmentst();
    seat->id = g->positions.next_assignment_id++;
    seat->position_id = office.id;
    seat->flags.resize(8);
    seat->flags.set_flag(0);
    id_vector_insert(seat, g->positions.assignments);
    office.flags.set_flag(POSITION_FLAG_HAS_RECEIVED_POSITIONS);
    office.flags.set_flag(POSITION_FLAG_ACTIVE);
    // One seat is entered under every duty of the office, as the same pointer each time. The
    // office's duties must be complete by now, since later additions would not be indexed.
    for (int32_t r = 0; r < ENTITY_RESPONSIBILITY_COUNT; ++r)
        if (office.responsibilities[r]) g->assignments_by_responsibility[r].push_back(seat);

    world.history.register_event(new history_event_create_entity_positionst());

    // Seating comes before the squad, which takes the leader's figure from the seat.
    seat_the_leader(u, *figure, *g, *seat);
    if (office.squad_size > 0) make_household_squad(*g, office, *seat, u);
    g->make_name(g->name, 12);

    if (breaks) {
        // Two seasons on, wrapping round after the fourth: season 1 gives 3, and season 3 gives 5
        // % 4 = 1.
        const int32_t next_but_one = (season + 2) % 4;
        // The relation is written on both sides, each entity holding its own record of the other,
        // and the two states must stay a matching pair.
        entity_diplomacy_statest &ours = diplomacy_with(*e, g->id);
        ours.state = RELATION_OVERLORD;
        ours.flags2 = next_but_one;
        entity_diplomacy_statest &theirs = diplomacy_with(*g, e->id);
        theirs.state = RELATION_SUBJECT;
        theirs.flags2 = next_but_one;
    }

    speak_of_take_over(u, witness);

    army_controllerst &held = make_held_hall(u, *g, site->id);
    army_controllerst &old = *c;
    // The leader changes over first, pointer and id together, and the rest of the group follows in
    // the call below.
    u.army_controller = &held;
    u.army_controller_id = held.id;
    move_group_to_new_controller(held, old, *g, {}, site->id, unowned_hall, breaks);
}
