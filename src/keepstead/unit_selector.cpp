// The unit selector: opening and closing it, its input and drawing, and the
// candidate lists of its assignment kinds with the callbacks that apply them.

#include "keepstead/unit_selector.h"

#include <algorithm>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/creature_assignments.h"
#include "keepstead/game.h"
#include "keepstead/work_details.h"
#include "keepstead/kill_targets.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "render/screen.h"
#include "ui/unit_list.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

using widgets::unit_list;
using widgets::unit_list_entry;
using widgets::unit_list_record;

// An inactive unit counts as dead only when neither the gone nor the waiting flag is set, so one
// that is merely away is not treated as a corpse.
bool selector_unit_dead(const unitst &unit)
{
    return (unit.flags1 & UNIT_FLAGS1_INACTIVE) && !(unit.flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING));
}

// A citizen who can be sent somewhere or given a room: of the keepstead,
// not a tame animal, and alive unless the dead are wanted.
bool selector_citizen(const unitst &unit, bool dead_too)
{
    if ((unit.flags1 & UNIT_FLAGS1_TAME) || unit.is_hidden_from_player()) return false;
    // The dead are matched by civilisation id instead of is_player_civ_member. The -1 test keeps a
    // unit without a civilisation from matching while plotinfo.civ_id is itself -1.
    if (selector_unit_dead(unit)) return dead_too && unit.civ_id != -1 && unit.civ_id == plotinfo.civ_id;
    return unit.is_player_civ_member();
}

bool selector_tame_animal(const unitst &unit)
{
    return (unit.flags1 & UNIT_FLAGS1_TAME) && !selector_unit_dead(unit) && unit.is_player_civ_member();
}

// Walks the whole list and skips null slots. Null means the burrow no longer exists, and the
// callback must then leave everything alone.
burrowst *burrow_by_id(int32_t id)
{
    for (burrowst *b : plotinfo.burrows.list)
        if (b && b->id == id) return b;
    return nullptr;
}

building_civzonest *zone_by_id(int32_t id)
{
    // The cast gives null both for a missing building and for one that is not a zone, so callers
    // need a single null test.
    return dynamic_cast<building_civzonest *>(find_building(id));
}

// Needs ids in ascending order and keeps them so, without duplicates. With {2, 5, 9}, adding 5
// changes nothing and adding 6 gives {2, 5, 6, 9}.
void insert_sorted_id(std::vector<int32_t> &ids, int32_t id)
{
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id) ids.insert(at, id);
}

// Takes out every copy of the id and keeps the order of the rest; an absent id changes nothing.
void remove_id(std::vector<int32_t> &ids, int32_t id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }

} // namespace

unit_selector_interfacest::unit_selector_interfacest()
{
    // Hidden until opened; placed against the whole grid, not a screen.
    flags = uint8_t((flags & ~widgets::WIDGET_FLAG_ACTIVE) | widgets::WIDGET_FLAG_SCREEN_ANCHORED);
    // With the right and bottom edges anchored at the far side, the negative offsets below are
    // insets from it, and the window follows the grid's size.
    anchor_right = anchor_bottom = 1.0f;
    offset_left = 2;
    offset_top = 2;
    offset_right = -2;
    offset_bottom = -3;
}

unit_selector_interfacest::~unit_selector_interfacest() = default;

// open() does not clear these fields, so the tally in changes runs from the last call of this
// method. The list and kind are left as they are.
void unit_selector_interfacest::reset_context()
{
    target_id = -1;
    occupation_id = entity_id = position_id = assignment_id = -1;
    changes = 0;
}

// Must come before the build method: it throws away the current list along with its entries and
// callbacks. The build methods append their callback, so filling a kept list again would make one
// tick run two of them.
void unit_selector_interfacest::open(int32_t mode)
{
    flags |= widgets::WIDGET_FLAG_VISIBLE;
    clear_children();
    // Has to go together with clear_children. A list kept here but no longer a child would still
    // be filled by get_unit_list, yet neither drawn nor fed.
    list_.reset();
    kind = mode;
    close_requested = false;
    gps.request_redraw(2);
}

// Target, context and changes survive closing, so they can still be read afterwards.
void unit_selector_interfacest::close()
{
    flags = uint8_t(flags & ~widgets::WIDGET_FLAG_ACTIVE);
    close_requested = false;
    clear_children();
    list_.reset();
    gps.request_redraw(2);
}

// Creates the list on first use after open() or close() and returns the same one until either is
// called again. A reference to it must not be held across those calls.
widgets::unit_list &unit_selector_interfacest::get_unit_list()
{
    if (!list_) start_list();
    return *list_;
}

void unit_selector_interfacest::start_list()
{
    list_ = add_child_named<unit_list>("Unit List");
    list_->anchor_right = list_->anchor_bottom = 1.0f;
    list_->offset_left = 1;
    list_->offset_top = 3;
    list_->offset_right = -1;
    list_->offset_bottom = -1;
    list_->add_options({widgets::OPTION_PORTRAIT, widgets::OPTION_NAME, widgets::OPTION_JOB,
                        widgets::OPTION_NO_WORLD_ENTRIES, widgets::OPTION_SELECTION});
    list_->leave_callback = [this] { close(); };
}

void unit_selector_interfacest::feed(ui_key_set &keys)
{
    if (!shown()) return;
    // Tested before the children get the input, so the list does not see the closing key. The
    // click flag and the keys are both cleared to keep the same input from acting again on
    // whatever reads them next.
    if (keys.count(interface_key::LEAVESCREEN) || (enabler.mouse_in_grid && enabler.mouse_right_click)) {
        enabler.mouse_right_click = false;
        keys.clear();
        close();
        return;
    }
    container::feed(keys);
    // Callbacks set the flag instead of calling close() because closing drops the list that holds
    // the running callback. By this point the list has finished with its input.
    if (close_requested) close();
}

void unit_selector_interfacest::render(uint32_t tick)
{
    if (!shown()) return;
    // The rectangle must be worked out before it is blanked below.
    arrange();
    // Blanks the area, both end rows and columns included, before the children draw; otherwise
    // what lay beneath would show between them.
    for (int32_t y = rect.y1; y <= rect.y2; ++y)
        for (int32_t x = rect.x1; x <= rect.x2; ++x) {
            gps.set_cursor(y, x);
            gps.set_color(7, 0, false);
            gps.put_char(' ', 1);
        }
    container::render(tick);
}

void unit_selector_interfacest::build_burrowable_list(const burrowst &burrow)
{
    target_id = burrow.id;
    unit_list &l = get_unit_list();
    l.source_entries.clear();
    l.selected_entries.clear();
    for (const unitst *u : world.units_active) {
        if (!u || !selector_citizen(*u, false)) continue;
        l.source_entries.push_back({widgets::UNIT_LIST_ENTRY_UNIT, u->id});
        // The linear search backs up the binary one, which can miss an id when the burrow's list
        // is out of order, as 2 in {9, 2, 5}.
        if (std::binary_search(burrow.units.begin(), burrow.units.end(), u->id) ||
            std::find(burrow.units.begin(), burrow.units.end(), u->id) != burrow.units.end())
            l.selected_entries.insert({widgets::UNIT_LIST_ENTRY_UNIT, u->id});
    }
    // The callback keeps the id, not the reference, since the burrow may be removed while the
    // window is open.
    const int32_t id = burrow.id;
    l.selection_callbacks.push_back([this, id](const unit_list_record &r, bool chosen) {
        burrowst *b = burrow_by_id(id);
        // A vanished burrow or a row without a unit changes nothing and is not counted.
        if (!b || !r.unit) return;
        if (chosen) insert_sorted_id(b->units, r.unit->id);
        else remove_id(b->units, r.unit->id);
        ++changes;
    });
    l.request_refresh();
}

// Sets no target_id: the picks live in the main interface, not in a record looked up by id.
void unit_selector_interfacest::build_target_list(const std::vector<unitst *> &units)
{
    unit_list &l = get_unit_list();
    l.source_entries.clear();
    l.selected_entries.clear();
    l.source_entries.reserve(units.size());
    for (const unitst *u : units) {
        if (!u) continue;
        const unit_list_entry entry{widgets::UNIT_LIST_ENTRY_UNIT, u->id};
        l.source_entries.push_back(entry);
        l.selected_entries.insert(entry);
        // Each unit is picked as its row is added, so the picks agree with the ticks even if the
        // player closes the window without touching it.
        toggle_picked_target(game.main_interface, *u, true);
    }
    l.selection_callbacks.push_back([this](const unit_list_record &r, bool chosen) {
        if (!r.unit) return;
        toggle_picked_target(game.main_interface, *r.unit, chosen);
        ++changes;
    });
    l.request_refresh();
}

namespace {

// Fills the list with the units the test passes, ticking those the zone
// lists, and assigns or unassigns on every tick.
void build_zone_unit_list(unit_selector_interfacest &selector, const building_civzonest &zone,
                          bool (*candidate)(const unitst &))
{
    selector.target_id = zone.id;
    unit_list &l = selector.get_unit_list();
    l.source_entries.clear();
    l.selected_entries.clear();
    for (const unitst *u : world.units_active) {
        if (!u || !candidate(*u)) continue;
        l.source_entries.push_back({widgets::UNIT_LIST_ENTRY_UNIT, u->id});
        // A linear search, so nothing is assumed about the order of the zone's list.
        if (std::find(zone.assigned_units.begin(), zone.assigned_units.end(), u->id) != zone.assigned_units.end())
            l.selected_entries.insert({widgets::UNIT_LIST_ENTRY_UNIT, u->id});
    }
    const int32_t id = zone.id;
    // Holding the selector by reference relies on the callback living in that selector's own list.
    l.selection_callbacks.push_back([&selector, id](const unit_list_record &r, bool chosen) {
        building_civzonest *z = zone_by_id(id);
        if (!z || !r.unit) return;
        // Goes through the zone's own methods instead of editing assigned_units here, unlike the
        // burrow list, which is edited directly.
        if (chosen) z->assign_unit(r.unit);
        else z->unassign_unit(r.unit);
        ++selector.changes;
    });
    l.request_refresh();
}

// A caged creature qualifies whether or not it is tame or of the keepstead. The death test is
// repeated because it guards only the caged half; selector_tame_animal has its own.
bool pit_candidate(const unitst &u) { return selector_tame_animal(u) || ((u.flags1 & UNIT_FLAGS1_CAGED) && !selector_unit_dead(u)); }

} // namespace

void unit_selector_interfacest::build_pen_pasture_list(const building_civzonest &zone)
{
    build_zone_unit_list(*this, zone, selector_tame_animal);
}

void unit_selector_interfacest::build_pit_pond_list(const building_civzonest &zone)
{
    build_zone_unit_list(*this, zone, pit_candidate);
}

void unit_selector_interfacest::build_room_assignment_list(const building_civzonest &zone)
{
    target_id = zone.id;
    unit_list &l = get_unit_list();
    l.source_entries.clear();
    l.selected_entries.clear();
    // A tomb draws on all units and lets the dead through selector_citizen; other rooms take only
    // living citizens from the active units.
    const bool tomb = zone.type == CIVZONE_TYPE_TOMB;
    for (const unitst *u : tomb ? world.units_all : world.units_active) {
        if (!u || !selector_citizen(*u, tomb)) continue;
        l.source_entries.push_back({widgets::UNIT_LIST_ENTRY_UNIT, u->id});
        if (u->id == zone.owner_id) l.selected_entries.insert({widgets::UNIT_LIST_ENTRY_UNIT, u->id});
    }
    const int32_t id = zone.id;
    l.selection_callbacks.push_back([this, id](const unit_list_record &r, bool chosen) {
        building_civzonest *z = zone_by_id(id);
        if (!z || !r.unit) return;
        // One owner: ticking another clears the former tick.
        unit_list &list = get_unit_list();
        list.selected_entries.clear();
        if (chosen) {
            list.selected_entries.insert(r.entry);
            // The argument is the owner to be: the ticked unit here, null in the branch below to
            // leave the room unowned.
            z->remove_owner(r.unit);
        } else if (z->owner_id == r.unit->id) {
            // Reached only when the unticked unit is the present owner, so unticking anyone else
            // cannot empty the room.
            z->remove_owner(nullptr);
        }
        // The callback altered ticks on other rows too, so the list must be rebuilt to show them.
        list.request_refresh();
        ++changes;
    });
    l.request_refresh();
}

namespace {

// All tests must pass: alive, not tame, a member able to learn, neither child nor baby, not of a
// pet caste, and not exempt from menial work.
bool selector_can_work(const unitst &u)
{
    if (selector_unit_dead(u) || (u.flags1 & UNIT_FLAGS1_TAME) || !u.is_player_civ_member() || !u.can_learn())
        return false;
    if (u.profession == PROFESSION_CHILD || u.profession == PROFESSION_BABY) return false;
    if (u.has_caste_flag(CASTE_RAW_FLAG_PET) || u.has_caste_flag(CASTE_RAW_FLAG_PET_EXOTIC)) return false;
    return !holds_menial_work_exemption(u);
}

void set_weights(widgets::unit_list &l, std::initializer_list<std::pair<job_skill, int32_t>> weights)
{
    // Skills outside the table are skipped, and weights not named keep their value, so the caller
    // has to zero the table first.
    for (const auto &[skill, weight] : weights)
        if (skill >= 0 && size_t(skill) < l.skill_weights.size()) l.skill_weights[size_t(skill)] = weight;
}

// What the workshop's own work trains, weighed for the skills column.
void weigh_workshop_skills(widgets::unit_list &l, const buildingst &b)
{
    // Clearing first means a farm plot, or a subtype not listed below, ends with no skill weighed.
    l.skill_weights.fill(0);
    const int16_t sub = b.get_subtype();
    // Subtype numbers overlap between the two building types: 1 means smelting here but milling
    // and other farm work for a workshop. The type must therefore be settled before the subtype is
    // read.
    if (b.get_type() == BUILDING_TYPE_FURNACE) {
        switch (sub) {
            case 0: set_weights(l, {{SKILL_WOOD_BURNING, 1}}); break;
            case 1: case 4: set_weights(l, {{SKILL_SMELT, 1}}); break;
            case 2: case 5: set_weights(l, {{SKILL_GLASSMAKER, 1}}); break;
            case 3: case 6: set_weights(l, {{SKILL_POTTERY, 1}, {SKILL_GLAZING, 1}}); break;
            default: break;
        }
        return;
    }
    if (b.get_type() != BUILDING_TYPE_WORKSHOP) return;
    switch (sub) {
        case 0: set_weights(l, {{SKILL_CARPENTRY, 1}}); break;
        case 1:
            set_weights(l, {{SKILL_MILLING, 1}, {SKILL_PROCESSPLANTS, 1}, {SKILL_CHEESEMAKING, 1}, {SKILL_MILK, 1},
                            {SKILL_SHEARING, 1}, {SKILL_SPINNING, 1}, {SKILL_GELD, 1}});
            break;
        case 2: set_weights(l, {{SKILL_CARVE_STONE, 1}}); break;
        case 3:
            set_weights(l, {{SKILL_WOODCRAFT, 1}, {SKILL_STONECRAFT, 1}, {SKILL_BONECARVE, 1}, {SKILL_WAX_WORKING, 1},
                            {SKILL_PAPERMAKING, 1}, {SKILL_BOOKBINDING, 1}});
            break;
        // Weights differ only here and for subtypes 5 and 6; elsewhere each named skill counts 1.
        case 4: set_weights(l, {{SKILL_CUTGEM, 1}, {SKILL_ENCRUSTGEM, 2}}); break;
        case 5: case 6:
            set_weights(l, {{SKILL_FORGE_WEAPON, 3}, {SKILL_FORGE_ARMOR, 3}, {SKILL_FORGE_FURNITURE, 2}});
            break;
        case 7: set_weights(l, {{SKILL_BOWYER, 1}}); break;
        case 8: set_weights(l, {{SKILL_MECHANICS, 1}}); break;
        case 9: set_weights(l, {{SKILL_SIEGECRAFT, 1}}); break;
        case 10: set_weights(l, {{SKILL_BUTCHER, 1}}); break;
        case 11: set_weights(l, {{SKILL_LEATHERWORK, 1}}); break;
        case 12: set_weights(l, {{SKILL_TANNER, 1}}); break;
        case 13: set_weights(l, {{SKILL_CLOTHESMAKING, 1}}); break;
        case 14: set_weights(l, {{SKILL_PROCESSFISH, 1}, {SKILL_DISSECT_FISH, 1}}); break;
        case 15: set_weights(l, {{SKILL_BREWING, 1}}); break;
        case 16: set_weights(l, {{SKILL_WEAVING, 1}}); break;
        case 17: case 22: set_weights(l, {{SKILL_MILLING, 1}}); break;
        case 18: set_weights(l, {{SKILL_TRAPPING, 1}, {SKILL_DISSECT_VERMIN, 1}}); break;
        case 19: set_weights(l, {{SKILL_COOK, 1}}); break;
        case 20: set_weights(l, {{SKILL_LYE_MAKING, 1}, {SKILL_POTASH_MAKING, 1}}); break;
        case 21: set_weights(l, {{SKILL_DYER, 1}}); break;
        default: break;
    }
}

void add_entry(widgets::unit_list &l, int32_t kind, int32_t id, bool ticked)
{
    // The kind is part of the entry because a unit and an item may share an id. The same pair goes
    // into both containers, which ties the tick to its row.
    const unit_list_entry entry{kind, id};
    l.source_entries.push_back(entry);
    if (ticked) l.selected_entries.insert(entry);
}

bool listed(const std::vector<int32_t> &ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

void unit_selector_interfacest::build_chain_list(const building_chainst &chain)
{
    target_id = chain.id;
    unit_list &l = get_unit_list();
    l.source_entries.clear();
    l.selected_entries.clear();
    // The creature already on the chain is left out, so no row starts ticked. With an empty chain
    // the comparison excludes nobody.
    for (const unitst *u : world.units_active)
        if (u && !selector_unit_dead(*u) && u != chain.assigned_unit && u->can_be_chained())
            add_entry(l, widgets::UNIT_LIST_ENTRY_UNIT, u->id, false);
    const int32_t id = chain.id;
    // The tick state is ignored, as any click is a pick. The selector closes even if the chain has
    // gone, but only a real assignment is counted.
    l.selection_callbacks.push_back([this, id](const unit_list_record &r, bool) {
        auto *c = dynamic_cast<building_chainst *>(find_building(id));
        if (c && r.unit) {
            assign_unit_to_chain(*c, *r.unit);
            ++changes;
        }
        close_requested = true;
    });
    l.request_refresh();
}

void unit_selector_interfacest::build_cage_list(const building_cagest &cage)
{
    target_id = cage.id;
    unit_list &l = get_unit_list();
    l.source_entries.clear();
    l.selected_entries.clear();
    // Assignees are looked up among all units, not just the active ones, and ids that no longer
    // resolve are passed over.
    for (int32_t id : cage.assigned_units)
        if (find_unit_by_id(world.units_all, id)) add_entry(l, widgets::UNIT_LIST_ENTRY_UNIT, id, true);
    for (int32_t id : cage.assigned_items)
        if (find_item_by_id(world.items.all_items, id)) add_entry(l, widgets::UNIT_LIST_ENTRY_ITEM, id, true);
    // Those already assigned were added above; without the listed test they would appear twice,
    // once ticked and once not.
    for (const unitst *u : world.units_active)
        if (u && !selector_unit_dead(*u) && cage.can_hold_unit(u) && !listed(cage.assigned_units, u->id))
            add_entry(l, widgets::UNIT_LIST_ENTRY_UNIT, u->id, false);
    // Creatures held as items come from their own list, leaving out those that belong to traders.
    for (const itemst *item : world.items.critters)
        if (item && !(item->flags & ITEM_FLAG_TRADER) && cage.can_hold_creature(item->get_race(), item->get_caste()) &&
            !listed(cage.assigned_items, item->id))
            add_entry(l, widgets::UNIT_LIST_ENTRY_ITEM, item->id, false);
    const int32_t id = cage.id;
    l.selection_callbacks.push_back([this, id](const unit_list_record &r, bool chosen) {
        auto *c = dynamic_cast<building_cagest *>(find_building(id));
        if (!c) return;
        if (r.unit) {
            // Runs for ticks and unticks alike. On a tick it clears earlier assignments before the
            // cage's list grows, so a creature moved from one cage to another is not kept by both;
            // on an untick it is all that is needed.
            release_unit_assignments(*r.unit, nullptr);
            if (chosen) c->assigned_units.push_back(r.unit->id);
        } else if (r.item) {
            release_item_assignments(*r.item);
            if (chosen) {
                c->assigned_items.push_back(r.item->id);
                // An item needs both halves of the link: its id in the cage's list and a reference
                // back to the cage. A unit gets only the id.
                r.item->add_general_ref(GENERAL_REF_BUILDING_CAGED, c->id);
            }
        } else {
            return;
        }
        ++changes;
    });
    l.request_refresh();
}

void unit_selector_interfacest::build_worker_list(const buildingst &building)
{
    target_id = building.id;
    unit_list &l = get_unit_list();
    l.source_entries.clear();
    l.selected_entries.clear();
    weigh_workshop_skills(l, building);
    // Workers already permitted are not ticked, since a row here is a pick and not a state.
    for (const unitst *u : world.units_active)
        if (u && selector_can_work(*u)) add_entry(l, widgets::UNIT_LIST_ENTRY_UNIT, u->id, false);
    const int32_t id = building.id;
    l.selection_callbacks.push_back([this, id](const unit_list_record &r, bool) {
        // A pick is a choice, not a tick: the boxes stay clear.
        get_unit_list().selected_entries.clear();
        buildingst *b = find_building(id);
        workshop_profilest *profile = b ? b->get_profile() : nullptr;
        // With no building, no profile or no unit there is nothing to assign, so the selector
        // closes without counting a change.
        if (!profile || !r.unit) {
            close_requested = true;
            return;
        }
        std::vector<int32_t> &workers = profile->permitted_workers;
        const auto at = std::find(workers.rbegin(), workers.rend(), r.unit->id);
        ++changes;
        if (at != workers.rend()) {
            // A reverse iterator's base lies one element past the one it refers to, hence the
            // extra step. With {4, 7, 9} and 7 picked, at.base() is 9 and next(at).base() is 7,
            // leaving {4, 9}.
            workers.erase(std::next(at).base());
            return;
        }
        // Picking 8 turns a workshop's {4} into {8}, but a farm plot's {4} into {4, 8}.
        if (b->get_type() != BUILDING_TYPE_FARMPLOT) workers.clear();
        workers.push_back(r.unit->id);
        close_requested = true;
    });
    l.request_refresh();
}
