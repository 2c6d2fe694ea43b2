// The two link lists on disk: targets found again through the world's lists,
// old building links turned into general references, and every entry whose
// target is gone logged and dropped.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/errorlog_lines.h"
#include "core/support/scratch_folder.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "persist/records/reference_lists.h"
#include "persist/specific_ref.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Each test writes a list to a scratch file, through write_specific_refs or as raw values, and
// reads it back with read_specific_refs, which turns stored ids into pointers by searching the
// world's lists. The fixture puts one unit, one item and one job there, so an id either leads back
// to a known address or names nothing. A sentinel written after the list shows that the reader
// stopped exactly at its end, even when entries were dropped.
constexpr int32_t VERSION = 3547;

struct linked_item : itemst {
    int16_t get_type() const override { return 0; }
    void get_display_name(std::string &out, uint8_t) const override { out += "rock"; }
};

// The lines logged while `run` ran.
std::vector<std::string> logged_by(const std::function<void()> &run)
{
    const size_t before = errorlog_lines().size();
    run();
    std::vector<std::string> lines = errorlog_lines();
    // Cuts off what was logged before the call: 5 lines before and 9 after give the last 4. The
    // min keeps the erase inside the vector if the log got shorter meanwhile, and the result is
    // then empty.
    lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(std::min(before, lines.size())));
    return lines;
}

specific_refst *ref(int32_t kind, void *object = nullptr) { return new specific_refst{kind, object, nullptr}; }

struct reference_lists : ::testing::Test {
    scratch_folder dir;
    // Must stay below dir: members are initialised in declaration order, and the path is built
    // from the folder.
    std::string path = dir.file("refs.dat");
    unitst unit;
    linked_item item;
    jobst *job = nullptr;
    std::vector<specific_refst *> specific;
    std::vector<general_refst *> general;

    reference_lists()
    {
        // The three ids differ, so a search in the wrong list cannot find a match by accident.
        unit.id = 40;
        world.units_all.push_back(&unit);
        item.id = 41;
        world.items.all_items.push_back(&item);
        job = new_job(true);
        job->id = 42;
    }
    ~reference_lists() override
    {
        // The world holds bare pointers to the unit and item inside this fixture, so they have to
        // leave its lists before the members are destroyed.
        world.units_all.clear();
        world.items.all_items.clear();
        world.job_handler.clear();
        clear_specific_refs(specific);
        for (general_refst *g : general) delete g;
    }

    void write(const std::function<void(compressed_filest &)> &body)
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(path, false));
        body(f);
        ASSERT_TRUE(f.close());
    }
    bool read_back(std::vector<general_refst *> *into_general)
    {
        compressed_filest f;
        EXPECT_TRUE(f.open(path, true));
        bool ok = read_specific_refs(f, specific, VERSION, into_general);
        // Starts at zero so that a failed read cannot pass for the marker.
        int32_t sentinel = 0;
        EXPECT_TRUE(f.read_int32(sentinel));
        EXPECT_EQ(sentinel, 0x5EED);
        return ok && !f.failed();
    }
};

TEST_F(reference_lists, TargetsComeBackAndAnEmptyListIsItsCount)
{
    write([&](compressed_filest &f) {
        std::vector<specific_refst *> none;
        write_specific_refs(f, none);
        f.write_int32(0x5EED);
    });
    ASSERT_TRUE(read_back(&general));
    EXPECT_TRUE(specific.empty());

    std::vector<specific_refst *> saved{ref(SPECIFIC_REF_UNIT, &unit), ref(SPECIFIC_REF_JOB, job),
                                        ref(SPECIFIC_REF_ITEM, &item), ref(SPECIFIC_REF_NULL_REF)};
    write([&](compressed_filest &f) {
        write_specific_refs(f, saved);
        f.write_int32(0x5EED);
    });
    // The targets must outlive the saved references, because the checks below compare the loaded
    // pointers with the same unit, job and item.
    clear_specific_refs(saved);
    ASSERT_TRUE(read_back(&general));
    ASSERT_EQ(specific.size(), 4u);
    EXPECT_EQ(specific[0]->object, &unit);
    EXPECT_EQ(specific[1]->object, job);
    EXPECT_EQ(specific[2]->object, &item);
    // Kind 12 names nothing and is kept so.
    EXPECT_EQ(specific[3]->kind, SPECIFIC_REF_NULL_REF);
    EXPECT_EQ(specific[3]->object, nullptr);
    EXPECT_TRUE(general.empty());
}

TEST_F(reference_lists, GoneTargetsAreLoggedAndDroppedKeepingTheOrderOfTheRest)
{
    write([&](compressed_filest &f) {
        // The count includes entries that will be dropped, so the reader has to consume all eight
        // to reach the sentinel. A kind with a target is followed by a byte of 1 and an id; the
        // wrestle kind, 13 and the null reference are the kind alone.
        f.write_int32(8);
        f.write_int32(SPECIFIC_REF_ITEM), f.write_byte(1), f.write_int32(41);
        f.write_int32(SPECIFIC_REF_UNIT), f.write_byte(1), f.write_int32(999);  // not saved
        f.write_int32(SPECIFIC_REF_UNIT_ITEM_WRESTLE);                          // dropped silently
        f.write_int32(SPECIFIC_REF_ACTIVITY), f.write_byte(1), f.write_int32(-1);
        f.write_int32(SPECIFIC_REF_EFFECT), f.write_byte(1), f.write_int32(0);  // the list is empty
        f.write_int32(SPECIFIC_REF_UNIT), f.write_byte(1), f.write_int32(40);
        f.write_int32(13);  // a figure: never resolved
        f.write_int32(SPECIFIC_REF_NULL_REF);
        f.write_int32(0x5EED);
    });
    const std::vector<std::string> lines = logged_by([&] { ASSERT_TRUE(read_back(&general)); });
    // Logged from the last entry to the first.
    EXPECT_EQ(lines, (std::vector<std::string>{"Nuked Hist Fig Reference", "Nuked Effect Reference",
                                               "Nuked Activity Reference",
                                               "Nuked Unit Reference (Worker/Inventory)"}));
    // Four of the eight entries are logged and one goes silently, which leaves the first, sixth
    // and eighth in that order.
    ASSERT_EQ(specific.size(), 3u);
    EXPECT_EQ(specific[0]->object, &item);
    EXPECT_EQ(specific[1]->object, &unit);
    EXPECT_EQ(specific[2]->kind, SPECIFIC_REF_NULL_REF);
}

TEST_F(reference_lists, AnOldBuildingLinkBecomesAGeneralReference)
{
    write([&](compressed_filest &f) {
        f.write_int32(3);
        // The fixture registers no building 77, yet nothing is logged: the id moves into the
        // general reference as it stands.
        f.write_int32(SPECIFIC_REF_BUILDING_HOLDER), f.write_byte(1), f.write_int32(77);
        // A byte of 0 means that no id follows, and such an entry adds nothing to either list.
        f.write_int32(SPECIFIC_REF_BUILDING_HOLDER), f.write_byte(0);
        f.write_int32(SPECIFIC_REF_ITEM), f.write_byte(1), f.write_int32(41);
        f.write_int32(0x5EED);
    });
    // An entry already in the list shows that the converted link is appended behind it, at index
    // 1.
    general.push_back(make_general_ref(GENERAL_REF_ITEM));
    ASSERT_TRUE(logged_by([&] { ASSERT_TRUE(read_back(&general)); }).empty());
    ASSERT_EQ(specific.size(), 1u);
    EXPECT_EQ(specific[0]->object, &item);
    ASSERT_EQ(general.size(), 2u);
    EXPECT_EQ(general[1]->get_type(), GENERAL_REF_BUILDING_HOLDER);
    EXPECT_EQ(general[1]->get_id(), 77);

    // Without an owner's general list the link is simply dropped.
    ASSERT_TRUE(read_back(nullptr));
    EXPECT_EQ(specific.size(), 1u);
    EXPECT_EQ(general.size(), 2u);
}

}  // namespace
