// The crash context's phase names, per-thread stacks and the text it appends to a
// report.
#include <gtest/gtest.h>

#include "core/crash_context.h"
#include "core/support/crash_context_file.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class CrashContextFile : public crash_context_file {
protected:
    std::string appended() { return appended_with(creatures); }

    // The definitions belong to a higher area; here they are only passed along.
    int definitions_marker = 0;
    const creature_handlerst *creatures = reinterpret_cast<const creature_handlerst *>(&definitions_marker);
};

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

// Object lines come only from the writer registered for the entry's phase,
// which is handed the object and the creature definitions given to the writer.
TEST_F(CrashContextFile, RegisteredWritersGiveTheObjectLines)
{
    static const creature_handlerst *seen_creatures = nullptr;
    struct thing {
        int32_t id;
    };
    register_crash_object_lines(crash_phase::squad, [](std::string &out, const void *object,
                                                       const creature_handlerst *creatures) {
        seen_creatures = creatures;
        out += "Thing #" + std::to_string(static_cast<const thing *>(object)->id) + "\nsecond line\n";
    });
    thing t{6};
    {
        crash_context_guard g(crash_phase::squad, &t);
        EXPECT_EQ(appended(), "\n\nThing #6\nsecond line\n\n");
        EXPECT_EQ(seen_creatures, creatures);
    }
    register_crash_object_lines(crash_phase::squad, nullptr);

    // Without a writer an entry keeps its phase line (empty for codes 0 to 7).
    std::ofstream(path, std::ios::trunc) << "stack line\n";
    crash_context_guard unit(crash_phase::unit, &t);
    crash_context_guard seasons(crash_phase::advancing_seasons, &t);
    EXPECT_EQ(appended(), "\n\n\nAdvancing seasons\n\n");
}

TEST_F(CrashContextFile, MissingReportFileIsSkipped)
{
    crash_context_guard g(crash_phase::aging_items);
    write_crash_context((folder.path() / "no_such_folder" / "report.txt").string(), creatures);
    EXPECT_FALSE(fs::exists(folder.path() / "no_such_folder"));
}
