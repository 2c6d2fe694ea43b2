#pragma once
// The small measures and lookups the behaviour proposers share: the chance
// draws of the decision, the planar distance they compare, and the item
// choices of thieves, curious creatures and tantrums.

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/random.h"

struct buildingst;
struct building_civzonest;
struct itemst;
struct unitst;
struct unit_behaviour_choicest;
struct unit_situationst;
struct squad_orderst;

// The relationship slot that holds a pet's owner.
inline constexpr int32_t SLOT_PET_OWNER = 0;
// Status counters that keep a unit from new chores: busy with something
// else, and held (caged, chained or gripped).
inline constexpr int16_t COUNTER_BUSY = 7;
inline constexpr int16_t COUNTER_HELD = 55;

// A child or a baby.
bool young(const unitst &unit);

// One chance in n: a draw reduced below 2147483647 that falls below
// 2147483647 / n + 1.
inline bool chance_in(uint32_t n) { return random_draw() < 2147483647u / n + 1; }

// The straight distance on one level, truncated, in single precision.
inline int32_t planar_distance(int32_t dx, int32_t dy)
{
    return (int32_t)std::sqrt(float(dx) * float(dx) + float(dy) * float(dy));
}

// The item of a small creature living at the tile, or null.
itemst *small_creature_item_at(int16_t x, int16_t y, int16_t z);

// The item the unit goes for: the artifact of its theft target, else the most
// valuable reachable item of the kinds its caste or profession draws it to
// (ties drawn). x of -30000 takes any place; otherwise only an item lying at
// (x, y, z). Null when there is none.
itemst *choose_item_to_take(int16_t x, int16_t y, int16_t z, unitst &unit);
// False only for a valid race and caste whose caste lies in ambush.
bool caste_lacks_ambushpredator(int32_t race, int32_t caste);

// The active units nearest to the unit among those it may set off after
// (not inactive, not in flight, not hidden, not inside an item, and
// regarded as enemies), in list order; empty when there is none. The
// distance is |dz| + truncate(sqrt(dx^2 + dy^2)) in single precision, as a
// signed 16-bit value.
void nearest_enemies_of(unitst &unit, std::vector<unitst *> &nearest);

// The item route of a thief or curious creature: a first place it can no
// longer reach is dropped, and an empty route gets the place of the item it
// now wants, if any.
void refresh_item_route(unitst &unit);
void clear_item_route(unitst &unit);

// A trade depot counts once finished and while its first building item is
// not forbidden.
bool trade_depot_usable(const buildingst &depot);

// The pen the unit is assigned to, when it is an active one; else null.
const building_civzonest *assigned_pen(const unitst &unit);

// Floors with grass a grazer can eat.
bool tiletype_is_grazable(uint16_t tiletype);

// The supplies step of the equipment upkeep: a squad member whose flasks
// hold nothing to drink goes for drink (status counter 4 not running, its
// squad carrying water), and one whose backpack holds fewer rations than its
// squad carries goes for food (counter 5 not running).
void keep_squad_supplies(unitst &unit, unit_behaviour_choicest &choice, int32_t priority);

// The wash step of the daily activities: a citizen coated with something
// goes to a well or to water (and is then asked again only after 500
// ticks); true when it wrote a candidate and the proposer ends.
bool propose_wash(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation);

// A free citizen's errands of the daily activities: now and then it goes to
// fetch an artifact its figure holds that lies elsewhere; with money, no
// purchase in the last week and the economy running, about once in a day of
// idleness it goes shopping: for the first good of the nearest shops it likes
// strongly and can pay for, else to browse them. True when it wrote one.
bool propose_errand(unitst &unit, unit_behaviour_choicest &choice);

// The squad order rung of the keepstead ladder: a soldier that can follow its
// order fetches its equipment first unless the order lets it go without, then
// takes what the order proposes (its squad activities then end); under a
// training order it cannot follow, with no activity of its own, it drills
// alone. True when the choice reached 75.
bool propose_squad_order_duty(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation);

// The start of a labour chore of the daily activities: skipped without the
// labour, for a soldier, a busy, held, moody or broken-down unit, or while
// the chore's wait counter runs; otherwise the unit first puts away what it
// hauls, and with the storage job that gives it carries on with that
// (`working`, the candidate written); else it goes on only with its urgent
// needs met.
enum class chore_start { skip, working, go_on };
chore_start begin_labour_chore(unitst &unit, unit_behaviour_choicest &choice, int32_t labor, int16_t wait_kind);

// The trainer's choice among the training assignments open to it: the
// animal whose training is most due (later ties win), taken to where it is
// held, its pen or chain, else the nearest training zone tile; with none,
// the chore waits 1000 ticks. True when it wrote a candidate.
bool propose_animal_training(unitst &unit, unit_behaviour_choicest &choice);

// The cleaning chore of the daily activities: now and then a citizen who
// cleans goes to the nearest dirty indoor, built or furnished floor within
// 20 tiles on its level (standing on it or beside it), unless the standing
// order forbids it (or, with 2, a siege is on) or a cleaning job is already
// posted there; the floor list alone is looked at. True when it wrote a
// candidate.
bool propose_cleaning(unitst &unit, unit_behaviour_choicest &choice);

// Room envy of the daily activities: an office holder whose office calls
// for a marketplace, one call in 500, resents each room of a lower-ranked
// owner (or the owner's spouse, for a shared room) that is of a kind its
// offices ask for and at least as good as its own best of that kind.
void feel_room_envy(unitst &unit);

// The hunting chore: a citizen hunter free of activities goes after the
// nearest prey when it holds a weapon with ammunition for it; otherwise
// the chore waits 1000 ticks. True when it wrote a candidate.
bool propose_hunting_trip(unitst &unit, unit_behaviour_choicest &choice);

// Equipment upkeep at the priority: the equipment mode follows the squad
// order (or, without one, the unit's labours and squad place); then the
// first item of the drop list, from the last, that the unit carries (not
// hauled, stuck in or sewn in) goes to a storage spot it can reach (kind 35)
// or, as food or drink, to its storage job (kind 12), and the list is
// emptied; else the first item of the pick-up list it can reach and take
// is fetched (kind 36; ammunition only with a quiver, and only ammunition
// `in_action`). Nothing for a citizen that cannot learn, a visitor, or a
// unit without a working hand.
void propose_equipment_upkeep(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation,
                              bool in_action, const squad_orderst *order, int32_t priority);

// The medical gear step: a unit in care that hauls nothing now and then
// takes off a splint once no wound of the part mends a splintable layer,
// and puts away the crutch it holds once its legs no longer call for one
// (fewer than two stance parts, all of them working, or too few working for
// a crutch to help); true when that gave it a storage job (the candidate
// written).
bool put_away_spare_crutch(unitst &unit, unit_behaviour_choicest &choice);
// The hooks a unit's day runs now and then: one tick in 500 a try of its
// own interactions.
void run_periodic_hooks(unitst &unit, unit_situationst &situation);

// The household steps of the daily activities, asked in this order between
// the upkeep and the pets: a female animal breeds with a male beside her
// while the race's children stay under three per adult and the herd under
// 50; a citizen conceives with her spouse beside her while the children
// and pregnancies stay under the BABY_CHILD_CAP setting; an owner with a
// liking for its pet's race plays with it when within 2 tiles.
void breed_animals(unitst &unit);
void conceive_with_spouse(unitst &unit);
void visit_pet(unitst &unit);
