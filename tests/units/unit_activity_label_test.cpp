// The activity label of a unit without an ordinary job, its cage suffix and
// its colours.
#include <gtest/gtest.h>

#include <string>

#include "defs/professions.h"
#include "history/occupation.h"
#include "objects/job.h"
#include "units/unit.h"

namespace {

std::string label(const unitst &u)
{
    std::string out;
    u.get_activity_label(out);
    return out;
}

struct colours {
    int16_t fg = -1, bg = -1;
    bool bright = false;
};

colours colours_of(const unitst &u, bool colored, bool highlighted)
{
    colours c;
    std::string out;
    u.get_activity_label_colored(colored, highlighted, out, c.fg, c.bg, c.bright);
    return c;
}

}  // namespace

TEST(UnitActivityLabel, CageAndChainSuffixes)
{
    unitst u;
    EXPECT_EQ(label(u), "No job");
    u.flags1 |= UNIT_FLAGS1_CAGED;
    EXPECT_EQ(label(u), "No job (Caged)");
    u.flags1 |= UNIT_FLAGS1_CHAINED;
    EXPECT_EQ(label(u), "No job (Caged)");  // caged wins
    u.flags1 &= ~UNIT_FLAGS1_CAGED;
    u.flags3 |= UNIT_FLAGS3_GUEST;
    EXPECT_EQ(label(u), "No activity (Chained)");

    unitst baby;
    baby.profession = PROFESSION_BABY;
    EXPECT_EQ(label(baby), "");
    baby.flags1 |= UNIT_FLAGS1_CAGED;
    EXPECT_EQ(label(baby), "Caged");
    baby.flags1 = UNIT_FLAGS1_CHAINED;
    EXPECT_EQ(label(baby), "Chained");
}

TEST(UnitActivityLabel, SoldiersNewArrivalsAndJobsShownAsActivity)
{
    unitst u;
    u.profession = PROFESSION_RECRUIT;
    EXPECT_EQ(label(u), "Soldier");
    occupationst slayer, mercenary;
    slayer.type = 4;
    mercenary.type = 3;
    u.occupations = {&slayer, &mercenary};
    EXPECT_EQ(label(u), "Mercenary");  // the last matching occupation
    u.occupations = {&mercenary, &slayer};
    EXPECT_EQ(label(u), "Monster Slayer");
    u.occupations.clear();

    u.set_status_counter(7, 100);
    EXPECT_EQ(label(u), "New Arrival");

    jobst job;
    job.job_type = 23;
    job.flags |= JOB_FLAG_NAME_AS_ACTIVITY;
    u.current_job = &job;
    std::string name;
    job.get_name(name);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(label(u), name);
    u.current_job = nullptr;
}

TEST(UnitActivityLabel, ColoursFollowTheRequest)
{
    unitst u;
    colours c = colours_of(u, true, false);
    EXPECT_EQ(c.fg, 6);
    EXPECT_TRUE(c.bright);
    c = colours_of(u, false, false);
    EXPECT_EQ(c.fg, 0);
    EXPECT_TRUE(c.bright);

    u.profession = PROFESSION_SWORDSMAN;
    c = colours_of(u, true, false);
    EXPECT_EQ(c.fg, 6);
    EXPECT_FALSE(c.bright);

    u.profession = PROFESSION_STANDARD;
    u.set_status_counter(7, 1);
    c = colours_of(u, true, false);
    EXPECT_EQ(c.fg, 7);
    EXPECT_FALSE(c.bright);

    // Highlighted rows are black on light grey in every case.
    for (int16_t profession : {PROFESSION_STANDARD, PROFESSION_SWORDSMAN, PROFESSION_CHILD}) {
        u.profession = profession;
        c = colours_of(u, true, true);
        EXPECT_EQ(c.fg, 0);
        EXPECT_EQ(c.bg, 7);
        EXPECT_FALSE(c.bright);
    }
}
