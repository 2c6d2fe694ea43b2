// A plot's type decides the data it carries; reading it back makes that data
// from the type read, and a damaged participant count fails the read.
#include <gtest/gtest.h>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "history/intrigue_plot.h"

// Checks that a plot's data follows its type, and that a bad count stops a load. The first test
// takes one plot through several types with set_type and looks at the data made for each; the
// second writes the start of a plot to a scratch file and expects intrigue_plot_read to refuse it.
TEST(IntriguePlot, ATypeMakesItsOwnData)
{
    intrigue_plotst plot;
    EXPECT_EQ(plot.local_id, -1);
    EXPECT_EQ(plot.type, -1);
    EXPECT_EQ(plot.target_id, -1);
    EXPECT_EQ(plot.flags, 0);
    EXPECT_EQ(plot.plot_agreement_id, -1);
    for (int32_t link : plot.travel_links) EXPECT_EQ(link, -1);
    EXPECT_EQ(plot.type_data, nullptr);

    struct casest {
        int32_t type;
        bool data;
        int32_t first, second, third;
    };
    // The types with data come first, so the two without it prove that old data is removed. Their
    // three numbers are never compared, because the loop moves on before that.
    for (const casest &c : {casest{INTRIGUE_PLOT_SABOTAGE_ACTOR, true, -1, -1, -1},
                            {INTRIGUE_PLOT_INFILTRATE_SOCIETY, true, 0, -1, 0},
                            {INTRIGUE_PLOT_UNDEAD_WORLD_CONQUEST, true, -1, -1, -1},
                            {INTRIGUE_PLOT_ASSASSINATE_ACTOR, false, 0, 0, 0},
                            {INTRIGUE_PLOT_BECOME_IMMORTAL, false, 0, 0, 0}}) {
        plot.set_type(c.type);  // the earlier type's data goes
        EXPECT_EQ(plot.type, c.type);
        ASSERT_EQ(plot.type_data != nullptr, c.data) << c.type;
        if (!c.data) continue;
        EXPECT_EQ(plot.type_data->values[0], c.first);
        EXPECT_EQ(plot.type_data->values[1], c.second);
        EXPECT_EQ(plot.type_data->values[2], c.third);
        EXPECT_TRUE(plot.type_data->list.empty());
    }
}

TEST(IntriguePlot, ANegativeParticipantCountFailsTheRead)
{
    scratch_folder dir;
    const std::string name = dir.file("plot.dat");
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(name, false));
        // The count of -3 is the last value, after the type and the other leading fields. The read
        // must fail on it and leave the participant list empty.
        for (int32_t v : {4, int32_t(INTRIGUE_PLOT_SABOTAGE_ACTOR), -1, 0, -3}) f.write_int32(v);
        ASSERT_TRUE(f.close());
    }
    compressed_filest f;
    ASSERT_TRUE(f.open(name, true));
    intrigue_plotst plot;
    EXPECT_FALSE(intrigue_plot_read(plot, f));
    EXPECT_TRUE(f.failed());
    EXPECT_TRUE(plot.plot_actors.empty());
}
