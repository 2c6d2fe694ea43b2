// What a figure knows and the powers it holds, on disk: interactions by their
// place in the definitions, new located facts without a position, and old
// interaction profiles without their parallel values.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/compressed_file.h"
#include "core/support/errorlog_lines.h"
#include "core/support/scratch_folder.h"
#include "core/support/stream_bytes.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/figure_knowledge_profile.h"
#include "world/world.h"

namespace {

// Sends knowledge and interaction profiles through a scratch file, written either by their own
// writer or field by field for older layouts. Interactions are stored as places in
// world.raws.interactions.definitions, where curse is 0 and secret is 1, so the constructor fills
// that list before a test writes or reads. The write and read helpers work as a pair: one leaves a
// sentinel behind the record, the other expects reading to end exactly there. The destructor
// clears the global definitions again.
struct figure_knowledge_profile : ::testing::Test {
    scratch_working_folder cwd;
    scratch_folder dir;
    std::string path = dir.file("profile.dat");
    interactionst *curse = new interactionst(), *secret = new interactionst();

    figure_knowledge_profile()
    {
        curse->token = "CURSE";
        secret->token = "SECRET";
        // Each effect's number equals its place in the list, so a stored 1 means effects[1]
        // whichever of the two the reader goes by.
        for (int32_t n : {0, 1}) {
            secret->effects.push_back(new interaction_effectst());
            secret->effects.back()->effect_number = n;
        }
        world.raws.interactions.definitions = {curse, secret};
    }
    ~figure_knowledge_profile() override { world.raws.interactions.clear(); }

    void write(const std::function<void(compressed_filest &)> &body) { write_with_sentinel(path, body); }
    // Records a failure without ending the test, so the checks after the call still run on
    // whatever was read.
    void read(const std::function<bool(compressed_filest &)> &read_record)
    {
        EXPECT_TRUE(read_to_sentinel(path, read_record));
    }
};

TEST_F(figure_knowledge_profile, AKnowledgeProfileComesBack)
{
    // A new fact has -30000 in all three coordinates, the mark for no position. The profile below
    // leaves them alone, so the same mark must come back from disk.
    EXPECT_EQ(located_fact_entryst().x, -30000);
    EXPECT_EQ(located_fact_entryst().y, -30000);
    EXPECT_EQ(located_fact_entryst().z, -30000);

    history_figure_knowledge_profilest profile;
    profile.interaction = {secret};
    profile.located_facts.emplace_back();
    profile.located_facts[0].words[13] = 5;
    profile.dated_references.emplace_back();
    dated_ref_init(profile.dated_references[0], 2);
    profile.list_pair.second = {4};
    // The middle list is empty on purpose: it has to keep its place, or {2, 3} would come back as
    // the second list instead of the third.
    profile.creature_knowledge.push_back({17, CREATURE_KNOWLEDGE_HEARD_OF, {{1}, {}, {2, 3}}, 9});
    profile.twenty_one = std::make_unique<twenty_one_int_recordst>();
    profile.twenty_one->words[20] = 21;
    // The 1 is the vector's length, so this makes one default entry.
    profile.entries = std::make_unique<std::vector<fourteen_int_entryst>>(1);
    profile.lists_h = {8};
    write([&](compressed_filest &f) { profile.write_file(f); });

    history_figure_knowledge_profilest back;
    read([&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); });
    EXPECT_EQ(back.interaction, std::vector<interactionst *>{secret});
    EXPECT_EQ(back.value, -1);
    ASSERT_EQ(back.located_facts.size(), 1u);
    EXPECT_EQ(back.located_facts[0].words[13], 5);
    EXPECT_EQ(back.located_facts[0].z, -30000);
    ASSERT_EQ(back.dated_references.size(), 1u);
    EXPECT_EQ(back.dated_references[0].kind, 2);
    EXPECT_EQ(back.list_pair.second, std::vector<int32_t>{4});
    ASSERT_EQ(back.creature_knowledge.size(), 1u);
    EXPECT_EQ(back.creature_knowledge[0].lists[2], (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(back.creature_knowledge[0].value, 9);
    ASSERT_TRUE(back.twenty_one);
    EXPECT_EQ(back.twenty_one->words[20], 21);
    // This optional record was never set and must come back as null, while the two that were set
    // come back filled.
    EXPECT_EQ(back.belief_system_ids, nullptr);
    ASSERT_TRUE(back.entries);
    EXPECT_EQ(back.entries->size(), 1u);
    EXPECT_EQ(back.lists_h, std::vector<int32_t>{8});
}

TEST_F(figure_knowledge_profile, AnOldInteractionProfileHasNoParallelValues)
{
    struct version_case {
        int32_t version;
        int32_t value_a;
    };
    // The two versions lie on either side of the change: 3002 is the last without the parallel
    // values, so value_a gets its default of -1, and 3003 reads the 7 that was written.
    for (const version_case c : {version_case{3002, -1}, version_case{3003, 7}}) {
        SCOPED_TRACE(c.version);
        history_figure_interaction_profilest profile;
        profile.active_interactions.push_back({secret, secret->effects[1], 7, 8});
        profile.usable_interactions = {curse};
        profile.uwss_display_name_adj = "ghostly";
        profile.birth_caste = 2;
        profile.value = 44;
        profile.list_pair = std::make_unique<int_list_pairst>();
        write([&](compressed_filest &f) {
            // The writer takes no version and produces the newer layout, which suits 3003; for
            // 3002 the same content is laid out by hand.
            if (c.version >= 3003) return profile.write_file(f);
            // The layout before the parallel values.
            f.write_int32(1);
            f.write_int32(1);  // the secret's place
            f.write_int32(1);  // its effect in use
            // Everything after the active list, as the current writer puts it.
            compressed_filest &out = f;
            // The usable list: a count of one, then place 0, which is curse.
            out.write_int32(1);
            out.write_int32(0);
            for (int i = 0; i < 4; ++i) out.write_int32(0);
            out.write_bool(false);
            out.write_string("");
            out.write_string("");
            // The third of the three strings is the display adjective; the two before it stay
            // empty but still have to be written.
            out.write_string("ghostly");
            out.write_int32(-1);
            // The birth caste takes two bytes, unlike the four-byte values around it. A wrong
            // width would shift everything that follows.
            out.write_int16(2);
            for (int i = 0; i < 3; ++i) out.write_int32(0);
            for (int i = 0; i < 4; ++i) out.write_int32(0);
            out.write_string("");
            out.write_int32(44);
            // Presence bytes for the two optional records: 0 leaves lists_record null, and 1
            // announces list_pair, whose two lists follow as empty counts.
            out.write_byte(0);
            out.write_byte(1);
            out.write_int32(0);
            out.write_int32(0);
        });
        history_figure_interaction_profilest back;
        read([&](compressed_filest &f) { return back.read_file(f, c.version); });
        ASSERT_EQ(back.active_interactions.size(), 1u);
        EXPECT_EQ(back.active_interactions[0].definition, secret);
        EXPECT_EQ(back.active_interactions[0].in_use, secret->effects[1]);
        EXPECT_EQ(back.active_interactions[0].value_a, c.value_a);
        EXPECT_EQ(back.usable_interactions, std::vector<interactionst *>{curse});
        EXPECT_EQ(back.uwss_display_name_adj, "ghostly");
        EXPECT_EQ(back.birth_caste, 2);
        EXPECT_EQ(back.value, 44);
        EXPECT_EQ(back.lists_record, nullptr);
        EXPECT_TRUE(back.list_pair);
    }
}

TEST_F(figure_knowledge_profile, ADefinitionNoLongerLoadedIsDroppedWithALine)
{
    // An empty profile naming definitions 5 (not loaded) and 0 as known, as
    // a file from before the drawn stances holds it.
    write([](compressed_filest &f) {
        f.write_int32(2);
        // Two definitions are loaded, at places 0 and 1, so place 5 leads nowhere.
        f.write_int32(5);
        f.write_int32(0);
        // The rest of an empty profile after the known list.
        f.write_int32(-1);
        for (int i = 0; i < 2; ++i) f.write_int32(0);
        for (int i = 0; i < 2; ++i) f.write_int32(0);
        for (int i = 0; i < 2; ++i) f.write_int32(0);
        for (int i = 0; i < 2; ++i) f.write_int32(0);
        f.write_int32(0);
        for (int i = 0; i < 3; ++i) f.write_int32(0);
        for (int i = 0; i < 3; ++i) f.write_byte(0);
        f.write_int32(0);
    });
    // The log may already hold lines, so the test compares the growth, not the total.
    const size_t before = errorlog_lines().size();
    history_figure_knowledge_profilest back;
    // The version just below the one that brought the stances, so the reader expects none in this
    // hand-made record.
    read([&](compressed_filest &f) { return back.read_file(f, FIGURE_STANCES_VERSION - 1); });
    // The missing definition leaves no null behind: the list closes up and holds curse alone.
    // Exactly one line is logged for it.
    EXPECT_EQ(back.interaction, std::vector<interactionst *>{curse});
    EXPECT_EQ(errorlog_lines().size(), before + 1);
}

}  // namespace
