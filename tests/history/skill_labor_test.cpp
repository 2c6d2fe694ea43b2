// The skill-to-labor table.
#include <gtest/gtest.h>

#include "defs/labors.h"
#include "defs/skills.h"
#include "history/skill_labor.h"

namespace {

TEST(skill_labor, NamesTheGoverningLaborOrNone)
{
    // The skill field is int16_t, so the JOB_SKILL_COUNT and 30000 rows need a cast to avoid a
    // narrowing error in braces.
    struct row {
        int16_t skill;
        int32_t labor;
    };
    for (const row &r : {row{SKILL_MINING, LABOR_MINE}, row{SKILL_SNEAK, LABOR_HUNT},
                         row{SKILL_PROCESSFISH, LABOR_CLEAN_FISH}, row{SKILL_CARVE_STONE, LABOR_STONE_CARVER},
                         row{SKILL_SUTURE, LABOR_SUTURING}, row{SKILL_BOOKBINDING, LABOR_BOOKBINDING},
                         row{SKILL_AXE, -1}, row{SKILL_PERSUASION, -1}, row{SKILL_LOGIC, -1}, row{-1, -1},
                         row{int16_t(JOB_SKILL_COUNT), -1}, row{int16_t(30000), -1}})
        EXPECT_EQ(get_skill_labor(r.skill), r.labor) << r.skill;
    // Walks every skill below JOB_SKILL_COUNT and counts those with a labor, so a skill that gains
    // or loses one changes the 65 even when no row above names it.
    int32_t with_labor = 0;
    for (int16_t s = 0; s < JOB_SKILL_COUNT; ++s) with_labor += get_skill_labor(s) != -1;
    EXPECT_EQ(with_labor, 65);
}

}  // namespace
