// Choosing the layer set a unit is drawn with.
#include <gtest/gtest.h>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "render/unit_graphics_set.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Checks which layer set a unit is given, in the order title, entity link, profession and then the
// set that asks for nothing, and what the map asks for when it draws the unit. The fixture
// registers a creature, a figure, an entity with one office and an identity in the global world,
// tied together by ids. A test adds sets, calls choose_unit_graphics_set and compares
// unit.graphics_set, then changes one condition and asks again, so the later steps depend on the
// earlier ones.
layer_setst *add_set(creature_graphicsst &g, const char *title, int32_t link, int16_t profession,
                     bool enabled = true)
{
    auto *s = new layer_setst();
    s->name = title;
    s->entity_link_type = link;
    s->profession = profession;
    s->flags = enabled ? LAYER_SET_PORTRAIT : 0;
    g.layer_sets.push_back(s);
    return s;
}

// The world lists hold plain pointers to these objects. The creature and the figure are deleted by
// the destructor, while the entity and the identity are members and end with the fixture.
struct graphics_set_fixture : ::testing::Test {
    creature_rawst *creature = new creature_rawst();
    history_figurest *figure = new history_figurest();
    historical_entityst entity;
    identityst identity;
    unitst unit;
    graphics_set_fixture()
    {
        creature->caste.push_back(new caste_rawst());
        world.raws.creatures.creatures.push_back(creature);
        figure->global_id = 9;
        world.history.figures.push_back(figure);
        entity.id = 1;
        auto *office = new entity_positionst();
        office->id = 0;
        office->name[0] = "baron";
        office->precedence = 50;
        entity.positions.own.push_back(office);
        world.entities.push_back(&entity);
        identity.id = 4;
        identity.profession = 20;
        world.identities.push_back(&identity);
        unit.race = 0;
        unit.caste = 0;
        unit.hist_figure_id = 9;
        unit.profession = 30;
    }
    ~graphics_set_fixture() override
    {
        // Each list is emptied before its objects go, so the world is not left pointing at freed
        // memory.
        world.raws.creatures.creatures.clear();
        delete creature;
        world.history.figures.clear();
        delete figure;
        world.entities.clear();
        world.identities.clear();
    }
    void hold_office()
    {
        // The assignment names figure 9, the unit's hist_figure_id, and position 0, the baron's
        // office; these ids are the whole link between unit and title.
        auto *a = new entity_position_assignmentst();
        a->histfig = 9;
        a->position_id = 0;
        entity.positions.assignments.push_back(a);
    }
};

TEST_F(graphics_set_fixture, TitleLinkProfessionThenDefault)
{
    creature->graphics = new creature_graphicsst();
    creature_graphicsst &g = *creature->graphics;
    const layer_setst *fallback = add_set(g, "", -1, -1);
    // Same profession as the next set but without the enabling flag. It comes first in the list,
    // so choosing potter proves that it was passed over.
    const layer_setst *disabled = add_set(g, "", -1, 30, false);
    const layer_setst *potter = add_set(g, "", -1, 30);
    const layer_setst *prisoner = add_set(g, "", 6, -1);
    const layer_setst *baron = add_set(g, "baron", -1, -1);
    (void)disabled;

    choose_unit_graphics_set(unit);
    EXPECT_EQ(unit.graphics_set, potter);  // no title, no link: the profession
    unit.identity_id = 4;
    choose_unit_graphics_set(unit);
    // Identity 4 has profession 20, which hides the unit's own 30, so the potter set no longer
    // matches.
    EXPECT_EQ(unit.graphics_set, fallback);  // the identity's profession has no set
    unit.identity_id = -1;
    auto *held = new histfig_hf_link_imprisonerst;
    held->target_hf = 2;
    held->link_strength = 5;
    figure->histfig_links.push_back(held);
    choose_unit_graphics_set(unit);
    // The link of type 6 now outranks the profession, although 30 matches potter again.
    EXPECT_EQ(unit.graphics_set, prisoner);
    hold_office();
    choose_unit_graphics_set(unit);
    EXPECT_EQ(unit.graphics_set, baron);
    entity.positions.own[0]->name[0] = "duke";  // a title no set names falls through
    choose_unit_graphics_set(unit);
    EXPECT_EQ(unit.graphics_set, prisoner);
}

TEST_F(graphics_set_fixture, CasteFirstThenCreature)
{
    creature->caste[0]->graphics = new creature_graphicsst();
    // No unit here has profession 99, so the caste's record yields no set and the search goes on
    // to the creature's record.
    add_set(*creature->caste[0]->graphics, "", -1, 99);  // matches nothing
    creature->graphics = new creature_graphicsst();
    const layer_setst *fallback = add_set(*creature->graphics, "", -1, -1);
    choose_unit_graphics_set(unit);
    EXPECT_EQ(unit.graphics_set, fallback);

    // A creature without its own record gives a unit of a valid caste nothing.
    delete creature->graphics;
    creature->graphics = nullptr;
    unit.graphics_set = nullptr;
    choose_unit_graphics_set(unit);
    EXPECT_EQ(unit.graphics_set, nullptr);
    // With an invalid caste the first caste that has a record is used.
    const layer_setst *any = add_set(*creature->caste[0]->graphics, "", -1, -1);
    // Caste 5 does not exist, as the creature has only caste 0.
    unit.caste = 5;
    choose_unit_graphics_set(unit);
    EXPECT_EQ(unit.graphics_set, any);
}

TEST_F(graphics_set_fixture, TheMapAsksByOfficeTokenLinkAndShownProfession)
{
    entity.positions.own[0]->code = "BARON";
    std::string key;
    int16_t link = 0, profession = 0;
    unit_graphic_request(unit, key, link, profession);
    EXPECT_EQ(key, "");
    EXPECT_EQ(link, -1);
    EXPECT_EQ(profession, 30);
    hold_office();
    unit.identity_id = 4;
    unit_graphic_request(unit, key, link, profession);
    EXPECT_EQ(key, "BARON");
    EXPECT_EQ(profession, 20) << "the identity's profession";
}

} // namespace
