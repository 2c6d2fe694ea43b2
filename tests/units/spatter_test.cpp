// Spatter records: their words and their save form.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/compressed_file.h"
#include "defs/material.h"
#include "units/spatter.h"
#include "world/support/local_map.h"

namespace {

// Gives a local map one builtin material with names for three of its states, then checks the words
// a spatter makes from material, state and amount, and what survives a save and a load. The words
// helper fills a fresh record and returns its description, so each case stands alone.
class spatter : public local_map_test {
protected:
    spatter()
    {
        materialst *m = add_builtin(12, 10000, 10180);
        m->state_name[0] = "ice";
        m->state_name[1] = "blood";
        m->state_name[3] = "dust";
    }
    static std::string words(int16_t type, int32_t index, int16_t state, int32_t amount)
    {
        spatterst s;
        s.mat_type = type;
        s.mat_index = index;
        s.mat_state = state;
        s.amount = amount;
        std::string out;
        s.get_description(out);
        return out;
    }
};

}  // namespace

TEST_F(spatter, AmountWords)
{
    // The wording changes at 25 and at 50, and the rows test both sides: 24 is a spatter, 25 to 49
    // a smear, 50 a covering. State 3 has its own set of words for the same steps.
    struct {
        int16_t state;
        int32_t amount;
        const char *text;
    } cases[] = {
        {1, 24, "blood spatter"},  {1, 25, "blood smear"},   {1, 49, "blood smear"},
        {1, 50, "blood covering"}, {3, 24, "dust specks"},   {3, 30, "dust dusting"},
        {3, 50, "dust coating"},
    };
    for (const auto &c : cases) EXPECT_EQ(words(12, -1, c.state, c.amount), c.text) << c.amount;
    EXPECT_EQ(words(700, 0, 1, 10), "unknown material spatter");
}

TEST_F(spatter, FigureBloodNamesTheFigure)
{
    // For material type 219 the index is a figure's id: 33 exists and is named, 34 does not and
    // leaves the name out.
    history_figurest *f = add_figure(33, "urist");
    std::string name;
    f->name.get_translated_name(name, false, false);
    ASSERT_FALSE(name.empty());
    // The figure's material does not decode without its creature.
    EXPECT_EQ(words(219, 33, 1, 60), "coating of " + name + "'s unknown material");
    EXPECT_EQ(words(219, 34, 3, 60), "coating of unknown material");
}

TEST_F(spatter, MissingMaterialLoadsAsWaterWithOneLogLine)
{
    spatterst written;
    written.mat_type = -1;
    written.mat_index = 77;
    written.amount = 30;
    written.temperature_fraction = 5;
    {
        compressed_filest f;
        ASSERT_TRUE(f.open("spatter.dat", false));
        written.write_file(f);
        // The second record differs from the first in its type alone. It must keep index 77, which
        // shows that the correction touches just the record without a material and that reading
        // goes on at the right place.
        written.mat_type = 12;
        written.write_file(f);
        ASSERT_TRUE(f.close());
    }
    compressed_filest in;
    ASSERT_TRUE(in.open("spatter.dat", true));
    spatterst a, b;
    ASSERT_TRUE(a.read_file(in));
    ASSERT_TRUE(b.read_file(in));
    // Type and index are replaced together, since 77 would mean nothing for the new material;
    // amount and temperature are kept.
    EXPECT_EQ(a.mat_type, 6);
    EXPECT_EQ(a.mat_index, -1);
    EXPECT_EQ(a.amount, 30);
    EXPECT_EQ(a.temperature_fraction, 5);
    EXPECT_EQ(b.mat_type, 12);
    EXPECT_EQ(b.mat_index, 77);
    std::ifstream log("errorlog.txt");
    std::string line;
    int lines = 0;
    while (std::getline(log, line)) lines += line.find("corrected null contaminant") != std::string::npos;
    EXPECT_EQ(lines, 1);
}
