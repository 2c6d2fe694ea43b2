// Units using their interactions in play: whether a usable interaction fits
// the moment, the periodic try with its waits, the target choice, carrying
// out a use with its lines, and the one chance a caller's situation gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/interaction/interaction_source.h"
#include "defs/inorganic_raw.h"
#include "defs/personality_vocab.h"
#include "history/history_event_hf_act_on_building.h"
#include "objects/item_kinds.h"
#include "keepstead/report.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/personality.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/status/status_steps.h"
#include "units/support/carried_items.h"
#include "units/support/one_caste_creature.h"
#include "units/syndromes/interaction_usage.h"
#include "units/syndromes/support/test_interaction.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/unit_store.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Position of the grime level within a body part's status word. Level 3 is stored as 3 << 15 =
// 98304, level 2 as 65536.
constexpr uint32_t GRIME_SHIFT = 15;

// Fixture with a small floor map and a creature of one caste that the units made here share. Tests
// give a unit its powers, call the interaction code on it and then read the waits, flags and
// reports that the call left in the unit and the world.
class InPlayInteractions : public local_map_test {
protected:
    one_caste_creature creature;
    std::vector<std::unique_ptr<unitst>> units;

    InPlayInteractions() { make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1); }
    // The world's active list holds plain pointers to the units owned by this fixture, so it is
    // emptied before they go. The interactions were allocated by give_innate and put into the
    // caste's list; they are deleted here and the list cleared, which leaves no dangling pointers
    // in the caste.
    ~InPlayInteractions() override
    {
        world.units_active.clear();
        for (caste_body_interactionst *ci : creature.caste().body_info.interactions) delete ci;
        creature.caste().body_info.interactions.clear();
    }
    // Ids follow the order of creation, starting at 1. The unit goes on the active list but not
    // into units_all; a test that needs it there adds it and clears that list itself.
    unitst &make_unit(int16_t x, int16_t y, int8_t sex = 1)
    {
        units.push_back(std::make_unique<unitst>());
        unitst &u = *units.back();
        u.id = int32_t(units.size());
        u.race = creature.race;
        u.caste = 0;
        u.sex = sex;
        u.pos = {x, y, 0};
        u.body = &creature.caste().body_info;
        world.units_active.push_back(&u);
        return u;
    }
    // The unit's caste gains the usable interaction as its own, not waiting.
    void give_innate(unitst &u, const can_do_interactionst &usable)
    {
        auto *ci = new caste_body_interactionst();
        ci->kind = CASTE_BODY_INTERACTION_CAN_DO_INTERACTION;
        ci->interaction = usable;
        creature.caste().body_info.interactions.push_back(ci);
        // The unit refers to the power by its index in the caste's list, the first one being 0.
        // innate_waits runs parallel to innate_indices, so both grow together; a wait of 0 means
        // ready for use.
        u.caste_interactions.innate_indices.push_back(int32_t(creature.caste().body_info.interactions.size() - 1));
        u.caste_interactions.innate_waits.push_back(0);
    }
    // The text of the newest report, or an empty string when there is none, so a failed search
    // prints something readable.
    static std::string last_report()
    {
        return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text;
    }
    static interaction_usage_contextst usage(int32_t u)
    {
        interaction_usage_contextst c;
        c.usage = u;
        return c;
    }
};

// An interaction that only changes the weather: it needs no target.
struct weather_interaction : test_interaction {
    weather_interaction() : test_interaction({}, {new interaction_effect_change_weatherst()}) {}
};

}  // namespace

TEST_F(InPlayInteractions, TheUsageHintsMustFitTheReasonForTheUse)
{
    unitst &u = make_unit(3, 3);
    weather_interaction w;
    // usage:              0  1  2  3  4  5
    const int32_t none[] = {1, 4, 1, 1, 4, 1};
    for (int32_t k = 0; k <= 5; ++k) EXPECT_EQ(u.check_usable_interaction(w.usable, usage(k)), none[k]) << k;

    w.usable.usage_hint = {USAGE_HINT_CLEAN_SELF};
    // With the cleaning hint, usages 0, 3 and 5 turn from fitting to refused and usage 1 the other
    // way round. Usage 2 passes with or without a hint, and usage 4 is refused in both tables.
    const int32_t clean[] = {4, 1, 1, 4, 4, 4};
    for (int32_t k = 0; k <= 5; ++k) EXPECT_EQ(u.check_usable_interaction(w.usable, usage(k)), clean[k]) << k;

    w.usable.usage_hint = {USAGE_HINT_NEGATIVE_SOCIAL_RESPONSE};
    interaction_usage_contextst quarrel = usage(INTERACTION_USAGE_NEGATIVE_SOCIAL);
    // Usage and hint stay the same through the loop, so the relation alone decides: 2 and 28 fit,
    // 3 and -1 do not.
    for (auto [relation, expected] : {std::pair{2, 1}, std::pair{28, 1}, std::pair{3, 4}, std::pair{-1, 4}}) {
        quarrel.relation = relation;
        EXPECT_EQ(u.check_usable_interaction(w.usable, quarrel), expected) << relation;
    }
}

TEST_F(InPlayInteractions, LocationHintsReadTheTileOfTheUnitOrItsCage)
{
    unitst &u = make_unit(3, 3);
    weather_interaction w;
    w.usable.location_hint = {LOCATION_HINT_NO_WATER};
    EXPECT_EQ(u.check_usable_interaction(w.usable, usage(0)), INTERACTION_USABLE);
    world.get_map_block(3, 3, 0)->designation[3][3] |= 4;  // water 4 deep
    EXPECT_EQ(u.check_usable_interaction(w.usable, usage(0)), INTERACTION_LIQUID_HINT_FAILS);
    EXPECT_EQ(u.check_usable_interaction(w.usable, usage(INTERACTION_USAGE_CHOSEN)), INTERACTION_USABLE)
        << "the player's own choice skips the place";
    // The tile is under water, so the first hint holds and the result names the second. When the
    // unit has no tile, further down, the liquid hint fails first and its code comes back instead.
    w.usable.location_hint = {LOCATION_HINT_IN_WATER, LOCATION_HINT_OUTSIDE};
    EXPECT_EQ(u.check_usable_interaction(w.usable, usage(0)), INTERACTION_NOT_OUTSIDE);
    u.pos = {-30000, -30000, -30000};
    EXPECT_EQ(u.check_usable_interaction(w.usable, usage(0)), INTERACTION_LIQUID_HINT_FAILS) << "no tile at all";

    // A caged unit is where its cage stands: a cage in the water fails NO_WATER.
    w.usable.location_hint = {LOCATION_HINT_NO_WATER};
    // The unit's own tile at 5, 5 is dry and the cage stands in the water at 3, 3, so a liquid
    // failure can come from the cage's tile alone. After the release the same check passes again.
    u.pos = {5, 5, 0};
    world.units_all.push_back(&u);
    auto *cage = new carried_test_itemst();  // any item may hold a unit
    cage->id = 950;
    cage->pos = {3, 3, 0};
    world.items.all_items.push_back(cage);
    ASSERT_TRUE(u.put_in_cage(*cage));
    EXPECT_EQ(u.check_usable_interaction(w.usable, usage(0)), INTERACTION_LIQUID_HINT_FAILS);
    u.release_from_container();
    EXPECT_EQ(u.check_usable_interaction(w.usable, usage(0)), INTERACTION_USABLE);
    // The unit was added to units_all by hand, and the fixture's destructor does not clear that
    // list.
    world.units_all.clear();
}

TEST_F(InPlayInteractions, APoliteUnitTormentsOnlyWithABreath)
{
    unitst &u = make_unit(3, 3);
    // The personality belongs to the soul, so the soul has to exist before a facet can be set.
    u.create_soul();
    u.current_soul->personality.facets[FACET_POLITENESS] = 60;
    weather_interaction curse;
    curse.usable.usage_hint = {USAGE_HINT_TORMENT};
    // The same hint as the curse but a material emission as its effect: this is what makes it a
    // breath and lets a polite unit use it.
    test_interaction breath({}, {new interaction_effect_material_emissionst()});
    breath.usable.usage_hint = {USAGE_HINT_TORMENT};
    EXPECT_EQ(u.check_usable_interaction(curse.usable, usage(INTERACTION_USAGE_TORMENT)), INTERACTION_WRONG_USAGE);
    EXPECT_EQ(u.check_usable_interaction(breath.usable, usage(INTERACTION_USAGE_TORMENT)), INTERACTION_USABLE);
    // At politeness 60 the curse is refused and at 39 it is allowed, so the limit lies above 39
    // and no higher than 60.
    u.current_soul->personality.facets[FACET_POLITENESS] = 39;
    EXPECT_EQ(u.check_usable_interaction(curse.usable, usage(INTERACTION_USAGE_TORMENT)), INTERACTION_USABLE);
}

TEST_F(InPlayInteractions, ThePeriodicTryWaitsItsPeriodAndSkipsEndedGrants)
{
    unitst &u = make_unit(3, 3);
    weather_interaction w;
    w.usable.usage_hint = {USAGE_HINT_GREETING};
    w.usable.wait_period = 100;
    give_innate(u, w.usable);
    int uses = 0;
    for (int run = 0; run < 1000; ++run) {
        u.try_in_play_interactions(nullptr);
        // A use sets the wait to the full 100. This has to be read before the countdown in the
        // same run, which lowers it to 99. Used in run 0, the power is ready again in run 100, so
        // 1000 runs leave room for 10 uses.
        if (u.caste_interactions.innate_waits[0] == 100) ++uses;
        count_down_interaction_cooldowns(u);
    }
    EXPECT_GT(uses, 0);
    EXPECT_LE(uses, 10) << "at most once per 100 runs of the countdown";

    // Without a usage hint the periodic try never uses it.
    weather_interaction plain;
    unitst &v = make_unit(4, 4);
    v.caste_interactions.innate_indices.clear();
    give_innate(v, plain.usable);
    // The caste's list is shared, so the plain power is its second entry and has index 1. Pointing
    // at the last entry keeps this unit away from the greeting power at index 0.
    v.caste_interactions.innate_indices = {int32_t(creature.caste().body_info.interactions.size() - 1)};
    for (int run = 0; run < 200; ++run) v.try_in_play_interactions(nullptr);
    EXPECT_EQ(v.caste_interactions.innate_waits[0], 0);

    // A granted power of an older generation is never tried.
    auto *grant = new creature_interaction_effect_can_do_interactionst();
    grant->id = 555;
    grant->usable_interaction = w.usable;
    world.raws.material_registry.syndrome_index.effects.push_back(grant);
    unitst &g = make_unit(5, 5);
    // ids, added_at and values run parallel, one place per grant, with values holding the wait. A
    // grant counts as current when its added_at equals counter: 3 against 4 is stale, 4 against 4
    // is tried.
    g.caste_interactions.counter = 4;
    g.caste_interactions.ids = {555};
    g.caste_interactions.added_at = {3};
    g.caste_interactions.values = {0};
    for (int run = 0; run < 200; ++run) g.try_in_play_interactions(nullptr);
    EXPECT_EQ(g.caste_interactions.values[0], 0) << "stale";
    g.caste_interactions.added_at = {4};
    // The try is random, so the loop runs until the first use or 200 runs. No countdown is called
    // here, and the wait is still the full 100 when checked.
    for (int run = 0; run < 200 && g.caste_interactions.values[0] == 0; ++run) g.try_in_play_interactions(nullptr);
    EXPECT_EQ(g.caste_interactions.values[0], 100) << "current";
    // pop_back fits because the grant was the last effect pushed. It leaves the index before it is
    // deleted, so the index does not keep a dangling pointer.
    world.raws.material_registry.syndrome_index.effects.pop_back();
    delete grant;
}

TEST_F(InPlayInteractions, TargetSettingsLimitWhoIsChosen)
{
    // Fills the map in rows of 16: unit 0, the user, stands in the corner at 0, 0 and unit 119 at
    // 7, 7. With 120 candidates the limit of 100 comes into play.
    for (int i = 0; i < 120; ++i) make_unit(int16_t(i % 16), int16_t(i / 16), 1);
    unitst &user = *units[0];
    test_interaction t({test_interaction::creature_target("VICTIM")}, {});
    const interaction_targetst &target = *t.def().targets[0];
    interaction_target_listst list;
    ASSERT_TRUE(choose_unit_targets(user, t.usable, t.def(), target, 1, list, 0, usage(1)));
    EXPECT_EQ(list.count, 100) << "without settings the nearest 100 of the map";
    EXPECT_EQ(list.entries[0].object, &user) << "the nearest is the user itself";

    // The settings are parallel lists: entry 0 of target_location and target_range belongs to the
    // target named in entry 0 of target. The huge range keeps distance from deciding, so the
    // location setting is tested alone.
    t.usable.target = {"VICTIM"};
    t.usable.target_location = {USABLE_TARGET_SELF_ONLY};
    t.usable.target_range = {500000};
    list.count = 0;
    ASSERT_TRUE(choose_unit_targets(user, t.usable, t.def(), target, 1, list, 0, usage(1)));
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.entries[0].object, &user);

    t.usable.target_location = {0};
    t.usable.target_range = {1};
    // The list is used again for the next choice, so its count goes back to 0 first; otherwise the
    // earlier picks would still be in it.
    list.count = 0;
    choose_unit_targets(user, t.usable, t.def(), target, 1, list, 0, usage(1));
    EXPECT_EQ(list.count, 3) << "the three neighbours within one tile (a diagonal counts 1); the user only with SELF_ALLOWED";

    t.usable.target_range = {500000};
    t.usable.max_target_name = {"VICTIM"};
    // A most of 0 means no limit of its own and 200 is above the general bound, so both give 100;
    // 3 is below it and is taken as it stands.
    for (auto [most, expected] : {std::pair{0, 100}, std::pair{200, 100}, std::pair{3, 3}}) {
        t.usable.max_target_count = {most};
        list.count = 0;
        choose_unit_targets(user, t.usable, t.def(), target, 1, list, 0, usage(1));
        EXPECT_EQ(list.count, expected) << most;
    }
}

TEST_F(InPlayInteractions, ACleaningChoosesOnlyWhomItCanClean)
{
    unitst &user = make_unit(3, 3);
    unitst &grimy = make_unit(4, 3);
    unitst &fair = make_unit(5, 3);
    // One status word for each body part: grimy has a clean part and one at level 3, fair has two
    // at level 2. Cleaning down to level 2 has work to do on the first unit and none on the
    // second.
    grimy.body_part_status = {0, 3u << GRIME_SHIFT};
    fair.body_part_status = {2u << GRIME_SHIFT, 2u << GRIME_SHIFT};
    test_interaction t({test_interaction::creature_target("CLEANED")}, {});
    interaction_target_listst list;
    interaction_usage_contextst c = usage(1);
    c.given_unit = &grimy;
    EXPECT_TRUE(choose_unit_targets(user, t.usable, t.def(), *t.def().targets[0], 1, list, TARGET_EFFECT_CLEAN_GRIME_2,
                                    c));
    // grimy is still on the map and would fit, so the refusal shows that the given unit is the one
    // candidate considered.
    c.given_unit = &fair;
    EXPECT_FALSE(choose_unit_targets(user, t.usable, t.def(), *t.def().targets[0], 1, list,
                                     TARGET_EFFECT_CLEAN_GRIME_2, c));
    auto *coat = new body_contaminantst();
    coat->placement = 1;
    fair.body_contaminants.push_back(coat);
    EXPECT_TRUE(choose_unit_targets(user, t.usable, t.def(), *t.def().targets[0], 1, list,
                                    TARGET_EFFECT_CLEAN_GRIME_2, c))
        << "a coat on the surface is always something to clean";
    for (body_contaminantst *b : fair.body_contaminants) delete b;
    fair.body_contaminants.clear();
}

TEST_F(InPlayInteractions, CleaningOneselfNamesTheReflexiveAndFeelsCleaned)
{
    auto *clean = new interaction_effect_cleanst();
    clean->target_indexes = {0};
    // Level 0 asks for a full cleaning, so the part that starts at level 2 has to end at 0.
    clean->grime_level = 0;
    test_interaction t({test_interaction::creature_target("CLEANED")}, {clean});
    t.usable.verb[0] = "clean";
    // The second form of the verb is the one used with the unit's name in the report, where the
    // reflexive word replaces the name of the target.
    t.usable.verb[1] = "cleans";
    t.usable.usage_hint = {USAGE_HINT_CLEAN_SELF};
    for (auto [sex, word] : {std::pair{int8_t(1), "himself"}, std::pair{int8_t(0), "herself"},
                             std::pair{int8_t(-1), "itself"}}) {
        unitst &u = make_unit(3, 3, sex);
        u.create_soul();
        u.body_part_status = {2u << GRIME_SHIFT};
        ASSERT_TRUE(u.use_interaction(t.usable, 1, usage(INTERACTION_USAGE_IDLE), nullptr)) << word;
        const std::string text = last_report();
        EXPECT_NE(text.find(std::string(" cleans ") + word + "."), std::string::npos) << text;
        EXPECT_EQ(u.get_part_grime(0), 0);
        bool felt = false;
        // Cleaning leaves an emotion of kind 130 in the soul, which is why the unit was given one.
        // The list may hold null entries, so each is checked before it is read.
        for (const emotion_entryst *e : u.current_soul->personality.emotions) felt |= e && e->kind == 130;
        EXPECT_TRUE(felt);
        // The units are made on the same tile. Taking this one off the active list keeps it from
        // being a candidate in the next turn of the loop.
        world.units_active.clear();
    }
}

TEST_F(InPlayInteractions, ADisturberOnlyTargetIsTheFigureWhoseDisturbanceRaisedTheUser)
{
    unitst &user = make_unit(0, 0);
    unitst &disturber = make_unit(1, 0);
    unitst &bystander = make_unit(0, 1);
    disturber.hist_figure_id = 501;
    bystander.hist_figure_id = 502;
    test_interaction t({test_interaction::creature_target("VICTIM")}, {});
    t.usable.target = {"VICTIM"};
    t.usable.target_location = {USABLE_TARGET_DISTURBER_ONLY};
    t.usable.target_range = {500000};
    const interaction_targetst &target = *t.def().targets[0];
    // Runs the choice again with a new list and returns who was picked. It works on references, so
    // changes made to the event or the user between calls take effect.
    auto chosen = [&] {
        interaction_target_listst list;
        choose_unit_targets(user, t.usable, t.def(), target, 1, list, 0, usage(1));
        std::vector<const void *> out;
        for (int32_t i = 0; i < list.count; ++i) out.push_back(list.entries[i].object);
        return out;
    };
    EXPECT_TRUE(chosen().empty()) << "a unit nobody disturbed has no disturber";

    history_event_hf_act_on_buildingst *event = history_event_hf_act_on_buildingst::create();
    event->action = HF_ACT_ON_BUILDING_DISTURBED;
    // The way to the target: the user's disturbed_by_event_id leads to the event, the event's
    // hist_fig_id to a figure, and the unit on the map with that hist_figure_id is chosen. The
    // bystander is in range too but has figure 502, so it is left out.
    event->hist_fig_id = 501;
    user.disturbed_by_event_id = event->id;
    EXPECT_EQ(chosen(), std::vector<const void *>{&disturber});
    event->hist_fig_id = 777;
    EXPECT_TRUE(chosen().empty()) << "the event names somebody not on the map";
    event->hist_fig_id = 501;
    user.disturbed_by_event_id = event->id + 1000;
    EXPECT_TRUE(chosen().empty()) << "an event that is gone names nobody";

    std::vector<history_eventst *> &events = world.history.events;
    // The event is in the world's history, so it has to leave that list before it is deleted.
    events.erase(std::find(events.begin(), events.end(), event));
    delete event;
}

TEST_F(InPlayInteractions, HidingDoesNothingInTheKeepsteadAndAFightNeedsALethalLevel)
{
    unitst &u = make_unit(3, 3);
    auto *hide = new interaction_effect_hidest();
    hide->target_indexes = {0};
    test_interaction t({test_interaction::creature_target("HIDER")}, {hide});
    gamemode = GAMEMODE_KEEPSTEAD;
    EXPECT_FALSE(u.use_interaction(t.usable, 1, usage(INTERACTION_USAGE_CHOSEN), nullptr));

    weather_interaction w;
    unit_situationst situation;
    // Level 4 is just too low for a power in a fight; the same call passes at level 5 below.
    situation.target_level = 4;
    EXPECT_FALSE(u.use_interaction(w.usable, 1, usage(INTERACTION_USAGE_COMBAT), &situation));
    activity_event_conflictst fight;
    // Starts at 7, not 0, so that the reset made by an accepted use can be told apart from a count
    // nobody touched.
    fight.quiet_step_count = 7;
    situation.conflict_event = &fight;
    EXPECT_FALSE(u.use_interaction(w.usable, 1, usage(INTERACTION_USAGE_COMBAT), &situation));
    EXPECT_EQ(fight.quiet_step_count, 7) << "a refused use is no blow";
    situation.target_level = 5;
    EXPECT_TRUE(u.use_interaction(w.usable, 1, usage(INTERACTION_USAGE_COMBAT), &situation));
    EXPECT_EQ(fight.quiet_step_count, 0) << "a power used in the fight counts as a blow";
}

TEST_F(InPlayInteractions, ASituationCallDrawsNothingForAUnitWithoutPowers)
{
    unitst &u = make_unit(3, 3);
    push_random_seed(11);
    // The first number the seed gives. After the same seed is pushed again, the call has to leave
    // this number undrawn; a single draw inside it would make the later comparison see the second
    // number instead.
    const uint32_t expected = mt_genrand();
    pop_random_generator();
    push_random_seed(11);
    u.try_context_interactions(usage(INTERACTION_USAGE_COMBAT), nullptr);
    EXPECT_EQ(mt_genrand(), expected);
    pop_random_generator();
}

namespace {

// A badly hurt unit carrying a flask of a mythical draught.
class MythicalDraught : public InPlayInteractions {
protected:
    unitst *drinker = nullptr;
    item_liquid_miscst *draught = nullptr;
    MythicalDraught()
    {
        auto *elixir = new inorganic_rawst();
        elixir->flags.set_flag(INORGANIC_MYTHICAL_SUBSTANCE);
        world.raws.inorganics.inorganics.push_back(elixir);
        drinker = &make_unit(3, 3);
        drinker->blood_max = 1000;
        // A tenth of the full blood, which makes the unit hurt enough to look for a draught.
        drinker->blood = 100;
        // Marks the inventory as worth searching. A search that finds nothing clears the flag, and
        // then the unit no longer looks for a draught until the flag is set again.
        drinker->flags4 |= UNIT_FLAGS4_INVENTORY_ADDED;
        draught = new item_liquid_miscst(false);
        draught->id = 900;
        draught->mat_type = 0;
        // The draught is made of the elixir just appended, which has the last index in the list of
        // inorganics.
        draught->mat_index = int32_t(world.raws.inorganics.inorganics.size() - 1);
        draught->stack_size = 1;
        auto *entry = new unit_inventory_itemst();
        entry->item = draught;
        drinker->inventory.push_back(entry);
    }
    ~MythicalDraught() override
    {
        for (unit_inventory_itemst *e : drinker->inventory) delete e;
        drinker->inventory.clear();
    }
    // Drinking shows as status counter 68; before that, the counter does not exist and the lookup
    // gives null.
    bool drank() const { return drinker->get_status_counter(68) != nullptr; }
};

}  // namespace

TEST_F(MythicalDraught, ABadlyHurtUnitDrinksOnlyBelowTheFullMark)
{
    // The full mark itself already refuses: 250000 is too full, 249999 is not.
    drinker->stomach_content = 250000;
    drinker->try_context_interactions(usage(INTERACTION_USAGE_COMBAT), nullptr);
    EXPECT_FALSE(drank());
    drinker->stomach_content = 249999;
    drinker->try_context_interactions(usage(INTERACTION_USAGE_NEGATIVE_SOCIAL), nullptr);
    EXPECT_FALSE(drank()) << "never in a quarrel";
    // Nothing is set up again before this call, so the two refusals above have left the draught to
    // be found. It comes last because drinking adds the counter that the earlier checks expect to
    // be missing.
    drinker->try_context_interactions(usage(INTERACTION_USAGE_FLEEING), nullptr);
    ASSERT_TRUE(drank());
    EXPECT_EQ(*drinker->get_status_counter(68), 500);
}

TEST_F(MythicalDraught, ASaltedDraughtIsPassedOver)
{
    for (auto [salt, expected] : {std::pair{100, false}, std::pair{99, true}}) {
        // Undoes what the previous turn left behind: the counter would make drank() true from the
        // start, and a cleared inventory flag would stop the search before it reached the draught.
        drinker->remove_status_entry(68);
        drinker->flags4 |= UNIT_FLAGS4_INVENTORY_ADDED;
        for (contaminantst *c : draught->contaminants) delete c;
        draught->contaminants.clear();
        auto *c = new contaminantst();
        c->mat_type = 14;
        c->amount = salt;
        draught->contaminants.push_back(c);
        drinker->try_context_interactions(usage(INTERACTION_USAGE_COMBAT), nullptr);
        EXPECT_EQ(drank(), expected) << salt;
        EXPECT_EQ((drinker->flags4 & UNIT_FLAGS4_INVENTORY_ADDED) != 0, expected)
            << "a search that finds nothing stops asking until another item comes";
    }
}

TEST_F(InPlayInteractions, ASummonOfNoDistanceCallsTheCreatureToTheUsersTile)
{
    one_caste_creature beast;
    auto *summon = new interaction_effect_summon_unitst();
    summon->target_indexes = {0};
    // candidate_races and candidate_castes are parallel: entry 0 of both names the one creature
    // that can come.
    summon->candidate_races = {beast.race};
    summon->candidate_castes = {0};
    auto *place = new interaction_target_locationst();
    place->name = "PLACE";
    place->location_context = INTERACTION_TARGET_LOCATION_RANDOM_NEARBY_LOCATION;
    // With no distance to spread over, the random nearby place can be nothing but the user's own
    // tile, which makes the position below exact.
    place->nearby_distance = 0;
    test_interaction t({place}, {summon});
    t.usable.verb[0] = "call";
    t.usable.verb[1] = "calls";
    unitst &u = make_unit(6, 7);
    u.use_interaction(t.usable, 1, usage(INTERACTION_USAGE_CHOSEN), nullptr);
    // The beast has a race of its own, so the called unit can be told from the user by race.
    unitst *called = nullptr;
    for (unitst *k : world.units_active)
        if (k->race == beast.race) called = k;
    ASSERT_NE(called, nullptr);
    EXPECT_EQ(called->pos.x, 6);
    EXPECT_EQ(called->pos.y, 7);
    EXPECT_NE(last_report().find(" calls!"), std::string::npos) << last_report();
    // The summoned unit was made by the game and is not owned by the fixture. The lists that point
    // to it are cleared before the pool that holds it.
    world.units_active.clear();
    world.units_all.clear();
    unit_pool_clear();
}

TEST_F(InPlayInteractions, APropelFlingsEachLaterTargetAndTheUserSpeaksOnce)
{
    auto *propel = new interaction_effect_propel_unitst();
    // The first index names where the push comes from, the later ones whom it flings.
    propel->target_indexes = {0, 1};
    propel->propel_force = 100000;
    test_interaction t({test_interaction::creature_target("ORIGIN"), test_interaction::creature_target("FLUNG")},
                       {propel});
    t.usable.verb[0] = "blast";
    t.usable.verb[1] = "blasts";
    t.usable.target_verb[0] = "are thrown";
    t.usable.target_verb[1] = "is thrown";
    unitst &user = make_unit(3, 3);
    unitst &victim = make_unit(5, 3);
    interaction_usage_contextst c = usage(INTERACTION_USAGE_CHOSEN);
    c.given_unit = &victim;
    ASSERT_TRUE(user.use_interaction(t.usable, 1, c, nullptr));
    EXPECT_TRUE(victim.flags1 & UNIT_FLAGS1_PROJECTILE);
    EXPECT_FALSE(user.flags1 & UNIT_FLAGS1_PROJECTILE);
    int blasts = 0, thrown = 0;
    for (const reportst *r : world.reports.reports) {
        // The comparison adds 0 or 1, so this counts the reports that hold the phrase. A user line
        // repeated for each target would give 2.
        blasts += r->text.find(" blasts!") != std::string::npos;
        thrown += r->text.find(" is thrown!") != std::string::npos;
    }
    EXPECT_EQ(blasts, 1);
    EXPECT_EQ(thrown, 1);
    while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);

    // The first target must stand for a creature or a place.
    t.def().targets[0]->location_context = INTERACTION_TARGET_LOCATION_CONTEXT_ITEM;
    // Cleared by hand, so that a flag found set after the second use could come from that use
    // alone.
    victim.flags1 &= ~UNIT_FLAGS1_PROJECTILE;
    user.use_interaction(t.usable, 1, c, nullptr);
    EXPECT_FALSE(victim.flags1 & UNIT_FLAGS1_PROJECTILE);
}

namespace {

// A corpse whose rising the test decides: it raises the given unit, or
// nothing while that is null, and counts the calls.
struct rising_corpsest : item_corpsest {
    rising_corpsest() : item_corpsest(false) {}
    unitst *risen = nullptr;
    int calls = 0;
    unitst *resurrect_corpse(interaction_effectst *) override
    {
        ++calls;
        return risen;
    }
    // Shares the counter and the result with resurrect_corpse, so a test sees a call whichever way
    // the corpse is raised.
    unitst *animate_corpse(unitst *, interaction_effectst *) override
    {
        ++calls;
        return risen;
    }
};

// A carried trinket that lends interactions.
struct granting_itemst : carried_test_itemst {
    std::vector<itemst::interaction_grantst> grants;
    // Hands out the item's own list, not a copy, so waits set or counted down through it can be
    // read in grants afterwards.
    std::vector<itemst::interaction_grantst> *get_interaction_grants() override { return &grants; }
};

}  // namespace

TEST_F(InPlayInteractions, ARisenCorpseIsUsedUpOnceEvenWhenTwoTargetsChoseIt)
{
    auto *resurrect = new interaction_effect_resurrectst();
    // The effect goes through both targets, and each of them has chosen both corpses. The first
    // corpse rises for target A and is gone for B, giving one call; the second fails for A and is
    // tried again for B, giving two.
    resurrect->target_indexes = {0, 1};
    auto *first = new interaction_target_corpsest();
    first->name = "A";
    auto *second = new interaction_target_corpsest();
    second->name = "B";
    test_interaction t({first, second}, {resurrect});
    t.usable.verb[0] = "raise";
    t.usable.verb[1] = "raises";
    t.usable.target_verb[0] = "rise";
    t.usable.target_verb[1] = "rises";
    unitst &user = make_unit(3, 3);
    unitst &risen = make_unit(6, 6);
    rising_corpsest *corpses[2];
    for (int k = 0; k < 2; ++k) {
        corpses[k] = new rising_corpsest();  // listed among the world's items by id
        corpses[k]->race = int16_t(creature.race);
        corpses[k]->caste = 0;
        corpses[k]->add_to_world_lists(true);
        corpses[k]->move_to_ground(int16_t(5 + k), 5, 0);
    }
    // The other corpse keeps its null and therefore does not rise.
    corpses[0]->risen = &risen;
    ASSERT_TRUE(user.use_interaction(t.usable, 1, usage(INTERACTION_USAGE_CHOSEN), nullptr));
    EXPECT_EQ(corpses[0]->calls, 1) << "the second target finds it used up";
    EXPECT_EQ(corpses[1]->calls, 2) << "a corpse that does not rise stays chosen";
    EXPECT_TRUE(world.items.pending_deletion.count(corpses[0]));
    EXPECT_FALSE(world.items.pending_deletion.count(corpses[1]));
    int raises = 0, rises = 0;
    for (const reportst *r : world.reports.reports) {
        raises += r->text.find(" raises!") != std::string::npos;
        rises += r->text.find(" rises!") != std::string::npos;
    }
    // The user speaks once for the whole use, while the target's line belongs to a corpse that
    // rose, and just one did.
    EXPECT_EQ(raises, 1);
    EXPECT_EQ(rises, 1);
}

TEST_F(InPlayInteractions, AnAnimatedCorpseRisesAsAnUndeadUnitWhereItLay)
{
    auto *animate = new interaction_effect_animatest();
    animate->target_indexes = {0};
    auto *target = new interaction_target_corpsest();
    target->name = "A";
    test_interaction t({target}, {animate});
    t.usable.verb[0] = "animate";
    t.usable.verb[1] = "animates";
    // Only the unliving and the creatures of the night raise the dead.
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_NOT_LIVING);
    unitst &user = make_unit(3, 3);
    auto *corpse = new item_corpsest(false);
    corpse->race = int16_t(creature.race);
    corpse->caste = 0;
    corpse->add_to_world_lists(true);
    corpse->move_to_ground(6, 5, 0);
    // Taken before the use, so the check below sees the growth by one and does not depend on what
    // the list already held. The new unit is then the last entry.
    const size_t listed = world.units_all.size();
    ASSERT_TRUE(user.use_interaction(t.usable, 1, usage(INTERACTION_USAGE_CHOSEN), nullptr));
    ASSERT_EQ(world.units_all.size(), listed + 1);
    unitst *risen = world.units_all.back();
    EXPECT_NE(risen->undead_info, nullptr);
    EXPECT_EQ(risen->race, creature.race);
    // The position is that of the corpse at 6, 5, not that of the user at 3, 3.
    EXPECT_EQ(risen->pos.x, 6);
    EXPECT_EQ(risen->pos.y, 5);
    EXPECT_TRUE(world.items.pending_deletion.count(corpse)) << "the remains that rose are used up";
    world.units_active.clear();
    world.units_all.clear();
    unit_pool_clear();
}

TEST_F(InPlayInteractions, ItemGrantsAreTriedWaitAndCountDown)
{
    weather_interaction w;
    auto *power = new interaction_source_item_powerst();
    power->usable_interaction = w.usable;
    power->usable_interaction.wait_period = 3;
    // The order of the sources matters: the mythical one gets index 0 and the item power index 1,
    // and the grants below refer to them by these numbers.
    w.def().sources.push_back(new interaction_source_mythicalst());
    w.def().sources.push_back(power);
    unitst &u = make_unit(3, 3);
    auto *trinket = new granting_itemst();
    trinket->id = 800;
    world.items.all_items.push_back(trinket);
    // More grants than one call gathers: the list stops at its bound.
    trinket->grants.resize(30, {w.index, 1, 0});
    trinket->grants[0].source_index = 0;  // not an item power: never tried
    auto *entry = new unit_inventory_itemst();
    entry->item = trinket;
    entry->mode = INVENTORY_HAULED;
    u.inventory.push_back(entry);
    // Without this flag the unit's items are not searched for grants.
    u.flags4 |= UNIT_FLAGS4_ITEM_GRANTS_ADDED;

    u.try_context_interactions(usage(INTERACTION_USAGE_FLEEING), nullptr);
    int waiting = 0;
    for (const itemst::interaction_grantst &g : trinket->grants) waiting += g.wait == 3;
    // One call uses one power at most, however many grants are ready: a single grant now has the
    // wait of 3 and the rest are still at 0.
    EXPECT_EQ(waiting, 1);
    EXPECT_EQ(trinket->grants[0].wait, 0);
    // The countdown reaches into the carried items too, one step a call, so three calls bring 3
    // back to 0.
    for (int k = 0; k < 3; ++k) count_down_interaction_cooldowns(u);
    for (const itemst::interaction_grantst &g : trinket->grants) EXPECT_EQ(g.wait, 0);

    // What is stuck in the unit lends nothing, and the search stops asking.
    entry->mode = INVENTORY_STUCK_IN;
    u.try_context_interactions(usage(INTERACTION_USAGE_FLEEING), nullptr);
    EXPECT_FALSE(u.flags4 & UNIT_FLAGS4_ITEM_GRANTS_ADDED);
    for (const itemst::interaction_grantst &g : trinket->grants) EXPECT_EQ(g.wait, 0);
    for (unit_inventory_itemst *e : u.inventory) delete e;
    u.inventory.clear();
}
