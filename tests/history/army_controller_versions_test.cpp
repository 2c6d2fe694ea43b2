// Old saves: army controllers written by every older version that changed the
// record, read one version below each change and at it, must land every field
// where it belongs; counts the format cannot hold fail the read, for the
// controllers and for the army tracks.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/compressed_file.h"
#include "core/version.h"
#include "core/support/scratch_folder.h"
#include "history/army_controller.h"
#include "history/army_tracking.h"

namespace {

// The counts a hand-written record holds; a count the format does not allow is
// written alone, without the items it announces.
struct record_counts {
    // The braced counts in the tests below follow this order, so {2, 1, 65, 1} means 65 rows of
    // four cells in one block.
    int32_t entries = 2;
    int32_t blocks = 1;
    int32_t rows4 = 2;
    int32_t rows3 = 1;
};

// Both ends pass: with a most of 64, counts 0 and 64 are allowed, -1 and 65 are not.
bool count_allowed(int32_t count, int32_t most) { return count >= 0 && count <= most; }

// Writes a controller of one kind the way a file of `version` holds it, every
// stored value distinct, and fills `want` with what reading it back must give:
// the values written, and the start values where that version lacks a field.
class old_controller_writer {
public:
    // Keeps references only, so the file and want have to outlive the writer.
    old_controller_writer(compressed_filest &file, army_controllerst &want, int32_t version)
        : f_(file), want_(want), version_(version)
    {
    }

    void write(int32_t kind, bool with_extension, const record_counts &counts = {})
    {
        // The order of the calls is the order in the file. Each one also stores the number it
        // writes in want, so here id becomes 100, flags 101 and entity_id 102.
        value(want_.id);
        value(want_.flags);
        value(want_.entity_id);
        // Setting the kind makes the payload with its start values, which payload() then fills;
        // without it there would be no values to write into.
        army_controller_set_kind(want_, kind);
        f_.write_int32(kind);
        for (int32_t *v : {&want_.pair_values[0], &want_.pair_values[1], &want_.pos_x, &want_.pos_y,
                           &want_.unreset_values[0], &want_.unreset_values[1]})
            value(*v);
        list(want_.id_list1, 2);
        payload(kind, counts.entries);
        // Only six of the ten values stand before the id lists; the other four close the record,
        // after the extension.
        for (int i = 0; i < 6; ++i) value(want_.values[i]);
        id_lists();
        f_.write_byte(with_extension ? 1 : 0);
        if (with_extension) extension(counts);
        for (int i = 6; i < 10; ++i) value(want_.values[i]);
    }

private:
    void value(int32_t &field)
    {
        field = next_++;
        f_.write_int32(field);
    }

    void list(std::vector<int32_t> &field, size_t length)
    {
        field.clear();
        for (size_t i = 0; i < length; ++i) field.push_back(next_++);
        f_.write_int_vector(field);
    }

    // A count of -1 is written, but the loop then makes nothing. Army ids rise on their own
    // because next_ does: in a kind 14 record the two entries get 114 and 120. The reader refuses
    // entries whose ids do not ascend.
    void entries(std::vector<army_entryst *> &field, int32_t count)
    {
        f_.write_int32(count);
        for (int32_t i = 0; i < count; ++i) {
            auto *e = new army_entryst();
            for (int32_t *v : {&e->army_id, &e->x1, &e->y1, &e->x2, &e->y2, &e->size}) value(*v);
            field.push_back(e);
        }
    }

    // The kinds whose payload changed, field by field in file order.
    void payload(int32_t kind, int32_t entry_count)
    {
        army_controller_payloadst &p = *want_.payload;
        std::vector<int32_t> &v = p.values;
        // A field its version lacks is not touched here, so want keeps the start value from
        // army_controller_set_kind, and the read controller has to show the same.
        switch (kind) {
        case 2:
            for (int i = 0; i < 4; ++i) value(v[i]);
            entries(p.entries, entry_count);
            list(p.lists[0], 2);
            list(p.lists[1], 1);
            for (int i = 4; i < 7; ++i) value(v[i]);
            if (version_ >= 1610) list(p.lists[2], 2);
            break;
        case 12:
            for (int i = 0; i < 3; ++i) value(v[i]);
            entries(p.entries, entry_count);
            value(v[3]);
            value(v[4]);
            if (version_ > 1530) {
                value(v[5]);
                value(v[6]);
            }
            break;
        case 14:
            for (int i = 0; i < 3; ++i) value(v[i]);
            entries(p.entries, entry_count);
            if (version_ > 1621) value(v[3]);
            break;
        case 16:
            value(v[0]);
            break;
        case 17:
            value(v[0]);
            // The newer values sit in the middle: up to 1698 the word after v[0] belongs to v[3],
            // so a reader that missed the version would put it into v[1].
            if (version_ > 1698) {
                value(v[1]);
                value(v[2]);
            }
            value(v[3]);
            break;
        default:
            // FAIL returns from payload() alone; the rest of the record is still written, but the
            // test is marked as failed.
            FAIL() << "no old layout written for kind " << kind;
        }
    }

    // Lists the reader makes up for versions that lack them take the length of
    // the sixth list.
    void id_lists()
    {
        list(want_.id_list2, 1);
        // Before 2057 one list stood where the third to fifth now stand. It is written for the
        // reader to step over, and want keeps those lists empty.
        if (version_ < 2057) {
            std::vector<int32_t> dropped;
            list(dropped, 2);
            return;
        }
        list(want_.id_list3, 1);
        if (version_ > 3508) list(want_.id_list6, 3);
        // Taken after the sixth list is filled: 3 from version 3509 on, 0 before that.
        const size_t n = want_.id_list6.size();
        // Version 3519 stores the seventh and eighth lists but not the ninth, which then has to
        // read as -1, -1, -1.
        if (version_ >= 3513) {
            list(want_.id_list7, 1);
            list(want_.id_list8, 2);
            if (version_ >= 3520)
                list(want_.id_list9, 1);
            else
                want_.id_list9.assign(n, -1);
        } else if (version_ > 3508) {
            want_.id_list7.assign(n, 4);
            want_.id_list8.assign(n, -1);
            want_.id_list9.assign(n, -1);
        }
        list(want_.id_list4, 1);
        list(want_.id_list5, 2);
    }

    void extension(const record_counts &counts)
    {
        want_.extension = extension_new();
        army_controller_extensionst &x = *want_.extension;
        f_.write_int32(counts.blocks);
        for (int32_t b = 0; b < counts.blocks; ++b) {
            auto *block = new army_controller_table_blockst();
            x.blocks.push_back(block);
            f_.write_int32(counts.rows4);
            // want keeps even a refused count, while its rows stay unfilled. fields_of walks that
            // many rows, so such a want must not be passed to it.
            block->count4 = counts.rows4;
            for (int32_t r = 0; count_allowed(counts.rows4, ARMY_CONTROLLER_TABLE_ROWS) && r < counts.rows4; ++r)
                for (int32_t &cell : block->rows4[r]) value(cell);
            f_.write_int32(counts.rows3);
            block->count3 = counts.rows3;
            for (int32_t r = 0; count_allowed(counts.rows3, ARMY_CONTROLLER_TABLE_ROWS) && r < counts.rows3; ++r)
                for (int32_t &cell : block->rows3[r]) value(cell);
        }
        for (int32_t &v : x.values4) value(v);
        x.name = "camp " + std::to_string(next_++);
        f_.write_string(x.name);
        value(x.value);
        // Three versions in a row each add a part: 1588 writes values2 alone, 1589 adds the list
        // and 1590 the last two values.
        if (version_ > 1587)
            for (int32_t &v : x.values2) value(v);
        if (version_ > 1588) list(x.list, 2);
        if (version_ >= 1590)
            for (int32_t &v : x.last2) value(v);
    }

    compressed_filest &f_;
    army_controllerst &want_;
    int32_t version_;
    // Starting at 100 keeps written values apart from -1, 0 and 4, the numbers the reader fills in
    // itself, so a skipped field cannot pass for one that was read.
    int32_t next_ = 100;
};

using named_fields = std::vector<std::pair<std::string, std::vector<int32_t>>>;

// Every field of a controller by name, so that a value read into the wrong
// place shows which field it landed in.
named_fields fields_of(const army_controllerst &c)
{
    named_fields out = {
        {"id, flags, entity, kind", {c.id, c.flags, c.entity_id, c.kind}},
        {"pair, position, unreset",
         {c.pair_values[0], c.pair_values[1], c.pos_x, c.pos_y, c.unreset_values[0], c.unreset_values[1]}},
        {"ten values", std::vector<int32_t>(std::begin(c.values), std::end(c.values))},
        {"list 1", c.id_list1}, {"list 2", c.id_list2}, {"list 3", c.id_list3},
        {"list 4", c.id_list4}, {"list 5", c.id_list5}, {"list 6", c.id_list6},
        {"list 7", c.id_list7}, {"list 8", c.id_list8}, {"list 9", c.id_list9},
    };
    // Payload and extension are added only when present, so a controller that lacks one gives a
    // shorter list.
    if (c.payload) {
        out.push_back({"payload values", c.payload->values});
        for (size_t i = 0; i < c.payload->lists.size(); ++i)
            out.push_back({"payload list " + std::to_string(i), c.payload->lists[i]});
        std::vector<int32_t> entries;
        for (const army_entryst *e : c.payload->entries)
            entries.insert(entries.end(), {e->army_id, e->x1, e->y1, e->x2, e->y2, e->size});
        out.push_back({"entries", entries});
    }
    if (c.extension) {
        const army_controller_extensionst &x = *c.extension;
        std::vector<int32_t> tables;
        for (const army_controller_table_blockst *b : x.blocks) {
            tables.push_back(b->count4);
            for (int32_t r = 0; r < b->count4; ++r) tables.insert(tables.end(), b->rows4[r], b->rows4[r] + 4);
            tables.push_back(b->count3);
            for (int32_t r = 0; r < b->count3; ++r) tables.insert(tables.end(), b->rows3[r], b->rows3[r] + 3);
        }
        out.push_back({"extension tables", tables});
        out.push_back({"extension name", std::vector<int32_t>(x.name.begin(), x.name.end())});
        out.push_back({"extension values",
                       {x.values4[0], x.values4[1], x.values4[2], x.values4[3], x.value, x.values2[0],
                        x.values2[1], x.last2[0], x.last2[1]}});
        out.push_back({"extension list", x.list});
    }
    return out;
}

void expect_same_fields(const army_controllerst &got, const army_controllerst &want)
{
    const named_fields g = fields_of(got), w = fields_of(want);
    ASSERT_EQ(g.size(), w.size()) << "payload or extension missing";
    for (size_t i = 0; i < w.size(); ++i) EXPECT_EQ(g[i].second, w[i].second) << w[i].first;
}

// gtest builds a new fixture for each test, so every test has a folder of its own. Within a test
// each call overwrites controller.dat, and the last one stays there.
class ArmyControllerVersions : public ::testing::Test {
protected:
    // Writes the record, reads it back at the same version into a fresh
    // controller and reports whether the read succeeded and took the whole file.
    bool write_and_read(army_controllerst &want, army_controllerst &got, int32_t version, int32_t kind,
                        bool with_extension, const record_counts &counts = {})
    {
        {
            // The inner block closes the written file before the same name is opened for reading;
            // the second argument of open picks reading when true.
            compressed_filest f;
            EXPECT_TRUE(f.open(dir.file("controller.dat"), false));
            old_controller_writer(f, want, version).write(kind, with_extension, counts);
            EXPECT_TRUE(f.close());
        }
        compressed_filest f;
        EXPECT_TRUE(f.open(dir.file("controller.dat"), true));
        bool ok = army_controller_read(got, f, version);
        uint8_t extra;
        // A reader that stops too early still reports success, so one further byte must not be
        // there. After a refused read the place in the file is not checked.
        if (ok) {
            EXPECT_FALSE(f.read_byte(extra)) << "bytes left after the record";
        }
        return ok;
    }

    scratch_folder dir;
};

TEST_F(ArmyControllerVersions, EveryFieldLandsOnBothSidesOfEachFormatChange)
{
    struct change {
        const char *what;
        int32_t kind;
        bool extension;
        int32_t first_version;  // the first version whose files hold the change
    };
    // Changes outside the payload use kind 16, whose payload is the same single value at each
    // version written here, so a difference can only come from the part under test.
    const change changes[] = {
        {"kind 12 last two values", 12, false, 1531},
        {"extension values after the first four", 16, true, 1588},
        {"extension list", 16, true, 1589},
        {"extension last two values", 16, true, 1590},
        {"kind 2 last list", 2, false, 1610},
        {"kind 14 last value", 14, false, 1622},
        {"kind 17 second and third values", 17, false, 1699},
        {"third, fourth and fifth lists", 16, false, 2057},
        {"sixth list", 16, false, 3509},
        {"seventh and eighth lists", 16, false, 3513},
        {"ninth list", 16, false, 3520},
    };
    for (const change &c : changes) {
        // For 1531 this runs 1530, where the last two kind 12 values keep their start values, and
        // 1531, where they are read from the file.
        for (int32_t version : {c.first_version - 1, c.first_version}) {
            SCOPED_TRACE(testing::Message() << c.what << ", version " << version);
            // Fresh controllers each round: want collects entries and blocks by push_back, and
            // leftovers would add to them.
            army_controllerst want, got;
            ASSERT_TRUE(write_and_read(want, got, version, c.kind, c.extension));
            expect_same_fields(got, want);
        }
    }
}

// The writer keeps the current layout: its bytes are those of the hand-written
// record at the current version, so a save reads back field for field.
TEST_F(ArmyControllerVersions, WriterProducesTheCurrentLayout)
{
    for (int32_t kind : {2, 12, 14, 16, 17}) {
        SCOPED_TRACE(kind);
        army_controllerst want, got;
        // This fills want and also leaves the hand-written file in controller.dat for the
        // comparison below.
        ASSERT_TRUE(write_and_read(want, got, CURRENT_SAVE_VERSION, kind, true));
        {
            compressed_filest f;
            ASSERT_TRUE(f.open(dir.file("written.dat"), false));
            ASSERT_TRUE(army_controller_write(want, f));
            ASSERT_TRUE(f.close());
        }
        // Comparing the bytes also catches a field that writer and reader would swap in the same
        // way, which reading back cannot show.
        EXPECT_EQ(read_whole_file(dir.file("written.dat")), read_whole_file(dir.file("controller.dat")));
    }
}

// The largest and smallest counts the format holds read whole; one past them,
// and any negative count, is a damaged file.
TEST_F(ArmyControllerVersions, CountsOutsideTheFormatFailTheRead)
{
    struct count_case {
        const char *what;
        int32_t kind;
        record_counts counts;
        bool reads;
    };
    // Army entry counts need a kind with entries, 14 or 2; the table counts sit in the extension,
    // so the plain kind 16 carries them.
    const count_case cases[] = {
        {"no army entries", 14, {0, 1, 2, 1}, true},
        {"army entry count -1", 14, {-1, 1, 2, 1}, false},
        {"army entry count -1, kind 2", 2, {-1, 1, 2, 1}, false},
        {"no table blocks", 16, {2, 0, 2, 1}, true},
        {"table block count -1", 16, {2, -1, 2, 1}, false},
        {"64 rows in both tables", 16, {2, 1, 64, 64}, true},
        {"no rows", 16, {2, 1, 0, 0}, true},
        {"65 rows of four", 16, {2, 1, 65, 1}, false},
        {"65 rows of three", 16, {2, 1, 2, 65}, false},
        {"-1 rows of four", 16, {2, 1, -1, 1}, false},
        {"-1 rows of three", 16, {2, 1, 2, -1}, false},
    };
    for (const count_case &c : cases) {
        SCOPED_TRACE(c.what);
        army_controllerst want, got;
        ASSERT_EQ(write_and_read(want, got, CURRENT_SAVE_VERSION, c.kind, true, c.counts), c.reads);
        if (c.reads) expect_same_fields(got, want);
    }
}

TEST(ArmyTrackingRead, StepCountsOutsideZeroToTwoHundredFailTheRead)
{
    scratch_folder dir;
    for (int32_t steps : {0, 1, 200, -1, 201}) {
        SCOPED_TRACE(steps);
        const bool allowed = count_allowed(steps, ARMY_TRACKING_MAX_STEPS);
        {
            compressed_filest f;
            ASSERT_TRUE(f.open(dir.file("track.dat"), false));
            // The id 7, four lists of one item each, the start year and tick, then the step count.
            for (int32_t w : {7, 1, 11, 1, 12, 1, 13, 1, 14, 1990, 40, steps}) f.write_int32(w);
            for (int32_t i = 0; allowed && i < steps; ++i) {
                // Bit 0 is set in each step and bits 1 to 4 come from the index: step 199 gives 1
                // | 6 = 7. A step takes nine bytes, and the negative y shows that the sign
                // survives.
                f.write_byte(uint8_t(1 | (i & 0x1e)));
                f.write_int16(int16_t(i));
                f.write_int16(int16_t(-i));
                f.write_int32(i * 144);
            }
            for (int32_t w : {0, 5, 21, 22, 23, 24}) f.write_int32(w);
            ASSERT_TRUE(f.close());
        }
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("track.dat"), true));
        army_tracking_infost r;
        ASSERT_EQ(army_tracking_read(r, f), allowed);
        EXPECT_EQ(f.failed(), !allowed);
        if (!allowed) {
            EXPECT_EQ(r.step_count, 0) << "no steps kept from a refused count";
            continue;
        }
        EXPECT_EQ(r.id, 7);
        EXPECT_EQ(r.member_first_ids, std::vector<int32_t>{14});
        EXPECT_EQ(r.start_year, 1990);
        EXPECT_EQ(r.start_tick, 40);
        EXPECT_EQ(r.step_count, steps);
        // A step read with the wrong width would shift all that follow, so the last one stands for
        // the rest.
        if (steps > 0) {
            const int32_t last = steps - 1;
            EXPECT_EQ(r.step_flags[last], uint8_t(1 | (last & 0x1e)));
            EXPECT_EQ(r.step_x[last], last);
            EXPECT_EQ(r.step_y[last], -last);
            EXPECT_EQ(r.step_time[last], last * 144);
        }
        EXPECT_EQ((std::vector<int32_t>{r.spare, r.controller_id, r.min_x, r.max_x, r.min_y, r.max_y}),
                  (std::vector<int32_t>{0, 5, 21, 22, 23, 24}));
        uint8_t extra;
        EXPECT_FALSE(f.read_byte(extra));
    }
}

}  // namespace
