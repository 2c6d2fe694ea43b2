// A hall-taking group's leader in the site's mead hall founds a government
// there: the law maker's office, its seat, the household squad, and the
// group's new controller that holds the hall.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/site_world_vocab.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/entity_pool.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/squad.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/actions/action_fixture.h"
#include "units/actions/site_takeover.h"
#include "units/actions/unit_situation.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Runs found_site_government on a group's leader in and around a mead hall and follows the change
// through entities, positions, squads and controllers. The fixture ties the pieces by id: the
// controller names the leader's figure and the site, the site is linked to the entity, and the
// hall zone carries the site's id. Founding adds entities and squads to global lists, so the
// fixture saves those lists and afterwards frees what was added. One test skips the leader and
// calls add_law_maker_position directly on a bare government.
constexpr int32_t ENTITY_ID = 4, SITE_ID = 7, LEADER_FIGURE = 50;

class site_takeover : public unit_action_map {
protected:
    site_takeover()
    {
        saved_entities_ = world.entities;
        saved_squads_ = world.squads;
        saved_controllers_ = world.army_controllers;
        saved_data_ = world.world_data;
        world.world_data = &data_;
        entity_.id = ENTITY_ID;
        entity_.type = 0;
        entity_.entity_raw = &raw_;
        world.entities = {&entity_};
        site_.id = SITE_ID;
        link_.site_id = SITE_ID;
        link_.entity_id = ENTITY_ID;
        // With this flag the link makes the entity the site's owner, the state in which a group of
        // the unowned-hall kind must hold back.
        link_.flags = 1;
        site_.entity_links.push_back(&link_);
        data_.sites = {&site_};
        // A mead hall over x 2..4, y 2..4.
        hall_.type = 7;
        hall_.site_id = SITE_ID;
        hall_.z = 0;
        hall_.room.x = hall_.room.y = 2;
        hall_.room.width = hall_.room.height = 3;
        // One byte per tile of the 3 x 3 room, all set to 1, so that no tile of the rectangle is
        // left out of the hall.
        hall_.room.extents = new uint8_t[9];
        std::fill(hall_.room.extents, hall_.room.extents + 9, uint8_t(1));
        world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(&hall_);

        figure_.global_id = LEADER_FIGURE;
        world.history.figures.push_back(&figure_);
        controller_.id = 900;
        controller_.kind = ARMY_CONTROLLER_KIND_TAKE_HALL_A;
        controller_.entity_id = ENTITY_ID;
        controller_.values[ARMY_CONTROLLER_LEADER_VALUE] = LEADER_FIGURE;
        controller_.values[ARMY_CONTROLLER_SITE_VALUE] = SITE_ID;
    }
    ~site_takeover() override
    {
        // A founded government comes from the entity pool and goes back to it; entity_ is a member
        // of the fixture and must be passed over.
        for (historical_entityst *e : world.entities)
            if (e != &entity_) entity_pool_release(e);
        world.entities = saved_entities_;
        for (squadst *s : world.squads)
            if (std::find(saved_squads_.begin(), saved_squads_.end(), s) == saved_squads_.end()) delete s;
        world.squads = saved_squads_;
        world.army_controllers = saved_controllers_;
        std::erase(world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE], &hall_);
        std::erase(world.history.figures, &figure_);
        // The link and the site are members too, so the lists that point to them are emptied
        // before the members are destroyed.
        site_.entity_links.clear();
        data_.sites.clear();
        world.world_data = saved_data_;
    }
    unitst &leader(int16_t x, int16_t y)
    {
        unitst &u = make_unit(1, x, y);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
        // This figure id equals the controller's leader value, which is what makes the unit the
        // leader and not just a member.
        u.hist_figure_id = LEADER_FIGURE;
        u.army_controller = &controller_;
        u.army_controller_id = controller_.id;
        return u;
    }
    // The world starts with entity_ alone, so any other entry is the new government; null means
    // that none was founded.
    historical_entityst *government() const
    {
        for (historical_entityst *e : world.entities)
            if (e != &entity_) return e;
        return nullptr;
    }

    unit_situationst situation{};
    army_controllerst controller_;
    historical_entityst entity_;
    history_figurest figure_;
    world_sitest site_;

private:
    entity_rawst raw_;
    entity_site_linkst link_;
    world_datast data_;
    building_civzonest hall_;
    std::vector<historical_entityst *> saved_entities_;
    std::vector<squadst *> saved_squads_;
    std::vector<army_controllerst *> saved_controllers_;
    world_datast *saved_data_ = nullptr;
};

TEST_F(site_takeover, OneTileOutsideTheHallNothingHappens)
{
    // The hall ends at x 4, so x 5 is the nearest miss on that side.
    unitst &u = leader(5, 3);
    found_site_government(u, situation);
    EXPECT_EQ(government(), nullptr);
    EXPECT_EQ(u.army_controller, &controller_);
    EXPECT_TRUE(u.actions.empty() || busy_count(u) == 0);
}

TEST_F(site_takeover, InsideTheHallTheLeaderBecomesLordWithAHouseholdSquad)
{
    unitst &u = leader(3, 3);
    // Stands far outside the hall: members pass to the new controller because they belong to the
    // group, wherever they are.
    unitst &member = make_unit(2, 20, 20);
    member.army_controller = &controller_;
    member.army_controller_id = controller_.id;
    found_site_government(u, situation);

    historical_entityst *g = government();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->type, 1);
    ASSERT_EQ(g->positions.own.size(), 1u);
    const entity_positionst &lord = *g->positions.own[0];
    EXPECT_EQ(lord.code, "CUSTOM_LAW_MAKER");
    EXPECT_EQ(lord.name[0], "lord");
    EXPECT_EQ(lord.name_female[1], "ladies");
    EXPECT_EQ(lord.precedence, 1);
    EXPECT_TRUE(lord.responsibilities[POSITION_RESPONSIBILITY_LAW_MAKING]);
    EXPECT_TRUE(lord.responsibilities[POSITION_RESPONSIBILITY_LAW_ENFORCEMENT]);
    EXPECT_TRUE(lord.flags.is_set(POSITION_FLAG_ACTIVE));
    EXPECT_EQ(lord.squad_size, 20);
    EXPECT_EQ(lord.squad_name[0], "hearthperson");
    EXPECT_EQ(lord.squad_name[1], "hearthpeople");

    ASSERT_EQ(g->positions.assignments.size(), 1u);
    EXPECT_EQ(g->positions.assignments[0]->histfig, LEADER_FIGURE);
    EXPECT_NE(figure_.find_entity_link(HISTFIG_ENTITY_LINK_POSITION, g->id), nullptr);

    ASSERT_NE(u.squad_id, -1);
    // The unit holds just the squad's id, so the squad itself is looked up in the world.
    const squadst *squad = nullptr;
    for (const squadst *s : world.squads)
        if (s->id == u.squad_id) squad = s;
    ASSERT_NE(squad, nullptr);
    // The office's squad size of 20 becomes 20 places, and the lord takes place 0.
    EXPECT_EQ(squad->positions.size(), 20u);
    EXPECT_EQ(squad->positions[0]->occupant, LEADER_FIGURE);
    EXPECT_EQ(u.squad_position, 0);

    // The group passes to a held hall of the new government.
    ASSERT_NE(u.army_controller, &controller_);
    EXPECT_EQ(u.army_controller->kind, ARMY_CONTROLLER_KIND_HELD_HALL);
    EXPECT_EQ(u.army_controller->entity_id, g->id);
    // Masked with the one flag, so other bits in the same value do not matter to the test.
    EXPECT_EQ(u.army_controller->payload->values[HELD_HALL_FLAGS] & HELD_HALL_TAKEN_OVER, HELD_HALL_TAKEN_OVER);
    EXPECT_EQ(member.army_controller, u.army_controller);
    // Nobody saw it: the lord says it to itself.
    ASSERT_EQ(busy_count(u), 1);
    EXPECT_EQ(u.actions[0]->data.talk.speech.kind, 104);
}

TEST_F(site_takeover, KeptLawAndMilitaryGoalsLeaveTheLordWithoutSquadOrStrategy)
{
    historical_entityst g;
    auto *sheriff = new entity_positionst();
    sheriff->id = 0;
    sheriff->responsibilities[POSITION_RESPONSIBILITY_LAW_ENFORCEMENT] = 1;
    sheriff->responsibilities[POSITION_RESPONSIBILITY_MILITARY_GOALS] = 1;
    g.positions.own.push_back(sheriff);
    // The sheriff holds id 0, so the counter has to stand at 1 for the new office to get a free
    // id.
    g.positions.next_position_id = 1;
    const entity_positionst &lord = add_law_maker_position(g);
    EXPECT_EQ(lord.id, 1);
    EXPECT_EQ(lord.squad_size, 0);
    EXPECT_TRUE(lord.squad_name[0].empty());
    // A duty the sheriff already has is not given a second time, and with law enforcement taken
    // the lord gets no household squad either.
    EXPECT_FALSE(lord.responsibilities[POSITION_RESPONSIBILITY_LAW_ENFORCEMENT]);
    EXPECT_FALSE(lord.responsibilities[POSITION_RESPONSIBILITY_MILITARY_GOALS]);
    EXPECT_FALSE(lord.responsibilities[POSITION_RESPONSIBILITY_MILITARY_STRATEGY]);
    EXPECT_TRUE(lord.flags.is_set(POSITION_FLAG_DIPLOMATIC_DRAFT_AVOIDANCE));
    // The positions were allocated for this local government and are freed by hand; lord refers
    // into the same list, so it must not be read after this.
    for (entity_positionst *p : g.positions.own) delete p;
    g.positions.own.clear();
}

TEST_F(site_takeover, AnUnownedHallGroupLeavesAnOwnedSiteAlone)
{
    // Kind is the one thing changed from the successful founding, so the refusal comes from the
    // site having an owner.
    controller_.kind = ARMY_CONTROLLER_KIND_TAKE_UNOWNED_HALL;
    unitst &u = leader(3, 3);
    found_site_government(u, situation);
    EXPECT_EQ(government(), nullptr);
}

}  // namespace
