// Breath, spit and web attacks: the attack's line, the shields in front of
// the breather, the flows and projectiles made, and a breath carried out as
// an interaction's material emission.

#include "units/combat/breath_attacks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "defs/creature/can_do_interaction.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_target.h"
#include "defs/item_types.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/projectile.h"
#include "units/syndromes/interaction_usage.h"
#include "units/syndromes/support/test_interaction.h"
#include "units/unit_action.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_records.h"
#include "world/flow_guides.h"
#include "world/flows.h"
#include "world/world.h"

namespace {

// A shield whose block value each test sets itself, with a fixed name so that it needs no item
// definition.
struct held_shieldst : itemst {
    int32_t block = 0;
    int16_t get_type() const override { return ITEM_TYPE_SHIELD; }
    void get_display_name(std::string &out, uint8_t) const override { out += "shield"; }
    int32_t get_block_value() const override { return block; }
};

// Gives the tests a map with units on it and clears away what an attack leaves in the world:
// projectiles, flow guides, inventory entries and use tallies. The shields stay owned by the
// fixture; a unit's inventory only points at them.
class breath_attacks : public unit_action_map {
protected:
    breath_attacks() : unit_action_map(2) {}
    ~breath_attacks() override
    {
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        for (flow_guidest *g : world.flow_guides) delete g;
        world.flow_guides.clear();
        // A unit given two shields is listed twice, which does no harm: its vectors are emptied on
        // the first pass, so the second finds nothing to delete.
        for (unitst *u : shielded_) {
            for (unit_inventory_itemst *e : u->inventory) delete e;
            u->inventory.clear();
            // No test makes these tallies; they come from the code being tested, and are deleted
            // here along with the inventory.
            for (unit_item_use_tallyst *t : u->item_use_tally) delete t;
            u->item_use_tally.clear();
        }
    }
    void give_shield(unitst &u, int32_t block)
    {
        shields_.push_back(std::make_unique<held_shieldst>());
        held_shieldst &s = *shields_.back();
        // The shield is already in the vector when its id is worked out, so the first gets 101 and
        // the second 102. The ids must differ because a block action names its shield by id.
        s.id = 100 + int32_t(shields_.size());
        s.block = block;
        u.inventory.push_back(new unit_inventory_itemst());
        u.inventory.back()->mode = INVENTORY_WEAPON;
        u.inventory.back()->item = &s;
        shielded_.push_back(&u);
    }
    static std::vector<std::string> report_texts()
    {
        std::vector<std::string> out;
        for (const reportst *r : world.reports.reports) out.push_back(r->text);
        return out;
    }
    static std::string last_text() { return world.reports.reports.empty() ? "" : world.reports.reports.back()->text; }
    static int count_flows(int16_t type)
    {
        int n = 0;
        for (const flowst *f : world.flows) n += f->type == type;
        return n;
    }
    static flowst *first_flow(int16_t type)
    {
        for (flowst *f : world.flows)
            if (f->type == type) return f;
        return nullptr;
    }
    // Null means either no projectile or more than one, so a single non-null check also proves
    // that just one was made. The list begins with a head link that carries no projectile of
    // interest.
    static projst *only_projectile()
    {
        proj_list_linkst *node = world.proj_list.next;
        return node && !node->next ? node->projectile : nullptr;
    }
    // Each state gets a word of its own, so the announcement shows which state a breath kind
    // reads: vapor takes the liquid's "brine", dust the powder's "salt".
    materialst &builtin_with_names(int16_t type)
    {
        materialst *m = add_builtin(type, 11000, 13000);
        m->state_name[MATERIAL_STATE_SOLID] = "frost";
        m->state_name[MATERIAL_STATE_LIQUID] = "brine";
        m->state_name[MATERIAL_STATE_GAS] = "mist";
        m->state_name[MATERIAL_STATE_POWDER] = "salt";
        return *m;
    }

    // Handed to each attack called directly. Left alone it has no verb words, so the attack's
    // default wording is used.
    can_do_interactionst usable;

private:
    std::vector<std::unique_ptr<held_shieldst>> shields_;
    std::vector<unitst *> shielded_;
};

}  // namespace

TEST_F(breath_attacks, TheAnnouncementNamesTheAttackUnlessVerbWordsAreGiven)
{
    unitst &dragon = make_unit(1, 3, 3, 0, "Urist");
    builtin_with_names(1);
    // The attacks take different arguments, so each is wrapped in a lambda without captures, which
    // converts to a plain function pointer and lets them all share one table.
    struct case_t {
        const char *verb;
        void (*attack)(unitst &, const can_do_interactionst &);
        const char *text;
    } cases[] = {
        {"", [](unitst &u, const can_do_interactionst &v) { breathe_dragonfire(u, 3, 3, 0, 9, 3, 0, v); },
         "Urist breathes fire!"},
        {"", [](unitst &u, const can_do_interactionst &v) { hurl_fireball(u, 3, 3, 0, 9, 3, 0, v); },
         "Urist hurls a ball of fire!"},
        {"", [](unitst &u, const can_do_interactionst &v) { shoot_web(u, -1, -1, 3, 3, 0, 9, 3, 0, v); },
         "Urist shoots out thick strands of webbing!"},
        {"", [](unitst &u, const can_do_interactionst &v) {
             // Type 1 with index -1 is the material registered above. The vapor is named from its
             // liquid state, which gives "brine vapor".
             breathe_trailing_flow(u, 1, -1, BREATH_TRAILING_VAPOR_FLOW, 3, 3, 0, 9, 3, 0, v);
         },
         "Urist breathes a cloud of brine vapor!"},
        {"", [](unitst &u, const can_do_interactionst &v) {
             breathe_undirected_cloud(u, 1, -1, BREATH_UNDIRECTED_DUST, 3, 3, 0, v);
         },
         "Urist breathes a cloud of salt!"},
        {"", [](unitst &u, const can_do_interactionst &v) {
             // No material is registered under 7777 and 5, so the wording falls back to "unknown
             // material" and the attack is still announced.
             spit_glob(u, 7777, 5, BREATH_SOLID_GLOB, 3, 3, 0, 9, 3, 0, v, -1);
         },
         "Urist breathes a glob of unknown material!"},
        {"spews", [](unitst &u, const can_do_interactionst &v) { breathe_dragonfire(u, 3, 3, 0, 9, 3, 0, v); },
         "Urist spews!"},
        {"spits", [](unitst &u, const can_do_interactionst &v) {
             // Given verb words replace the whole default phrase, material included: the text is
             // "Urist spits!" with no mention of brine.
             spit_glob(u, 1, -1, BREATH_LIQUID_GLOB, 3, 3, 0, 9, 3, 0, v, -1);
         },
         "Urist spits!"},
    };
    for (const case_t &c : cases) {
        // Both verb forms get the same words, so the result does not hang on which of them the
        // announcement reads.
        usable.verb[0] = usable.verb[1] = c.verb;
        // Without this, an attack that reported nothing would be compared with the text of the
        // case before it.
        world.reports.reports.clear();
        c.attack(dragon, usable);
        EXPECT_EQ(last_text(), c.text);
    }
}

TEST_F(breath_attacks, EveryShieldInFrontTriesAndABlockStopsTheFlow)
{
    unitst &dragon = make_unit(1, 3, 3, 0, "Dragon");
    // Both bearers share (4, 3), the first tile on the way from the dragon at (3, 3) to the target
    // at (9, 3).
    unitst &a = make_unit(2, 4, 3, 0, "Aban");
    unitst &b = make_unit(3, 4, 3, 0, "Bomrek");
    give_shield(a, 100000);
    give_shield(b, 100000);
    breathe_dragonfire(dragon, 3, 3, 0, 9, 3, 0, usable);
    const std::vector<std::string> texts = report_texts();
    // One report is the announcement and the other two are the blocks. The assertion also guards
    // the indexing below.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], "Aban blocks the dragonfire.");
    EXPECT_EQ(texts[2], "Bomrek blocks the dragonfire.");
    // The second bearer is asked even though the first has already blocked, and still no flow
    // comes of it.
    EXPECT_EQ(count_flows(FLOW_DRAGONFIRE), 0);

    // A shield busy in a block is not raised again; with nobody else in the
    // way the fire comes.
    world.reports.reports.clear();
    for (unitst *u : {&a, &b}) {
        unit_actionst &busy = queue(*u, UNIT_ACTION_BLOCK);
        // The action must name the shield held by that very unit, as it is the shield that counts
        // as busy.
        busy.data.block.item_id = u->inventory[0]->item->id;
    }
    breathe_fire_jet(dragon, 3, 3, 0, 9, 3, 0, usable);
    EXPECT_EQ(report_texts().size(), 1u);
    flowst *fire = first_flow(FLOW_FIRE);
    ASSERT_NE(fire, nullptr);
    // The jet starts one step out from the dragon, on the tile where the two bearers stand.
    EXPECT_EQ(fire->x, 4);
    EXPECT_EQ(fire->y, 3);
    EXPECT_EQ(fire->density, 100);
    // Counting the breather's own tile as the first point, the 60th is 59 steps east: 3 + 59 = 62,
    // far beyond the target at 9.
    EXPECT_EQ(fire->dest_x, 3 + 59) << "the jet heads for the 60th point of its line, past the target";
    EXPECT_EQ(fire->dest_y, 3);
}

TEST_F(breath_attacks, ATrailingBreathGetsItsTrailAndUndirectedItemCloudsShareAGuide)
{
    unitst &dragon = make_unit(1, 3, 3, 0, "Dragon");
    // The line from (3, 3) to (6, 6) is a pure diagonal, so point n of the trail is (3 + n, 3 +
    // n): point 1 is (4, 4) and point 14 has x = 17.
    breathe_trailing_flow(dragon, 1, -1, BREATH_TRAILING_GAS_FLOW, 3, 3, 0, 6, 6, 0, usable);
    flowst *gas = first_flow(FLOW_MATERIAL_GAS);
    ASSERT_NE(gas, nullptr);
    // Unlike the fire jet, which begins a tile away, the gas begins on the breather's own tile.
    EXPECT_EQ(gas->x, 3);
    EXPECT_EQ(gas->density, 100);
    ASSERT_EQ(world.flow_guides.size(), 1u);
    // The cast itself checks nothing; the type is confirmed by get_type below.
    auto *trail = static_cast<flow_guide_trailing_flowst *>(world.flow_guides[0]);
    EXPECT_EQ(gas->guide_id, trail->id);
    EXPECT_EQ(trail->get_type(), FLOW_GUIDE_TRAILING_FLOW);
    EXPECT_EQ(trail->trail[0].x, 3);
    EXPECT_EQ(trail->trail[1].x, 4);
    EXPECT_EQ(trail->trail[1].y, 4);
    EXPECT_EQ(trail->trail[14].x, 17) << "the trail runs on past the target";

    // Guide 0 is the gas trail from above. The first cloud adds guide 1, the second cloud of the
    // same item and material reuses it, and the directed flow adds guide 2.
    breathe_item_cloud(dragon, ITEM_TYPE_POWDER_MISC, -1, 1, -1, 3, 3, 0, usable);
    breathe_item_cloud(dragon, ITEM_TYPE_POWDER_MISC, -1, 1, -1, 3, 3, 0, usable);
    breathe_item_flow(dragon, ITEM_TYPE_POWDER_MISC, -1, 1, -1, 3, 3, 0, 6, 3, 0, usable);
    ASSERT_EQ(world.flow_guides.size(), 3u) << "two undirected clouds share one guide; the directed one has its own";
    auto *cloud = static_cast<flow_guide_item_cloudst *>(world.flow_guides[1]);
    auto *directed = static_cast<flow_guide_item_cloudst *>(world.flow_guides[2]);
    EXPECT_EQ(cloud->flags, uint32_t(ITEM_CLOUD_UNDIRECTED));
    EXPECT_EQ(directed->flags, uint32_t(ITEM_CLOUD_DIRECTED));
    EXPECT_EQ(directed->trail[1].x, 4);
    int on_cloud = 0;
    // Flows refer to their guide by id. Two of the three item clouds must carry the shared guide's
    // id, which leaves one for the directed guide.
    for (const flowst *f : world.flows) on_cloud += f->type == FLOW_ITEM_CLOUD && f->guide_id == cloud->id;
    EXPECT_EQ(on_cloud, 2);
    EXPECT_EQ(count_flows(FLOW_ITEM_CLOUD), 3);
}

TEST_F(breath_attacks, AGlobAtTheSpittersOwnColumnFliesStraightAtTheTarget)
{
    unitst &spitter = make_unit(1, 3, 3, 1, "Spitter");
    materialst &m = builtin_with_names(1);
    m.max_edge = 4000;
    // The spitter is at (3, 3, 1) and the target straight below at (3, 3, 0). With no sideways
    // direction there is no line to prolong, so the projectile's goal is the target tile itself.
    spit_glob(spitter, 1, -1, BREATH_SHARP_ROCK, 3, 3, 1, 3, 3, 0, usable, 42);
    // The cast gives null for a null pointer as well, so the assertion covers no projectile,
    // several projectiles and one of another kind.
    auto *p = dynamic_cast<proj_itemst *>(only_projectile());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->target_pos.x, 3);
    EXPECT_EQ(p->target_pos.y, 3);
    EXPECT_EQ(p->target_pos.z, 0);
    // No unit has the id 42; the projectile simply carries the id it was given.
    EXPECT_EQ(p->target_unit_id, 42);
    EXPECT_EQ(p->max_range, 60);
    EXPECT_EQ(p->low_hit_distance, 59);
    EXPECT_EQ(p->firer, &spitter);
    auto *rock = dynamic_cast<item_rockst *>(p->item);
    ASSERT_NE(rock, nullptr);
    // The rock takes its edge from the material's max_edge, set to 4000 above.
    EXPECT_EQ(rock->edge, 4000);
    EXPECT_EQ(rock->get_stack_size(), 1);
    ASSERT_FALSE(spitter.actions.empty());
    // Spitting puts a recovery action at the end of the spitter's list, with a timer of 2.
    EXPECT_EQ(spitter.actions.back()->kind, UNIT_ACTION_RANGED_RECOVERY);
    EXPECT_EQ(spitter.actions.back()->data.ranged_recovery.timer, 2);

    // Types that are no spit make nothing after the announcement.
    spit_glob(spitter, 1, -1, BREATH_WEATHER_CREEPING_GAS, 3, 3, 1, 3, 3, 0, usable, 42);
    // A second projectile would turn this result into null, so getting the same pointer back shows
    // that nothing was added.
    EXPECT_EQ(only_projectile(), p);
}

TEST_F(breath_attacks, AFiguresOwnBodyMaterialIsNamedAfterTheFigure)
{
    auto *figure = new history_figurest();
    figure->global_id = 300;
    figure->name.firstname = "Bob";
    figure->name.has_name = true;
    world.history.figures.push_back(figure);
    std::string phrase;
    append_breath_material_phrase(phrase, 219, 300, BREATH_SOLID_GLOB);
    // Finding the text at position 0 means the phrase begins with it; what follows the name is
    // left open.
    EXPECT_EQ(phrase.rfind("Bob's ", 0), 0u) << phrase;
    // The function adds to the string it is given, so the phrase has to be emptied between cases.
    phrase.clear();
    append_breath_material_phrase(phrase, 219, 301, BREATH_SOLID_GLOB);
    EXPECT_EQ(phrase, "unknown material") << "no figure of that id: no name";
    materialst &m = builtin_with_names(2);
    m.prefix = "bitter";
    phrase.clear();
    // The parts come in the order prefix, state name, form: "bitter", then the liquid's "brine",
    // then "vapor".
    append_breath_material_phrase(phrase, 2, -1, BREATH_UNDIRECTED_VAPOR);
    EXPECT_EQ(phrase, "bitter brine vapor");
}

namespace {

// A breath as an interaction: the material, then the creature it is aimed
// from and the one aimed at.
struct breath_interaction : test_interaction {
    // The order of the targets fixes their indexes: 0 is the material, 1 the source and 2 the
    // target. The emission refers to them by these numbers, so the two lists must change together.
    explicit breath_interaction(int16_t breath)
        : test_interaction({material(breath), creature("SOURCE"), creature("TARGET")}, {emission()})
    {
    }
    static interaction_targetst *material(int16_t breath)
    {
        auto *t = new interaction_target_materialst();
        t->name = "MATERIAL";
        // Type 1 with index -1 is the material the tests register through builtin_with_names(1).
        t->mat_type = 1;
        t->mat_index = -1;
        t->emission_kind = breath;
        return t;
    }
    static interaction_targetst *creature(const char *name) { return test_interaction::creature_target(name); }
    static interaction_effectst *emission()
    {
        auto *e = new interaction_effect_material_emissionst();
        e->target_indexes = {0, 1, 2};
        return e;
    }
};

}  // namespace

TEST_F(breath_attacks, AnEmissionBreathesAtTheChosenTargetAndSpendsTheTurn)
{
    builtin_with_names(1);
    unitst &dragon = make_unit(1, 3, 3, 0, "Dragon");
    unitst &victim = make_unit(2, 8, 3, 0, "Victim");
    breath_interaction t(BREATH_TRAILING_VAPOR_FLOW);
    interaction_usage_contextst context;
    context.usage = INTERACTION_USAGE_CHOSEN;
    context.given_unit = &victim;

    // The flag is set by hand so that its clearing can be seen as the turn being spent.
    dragon.flags1 |= UNIT_FLAGS1_MAY_MOVE;
    ASSERT_TRUE(dragon.use_interaction(t.usable, 1, context, nullptr));
    EXPECT_EQ(last_text(), "Dragon breathes a cloud of brine vapor!");
    EXPECT_EQ(count_flows(FLOW_MATERIAL_VAPOR), 1);
    EXPECT_FALSE(dragon.flags1 & UNIT_FLAGS1_MAY_MOVE);

    // At a target on the breather's own tile nothing is breathed, yet the use
    // has acted and, unless it is a free action, spent the turn.
    world.reports.reports.clear();
    // With source and target on one tile the breath has no direction to go in.
    victim.pos = dragon.pos;
    for (bool free_action : {false, true}) {
        t.usable.flags = free_action ? USABLE_INTERACTION_FREE_ACTION : 0;
        // The flag has to be set again on each pass, since the use that is not free clears it.
        dragon.flags1 |= UNIT_FLAGS1_MAY_MOVE;
        EXPECT_TRUE(dragon.use_interaction(t.usable, 1, context, nullptr));
        EXPECT_EQ(bool(dragon.flags1 & UNIT_FLAGS1_MAY_MOVE), free_action);
    }
    EXPECT_TRUE(world.reports.reports.empty());
    // The flows are not cleared in between, so the count of 1 is still the vapor from the first
    // use.
    EXPECT_EQ(count_flows(FLOW_MATERIAL_VAPOR), 1);
}

TEST_F(breath_attacks, AnEmissionFromTheContextNeedsMaterialWordsExceptForFire)
{
    unitst &dragon = make_unit(1, 3, 3, 0, "Dragon");
    unitst &victim = make_unit(2, 8, 3, 0, "Victim");
    // The material target names no breath kind of its own. With the context flag set below, the
    // kind is taken from the usable interaction instead, which the test changes between its two
    // uses.
    breath_interaction t(-1);
    static_cast<interaction_target_materialst *>(t.def().targets[0])->material_flags |=
        INTERACTION_TARGET_MATERIAL_CONTEXT;
    interaction_usage_contextst context;
    context.usage = INTERACTION_USAGE_CHOSEN;
    context.given_unit = &victim;

    t.usable.breath_kind = BREATH_TRAILING_GAS_FLOW;
    EXPECT_FALSE(dragon.use_interaction(t.usable, 1, context, nullptr)) << "no material words: nothing";
    t.usable.breath_kind = BREATH_DRAGONFIRE;
    // Dragonfire is made of no material, so the same interaction that was refused for gas now goes
    // through.
    EXPECT_TRUE(dragon.use_interaction(t.usable, 1, context, nullptr));
    EXPECT_EQ(last_text(), "Dragon breathes fire!");
    EXPECT_EQ(count_flows(FLOW_DRAGONFIRE), 1);
}
