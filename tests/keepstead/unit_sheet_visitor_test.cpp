// The unit sheet's visitor information: the reasons listed as a sentence, the
// purpose with the visitor's pronoun, and the two states before and after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keepstead/unit_sheet_visitor.h"
#include "keepstead/view_sheet.h"
#include "units/unit.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"

namespace {

TEST(UnitSheetVisitor, TheReasonsReadAsAListAndThePurposeFollows)
{
    unitst u;
    u.id = 4242;
    EXPECT_EQ(visitor_information_text(u), "") << "no visit record";
    auto *record = new unit_visit_recordst();
    set_visit_record(u, record);
    EXPECT_EQ(visitor_information_text(u), "You can learn more about this visitor after they chat with a local.");

    record->flags = 1;
    record->goals = {{0, 0, -1, -1}, {1, 0, -1, -1}, {2, 0, -1, -1}};
    EXPECT_EQ(visitor_information_text(u), "This visitor has come to pray, to study and to relax.");
    record->goals.pop_back();
    EXPECT_EQ(visitor_information_text(u), "This visitor has come to pray and to study.");
    u.visit.id = 41;
    u.sex = 1;
    const std::string text = visitor_information_text(u);
    EXPECT_NE(text.find(".  He heard this was a good place to search for monsters."), std::string::npos) << text;
    u.visit.id = 43;  // no sentence of its own: neither the blanks nor the pronoun
    EXPECT_EQ(visitor_information_text(u), "This visitor has come to pray and to study.");

    view_sheetst sheet;
    refresh_visitor_lines(sheet, u);
    ASSERT_EQ(sheet.visitor_lines.size(), 2u);
    for (const std::string &line : sheet.visitor_lines) EXPECT_LE(line.size(), 28u);
    record->flags |= 4;
    refresh_visitor_lines(sheet, u);
    EXPECT_EQ(sheet.visitor_lines.size(), 2u) << "built once per opening";
    sheet.visitor_lines.clear();
    refresh_visitor_lines(sheet, u);
    ASSERT_FALSE(sheet.visitor_lines.empty());
    EXPECT_EQ(sheet.visitor_lines[0].rfind("This visitor is ready", 0), 0u);
    set_visit_record(u, nullptr);
}

} // namespace
