// A figure's unit outfitted for the climate of the tile it stands on: in full
// once, through its civilisation afterwards, never for a caste that does not
// equip.

#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/histfig_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "units/figure_links/figure_links.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

int full_outfits = 0;
int reoutfits = 0;
int32_t reoutfit_entity = -1;

void count_full(unitst &, int32_t) { ++full_outfits; }
void count_reoutfit(unitst &, historical_entityst &entity, int32_t)
{
    ++reoutfits;
    reoutfit_entity = entity.id;
}

struct outfit_fixture {
    one_caste_creature creature;
    figure_outfit_servicesst saved = figure_outfit_services;
    historical_entityst civ;
    unitst unit;
    history_figurest figure;
    nemesis_recordst record;
    outfit_fixture()
    {
        full_outfits = reoutfits = 0;
        reoutfit_entity = -1;
        figure_outfit_services = {count_full, count_reoutfit};
        creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_EQUIPS);
        civ.id = 31;
        world.entities.push_back(&civ);
        unit.race = creature.race;
        unit.caste = 0;
        unit.civ_id = civ.id;
        figure.flags.resize(32);
        record.unit = &unit;
        record.figure = &figure;
    }
    ~outfit_fixture()
    {
        record.unit = nullptr;
        record.figure = nullptr;
        world.entities.pop_back();
        figure_outfit_services = saved;
    }
};

}  // namespace

TEST(FigureOutfit, FullOnceThenOnlyThroughTheCivilisation)
{
    outfit_fixture f;
    f.record.equip_for_climate(10, 10, 5);
    EXPECT_EQ(full_outfits, 1);
    EXPECT_EQ(reoutfits, 0);
    EXPECT_TRUE(f.figure.flags.is_set(HISTFIG_FLAG_INITIAL_EQUIPMENT_CREATED));

    f.record.equip_for_climate(10, 10, 5);
    EXPECT_EQ(full_outfits, 1) << "the figure was outfitted in full already";
    EXPECT_EQ(reoutfits, 1);
    EXPECT_EQ(reoutfit_entity, 31);

    f.unit.civ_id = 77;  // a civilisation the world does not hold
    f.record.equip_for_climate(10, 10, 5);
    EXPECT_EQ(full_outfits + reoutfits, 2) << "nothing without a civilisation";

    f.unit.civ_id = 31;
    f.record.figure = nullptr;
    f.record.equip_for_climate(10, 10, 5);
    EXPECT_EQ(reoutfits, 2) << "a unit without a figure is re-outfitted by its civilisation";
}

TEST(FigureOutfit, NothingForAnUnequippedCasteABadRaceOrNoUnit)
{
    struct casest {
        const char *what;
        bool equips;
        int16_t race_shift, caste;
        bool has_unit;
    } cases[] = {
        {"a caste without EQUIPS", false, 0, 0, true},
        {"a race out of range", true, 1, 0, true},
        {"a caste out of range", true, 0, 1, true},
        {"no unit", true, 0, 0, false},
    };
    for (const casest &c : cases) {
        SCOPED_TRACE(c.what);
        outfit_fixture f;
        if (!c.equips) f.creature.caste().caste_flags.clear_flag(CASTE_RAW_FLAG_EQUIPS);
        f.unit.race = f.creature.race + c.race_shift;
        f.unit.caste = c.caste;
        if (!c.has_unit) f.record.unit = nullptr;
        f.record.equip_for_climate(0, 0, 0);
        EXPECT_EQ(full_outfits + reoutfits, 0);
        EXPECT_FALSE(f.figure.flags.is_set(HISTFIG_FLAG_INITIAL_EQUIPMENT_CREATED));
    }
}
