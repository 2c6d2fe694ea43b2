/*
 * Fills the world's global lists with records for the life of one object. The add functions create
 * a record, keep it in a member that owns it, and enter a plain pointer to it in the global lists.
 * They return a reference, so a test can go on changing the record in place. The destructor
 * empties the lists before the members free their records, and puts back the game mode, game type
 * and civilisation taken by the constructor.
 */
#pragma once
// A small world for unit list tests: units and small-creature items made here
// and entered in the world's lists, the player's civilisation set, and every
// list, record and global put back afterwards.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "history/incident.h"
#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

// A live small creature held as an item.
struct test_creature_item : itemst {
  std::string label;
  int16_t kind = ITEM_TYPE_VERMIN;
  // The type is an ordinary field, so a test can have the same class pass for another type of
  // item.
  int16_t get_type() const override { return kind; }
  // Appends to the text it is given and does not replace it.
  void get_display_name(std::string &out, uint8_t) const override { out += label; }
};

// Written to plotinfo and to each unit that add_unit makes, so the two match; add_visitor sets the
// unit's id to -1 to break the match.
constexpr int32_t PLAYER_CIV = 7;

class unit_list_world {
 public:
  unit_list_world() : saved_gamemode_(gamemode), saved_gametype_(gametype), saved_civ_(plotinfo.civ_id) {
    gamemode = GAMEMODE_KEEPSTEAD;
    gametype = -1;
    plotinfo.civ_id = PLAYER_CIV;
  }
  ~unit_list_world() {
    // The lists hold plain pointers to records owned by the members below. Members are destroyed
    // after this body, so no list is left pointing at a freed record.
    world.units_all.clear();
    world.units_active.clear();
    world.items.all_items.clear();
    world.items.critters.clear();
    world.incidents.clear();
    // Meetings and caravans have no owner in this class, so those a test enters must come from new
    // and are deleted here.
    for (auto *m : plotinfo.diplomat_meetings) delete m;
    plotinfo.diplomat_meetings.clear();
    for (auto *c : plotinfo.caravans) delete c;
    plotinfo.caravans.clear();
    gamemode = saved_gamemode_;
    gametype = saved_gametype_;
    plotinfo.civ_id = saved_civ_;
  }
  unit_list_world(const unit_list_world &) = delete;
  unit_list_world &operator=(const unit_list_world &) = delete;

  // A citizen of the player's civilisation who can learn and speak, active.
  unitst &add_unit(int32_t id, const std::string &name = "", int32_t stress = 0) {
    auto u = std::make_unique<unitst>();
    u->id = id;
    u->civ_id = PLAYER_CIV;
    u->name.has_name = !name.empty();
    u->name.firstname = name;
    u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
    auto *soul = new unit_soulst();
    soul->personality.stress = stress;
    u->souls.push_back(soul);
    // The current soul is the same object as the one in the list, and add_skill reaches the unit's
    // skills through it.
    u->current_soul = soul;
    // Taken before the move. The unit itself stays where it is on the heap, so the reference holds
    // even when units_ grows.
    unitst &ref = *u;
    units_.push_back(std::move(u));
    // This list is kept in order of id, while the active list keeps the order of the calls: adding
    // 5 and then 3 gives 3, 5 here and 5, 3 there.
    insert_sorted(world.units_all, &ref);
    world.units_active.push_back(&ref);
    return ref;
  }

  // A visitor: of no civilisation, listed as a visitor.
  unitst &add_visitor(int32_t id) {
    unitst &u = add_unit(id);
    // The unit is already in the lists, but they hold pointers, so changes made now are seen there
    // too.
    u.civ_id = -1;
    u.flags2 |= UNIT_FLAGS2_VISITOR;
    return u;
  }

  test_creature_item &add_item(int32_t id, const std::string &label, int16_t kind = ITEM_TYPE_VERMIN) {
    auto item = std::make_unique<test_creature_item>();
    item->id = id;
    item->label = label;
    item->kind = kind;
    test_creature_item &ref = *item;
    items_.push_back(std::move(item));
    // The cast lets the template deduce one record type from both arguments, since the list holds
    // itemst pointers.
    insert_sorted(world.items.all_items, static_cast<itemst *>(&ref));
    world.items.critters.push_back(&ref);
    return ref;
  }

  incidentst &add_incident(int32_t id, uint32_t flags) {
    auto incident = std::make_unique<incidentst>();
    incident->id = id;
    incident->flags = flags;
    incidentst &ref = *incident;
    incidents_.push_back(std::move(incident));
    insert_sorted(world.incidents, &ref);
    return ref;
  }

  static void add_skill(unitst &u, int16_t skill, int32_t rating) {
    auto *s = new unit_skill();
    s->skill = skill;
    s->rating = rating;
    // Needs a unit with a current soul, which add_unit provides.
    u.current_soul->skills.push_back(s);
  }

  // Takes the unit out of the world's lists and frees it, as leaving play does.
  void remove_unit(int32_t id) {
    auto gone = [id](const unitst *u) { return u->id == id; };
    // The tests on both lists read the id through the pointer, so the unit may be freed only after
    // they are done. References to it are invalid from then on, and an unknown id removes nothing.
    world.units_all.erase(std::remove_if(world.units_all.begin(), world.units_all.end(), gone),
                          world.units_all.end());
    world.units_active.erase(std::remove_if(world.units_active.begin(), world.units_active.end(), gone),
                             world.units_active.end());
    units_.erase(std::remove_if(units_.begin(), units_.end(), [id](const auto &u) { return u->id == id; }),
                 units_.end());
  }

 private:
  template <class T>
  static void insert_sorted(std::vector<T *> &list, T *record) {
    // The search relies on the list being sorted by id already. A record with an id that is
    // present goes in front of the earlier one; nothing is replaced.
    auto at = std::lower_bound(list.begin(), list.end(), record, [](T *a, T *b) { return a->id < b->id; });
    list.insert(at, record);
  }

  std::vector<std::unique_ptr<unitst>> units_;
  std::vector<std::unique_ptr<test_creature_item>> items_;
  std::vector<std::unique_ptr<incidentst>> incidents_;
  int32_t saved_gamemode_, saved_gametype_, saved_civ_;
};
