// The crash context's phase names, per-thread stacks and the text it appends to a
// report.
#include <gtest/gtest.h>

#include "core/crash_context.h"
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

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct test_item : itemst {
    void get_display_name(std::string &out, uint8_t) const override { out += "iron short sword"; }
};

class CrashContextFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("dv_crash_context_" + std::to_string(getpid()));
        fs::create_directories(dir);
        path = (dir / "report.txt").string();
        std::ofstream(path) << "stack line\n";
        auto *dwarf = new creature_rawst;
        dwarf->token = "STOUTLING";
        for (const char *token : {"FEMALE", "MALE"}) {
            dwarf->caste.push_back(new caste_rawst());
            dwarf->caste.back()->token = token;
        }
        creatures.creatures.push_back(dwarf);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The text the writer appended after the stack line.
    std::string appended()
    {
        write_crash_context(path, &creatures);
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        EXPECT_EQ(text.rfind("stack line\n", 0), 0u);
        return text.substr(std::string("stack line\n").size());
    }

    fs::path dir;
    std::string path;
    creature_handlerst creatures;
};


namest named(const char *firstname)
{
    namest n;
    n.has_name = true;
    n.firstname = firstname;
    return n;
}

} // namespace

TEST(CrashContext, PhaseNames)
{
    const std::pair<uint32_t, const char *> rows[] = {
        {0, ""},  {7, ""},
        {8, "Advancing activities"},
        {10, "Damaging refuse pile clothing."},
        {21, "Advancing vegetation"},
        {28, "Advancing unit moves"},
        {41, "Taking widget input"},
        {42, "Unknown crashlog specifier"},
        {50, "Unknown crashlog specifier"},
        {0xFFFFFFFFu, "Unknown crashlog specifier"},
    };
    for (auto [code, name] : rows) {
        std::string out = "previous";
        crash_phase_name(code, out);
        EXPECT_EQ(out, name) << code;
    }
}

TEST(CrashContext, EachThreadKeepsItsOwnStack)
{
    size_t base = crash_context_depth();
    crash_context_guard mine(crash_phase::advancing_seasons);
    std::thread other([] {
        // A guard on another thread neither sees nor removes this thread's entry.
        EXPECT_EQ(crash_context_depth(), 0u);
        { crash_context_guard g(crash_phase::advancing_armies); }
        EXPECT_EQ(crash_context_depth(), 0u);
    });
    other.join();
    EXPECT_EQ(crash_context_depth(), base + 1);
}

TEST(CrashContext, DeepNestingStaysBalanced)
{
    size_t base = crash_context_depth();
    {
        std::vector<std::unique_ptr<crash_context_guard>> guards;
        for (int i = 0; i < 200; ++i)
            guards.push_back(std::make_unique<crash_context_guard>(crash_phase::unit_move));
        EXPECT_EQ(crash_context_depth(), base + 200);
    }
    EXPECT_EQ(crash_context_depth(), base);
}

TEST_F(CrashContextFile, EmptyStackAppendsOneEmptyLine)
{
    EXPECT_EQ(appended(), "\n");
}

TEST_F(CrashContextFile, PhasesWithoutObjectsOldestFirst)
{
    crash_context_guard a(crash_phase::advancing_unit_moves);
    crash_context_guard b(static_cast<crash_phase>(50));
    EXPECT_EQ(appended(), "\nAdvancing unit moves\n\nUnknown crashlog specifier\n\n");
}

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
    hf.caste = 9; // caste out of range

    nemesis_recordst nem;
    nem.id = 3;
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
        const void *object;
        const char *text; // after the appended leading empty line
    };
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
        std::ofstream(path, std::ios::trunc) << "stack line\n";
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
    EXPECT_EQ(appended(), "\n\nUnit #1\n\n\nSTOUTLING:FEMALE\n\n");
}

TEST_F(CrashContextFile, MissingReportFileIsSkipped)
{
    crash_context_guard g(crash_phase::aging_items);
    write_crash_context((dir / "no_such_folder" / "report.txt").string(), &creatures);
    EXPECT_FALSE(fs::exists(dir / "no_such_folder"));
}
