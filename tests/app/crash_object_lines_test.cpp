// The crash report's object lines for each kind, once every area has
// registered its writer at start-up as the game does.
#include <gtest/gtest.h>

#include "core/crash_context.h"
#include "core/support/crash_context_file.h"
#include "defs/creature_raw.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "keepstead/squad.h"
#include "objects/building.h"
#include "objects/item.h"
#include "ui/widget.h"
#include "units/unit.h"
#include "world/plant.h"

#include <fstream>

namespace {

// Checks the text a crash report gains for an announced phase and object. The fixture supplies a
// creature table with one race, against which race and caste numbers become tokens. Each check
// puts a phase and an object pointer in a crash_context_guard, and appended() returns what was
// then written for comparison with the exact expected text.
struct test_item : itemst {
    int16_t get_type() const override { return 24; }  // a weapon
    void get_display_name(std::string &out, uint8_t) const override { out += "iron short sword"; }
};

class CrashContextFile : public crash_context_file {
protected:
    // Race 0 becomes STOUTLING, with caste 0 FEMALE and caste 1 MALE; the tests rely on this
    // order.
    void SetUp() override
    {
        crash_context_file::SetUp();
        auto *dwarf = new creature_rawst;
        dwarf->token = "STOUTLING";
        for (const char *token : {"FEMALE", "MALE"}) {
            dwarf->caste.push_back(new caste_rawst());
            dwarf->caste.back()->token = token;
        }
        creatures.creatures.push_back(dwarf);
    }

    std::string appended() { return appended_with(&creatures); }

    creature_handlerst creatures;
};


// Names are given in lower case and expected capitalized in the report: "the axes" comes out as
// "The Axes".
namest named(const char *firstname)
{
    namest n;
    n.has_name = true;
    n.firstname = firstname;
    return n;
}

} // namespace

TEST_F(CrashContextFile, ObjectLinesByKind)
{
    unitst unit;
    unit.id = 7;
    unit.name = named("kadol");
    unit.race = 0;
    unit.caste = 1;

    unitst bad_race; // invalid race: the race line keeps its ":" only
    bad_race.id = 8;
    bad_race.race = 5;
    bad_race.caste = 0;

    history_figurest hf;
    hf.global_id = 12;
    hf.name = named("ama");
    hf.race = 0;
    // Only castes 0 and 1 exist, so the race token and colon are still written, with nothing after
    // them.
    hf.caste = 9; // caste out of range

    nemesis_recordst nem;
    nem.id = 3;
    // The nemesis lines continue with those of its figure, so hf's name and race line are expected
    // there again.
    nem.figure = &hf;

    test_item item;
    item.id = 99;

    buildingst building;
    building.id = 5;
    building.name = "Hall of Echoes";

    historical_entityst entity;
    entity.id = 4;
    entity.name = named("ral");

    squadst squad;
    squad.id = 6;
    squad.name = named("the axes");

    plantst plant;
    plant.pos = {10, -2, 150};

    widgets::widget button;
    button.name = "embark_button";

    struct row {
        crash_phase phase;
        // The pointer carries no type, so the phase beside it must match the object's real kind.
        const void *object;
        const char *text; // after the appended leading empty line
    };
    // The last row passes a valid unit under a phase without object lines, which shows that the
    // phase, not the pointer, decides what is written.
    const row rows[] = {
        {crash_phase::unit, &unit, "\nUnit #7\nKadol\n\nSTOUTLING:MALE\nUnit has no body!\n\n"},
        {crash_phase::unit, &bad_race, "\nUnit #8\n\n\n:\nUnit has no body!\n\n"},
        {crash_phase::historical_figure, &hf, "\nHistorical figure #12\nAma\nSTOUTLING:\n\n"},
        {crash_phase::nemesis, &nem, "\nNemesis #3\n\nHistorical figure #12\nAma\nSTOUTLING:\n\n"},
        {crash_phase::item, &item, "\nItem #99\niron short sword\n\n"},
        {crash_phase::building, &building, "\nBuilding #5\nHall of Echoes\n\n"},
        {crash_phase::entity, &entity, "\nEntity #4\nRal\n\n"},
        {crash_phase::squad, &squad, "\nSquad #6\nThe Axes\n\n"},
        {crash_phase::advancing_vegetation, &plant, "Advancing vegetation\n at 10, -2, 150\n\n"},
        {crash_phase::widget_render, static_cast<const widgets::widget *>(&button),
         "Rendering a widget\nembark_button\n\n"},
        {crash_phase::advancing_seasons, &unit, "Advancing seasons\n\n"}, // no lines for other codes
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        // Truncating drops the previous row's report, and the temporary stream closes at the end
        // of this statement, so the line is in the file before anything is appended.
        std::ofstream(path, std::ios::trunc) << "stack line\n";
        // The guard is scoped to one pass of the loop, so it must be declared before appended() is
        // called.
        crash_context_guard g(r.phase, r.object);
        EXPECT_EQ(appended(), std::string("\n") + r.text);
    }
}

TEST_F(CrashContextFile, UnitWithBodyHasNoBodyLine)
{
    unitst unit;
    unit.id = 1;
    unit.race = 0;
    unit.caste = 0;
    unit.body = reinterpret_cast<const caste_body_infost *>(&unit); // any non-null plan
    crash_context_guard g(crash_phase::unit, &unit);
    // The unnamed unit still gets its empty name line, so three line breaks separate "Unit #1"
    // from the race line.
    EXPECT_EQ(appended(), "\n\nUnit #1\n\n\nSTOUTLING:FEMALE\n\n");
}
