// The save and world lists: the headers read back, versions and markers that
// are skipped silently, damaged folders named in one warning, the world
// order, and the title's sorting and grouping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/version.h"
#include "core/compressed_file.h"
#include "core/version.h"
#include "persist/save_headers.h"
#include "screens/save_listing.h"
#include "screens/support/front_end_fixture.h"
#include "screens/viewscreen_title.h"
#include "ui/text_widgets.h"

namespace fs = std::filesystem;

namespace {

// Every save made here has world id 7, so saves count as the same world unless a test changes the
// id. Of last_ids only element 0 is set; the others keep their default of -1, which one test
// checks.
save_game_headerst sample_save(const std::string &world_name, const std::string &title, int32_t year, int32_t tick)
{
    save_game_headerst h;
    h.last_ids[0] = 12;
    h.game_type = 0;
    h.game_title = title;
    h.world_name = world_name;
    h.year = year;
    h.identity.world_id = 7;
    h.identity.world_stamp = 99;
    // Differs from world_name on purpose: a reader that mixed up the two fields would be noticed.
    h.identity.world_title = world_name + ", \"The Realm\"";
    h.identity.kind = WORLD_FILE_MANUAL_SAVE;
    h.identity.year = year;
    h.identity.year_tick = tick;
    return h;
}

// Sets single elements inside the arrays (word 2, flag 3), so that a header read out of step shows
// up as a value in the wrong place. The timeline is a parameter because worlds are ordered by it
// after the title.
region_headerst sample_world(const std::string &title, const std::string &timeline)
{
    region_headerst h;
    h.world_name = title;
    h.world_name_record.has_name = true;
    h.world_name_record.firstname = "urist";
    h.world_name_record.words[2] = 41;
    h.world_flags[3] = 5;
    h.identity.world_title = title;
    h.identity.timeline_name = timeline;
    h.identity.kind = WORLD_FILE_EXPORTED_WORLD;
    return h;
}

// A file as the save code writes it: version and compressed flag straight to
// the file, the rest through the stream.
template <class Write>
void write_file(const fs::path &path, int32_t file_version, bool compressed, Write write)
{
    fs::create_directories(path.parent_path());
    compressed_filest f;
    ASSERT_TRUE(f.open(path.string(), false));
    // These two numbers take the first 8 bytes and are never compressed, as the reader needs them
    // to know how to read the rest. The damaging helpers below count their offsets from this.
    f.write_file_int32(file_version);
    f.write_file_int32(compressed ? 1 : 0);
    // Set after the two numbers above and before write(f), so that everything the callback writes
    // goes through the stream in the chosen form.
    f.compressed = compressed;
    write(f);
    ASSERT_TRUE(f.close());
}

// The defaults give a file that loads. Tests pass another version or turn compression off to reach
// the version limits.
void write_save(const fs::path &folder, const save_game_headerst &h, int32_t file_version = CURRENT_SAVE_VERSION,
                bool compressed = true)
{
    write_file(folder / "world.sav", file_version, compressed, [&h](compressed_filest &f) { h.write_file(f); });
}

void write_world(const fs::path &folder, const region_headerst &h, int16_t marker = 0)
{
    write_file(folder / "world.dat", CURRENT_SAVE_VERSION, true, [&](compressed_filest &f) {
        // The marker stands in front of the header. A world with 0 is listed; the test that writes
        // 1 expects it to be skipped.
        f.write_int16(marker);
        h.write_file(f);
    });
}

// A compressed world.sav whose first block no longer inflates.
void write_damaged_save(const fs::path &folder)
{
    // Starts from a complete, valid save, so the overwritten bytes are the one thing wrong with
    // it.
    write_save(folder, sample_save("Broken", "Keep", 1, 0));
    const fs::path file = folder / "world.sav";
    // Opening for both reading and writing keeps the existing contents; with std::ios::out alone
    // the file would be emptied.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(8 + 4 + 6);  // the header, the block length, into the zlib data
    const char junk[8] = {'\x55', '\x12', '\x7f', '\x01', '\x33', '\x44', '\x00', '\x21'};
    f.write(junk, sizeof junk);
}

// A world.sav cut short after `keep` bytes.
void write_cut_save(const fs::path &folder, uintmax_t keep)
{
    write_save(folder, sample_save("Cut", "Keep", 1, 0));
    // Shortens a complete file, so the bytes that remain are valid and the one fault is the early
    // end.
    fs::resize_file(folder / "world.sav", keep);
}

// A world.sav whose first block claims an absurd length.
void write_absurd_block_save(const fs::path &folder)
{
    write_save(folder, sample_save("Absurd", "Keep", 1, 0));
    std::fstream f(folder / "world.sav", std::ios::in | std::ios::out | std::ios::binary);
    // Just past the version and the compressed flag, 4 bytes each, where the length of the first
    // block stands.
    f.seekp(8);
    // Read as a little-endian number this is 0x7fffffff, or 2147483647, far more than the file
    // holds.
    const char length[4] = {'\xff', '\xff', '\xff', '\x7f'};
    f.write(length, sizeof length);
}

// Gives the warning's whole text, or an empty string when there is no warning, so a test can
// compare with "" to show that nothing was reported. The pieces are joined with nothing between
// them; the line breaks the tests look for come from the texts themselves.
std::string warning_text()
{
    auto box = get_top_screen()->widget_container.get_child("Warning Modal");
    if (!box)
        return "";
    auto container = box->as_container();
    auto scroll = container ? container->get_child("Warning Text Scroll") : nullptr;
    if (!scroll || !scroll->as_container() || scroll->as_container()->children.empty())
        return "";
    std::string all;
    for (const auto &line : scroll->as_container()->children)
        if (auto text = std::dynamic_pointer_cast<widgets::text>(line))
            all += text->value;
    return all;
}

} // namespace

class SaveListing : public front_end_fixture {
protected:
    void SetUp() override
    {
        front_end_fixture::SetUp();
        open_screen();  // warnings need a screen to open on
    }
    // A save folder under the preferred root; install_save gives the one of the same name under
    // the install root, whose saves are listed as portable.
    fs::path pref_save(const std::string &folder) const { return roots_.pref() / "save" / folder; }
    fs::path install_save(const std::string &folder) const { return roots_.install() / "save" / folder; }
};

TEST_F(SaveListing, HeadersReadBackAndOlderFilesMakeUpTheirIdentity)
{
    const save_game_headerst save = sample_save("Lorbam", "Tunedwarf", 125, 168000);
    write_save(pref_save("keep1"), save);
    std::vector<std::unique_ptr<save_game_headerst>> saves;
    list_save_headers(saves);
    ASSERT_EQ(saves.size(), 1u);
    const save_game_headerst &got = *saves[0];
    EXPECT_EQ(got.last_ids[0], 12);
    EXPECT_EQ(got.last_ids[40], -1);
    EXPECT_EQ(got.game_title, "Tunedwarf");
    EXPECT_EQ(got.identity.world_title, save.identity.world_title);
    EXPECT_EQ(got.identity.year_tick, 168000);
    EXPECT_EQ(got.folder_name, "keep1");
    EXPECT_EQ(got.folder_path, pref_save("keep1"));
    EXPECT_FALSE(got.portable);

    // Before the identity existed: made up from the rest of the header.
    write_file(pref_save("old") / "world.sav", 2050, false, [&save](compressed_filest &f) {
        // Written field by field in the header's order and stopped after the year, because a file
        // of version 2050 has no identity to follow.
        for (int32_t id : save.last_ids)
            f.write_int32(id);
        f.write_int16(save.game_type);
        f.write_string(save.game_title);
        f.write_string("Ab");
        f.write_int32(125);
    });
    // The list is emptied first, so the count of 2 comes from this call alone.
    saves.clear();
    list_save_headers(saves);
    ASSERT_EQ(saves.size(), 2u);
    // Picks the old save by its folder, so that the check does not depend on the order of the
    // list.
    const save_game_headerst &old = saves[0]->folder_name == "old" ? *saves[0] : *saves[1];
    // The id is a product over the letters, each raised by 256 times its position: for "Ab" that
    // is 1 * 65 * (98 + 256) = 23010.
    EXPECT_EQ(old.identity.world_id, 1 * ('A' + 0) * ('b' + 256));
    EXPECT_EQ(old.identity.world_title, "Ab");
    EXPECT_EQ(old.identity.extra_text, "Tunedwarf, 125");
    EXPECT_EQ(old.identity.kind, WORLD_FILE_MANUAL_SAVE);
    // The header does have a year, 125, and it appears in extra_text; the identity's own year
    // stays -1 for such a file.
    EXPECT_EQ(old.identity.year, -1);
    // An empty name gives 0 and not 1, the value the product starts from.
    EXPECT_EQ(world_id_from_name(""), 0);

    // A world header with its name record.
    write_world(pref_save("region1"), sample_world("Oddom", ""));
    std::vector<std::unique_ptr<region_headerst>> worlds;
    list_world_headers(worlds);
    // The folders written earlier hold only a world.sav, so they add nothing to the list of
    // worlds.
    ASSERT_EQ(worlds.size(), 1u);
    EXPECT_EQ(worlds[0]->world_name_record.firstname, "urist");
    EXPECT_EQ(worlds[0]->world_name_record.words[2], 41);
    EXPECT_EQ(worlds[0]->world_flags[3], 5);
    EXPECT_EQ(worlds[0]->identity.kind, WORLD_FILE_EXPORTED_WORLD);
    EXPECT_EQ(warning_text(), "");
}

TEST_F(SaveListing, VersionsOutOfRangeAndMarkedWorldsAreSkippedSilently)
{
    // One above the newest version; the next two lines stand on either side of the lower limit,
    // 2046 refused and 2047 accepted.
    write_save(pref_save("newer"), sample_save("A", "x", 1, 0), CURRENT_SAVE_VERSION + 1);
    write_save(pref_save("older"), sample_save("A", "x", 1, 0), 2046);
    write_save(pref_save("oldest_loadable"), sample_save("A", "x", 1, 0), 2047, false);
    write_world(pref_save("marked"), sample_world("W", ""), 1);
    fs::create_directories(pref_save("empty_folder"));
    // A plain file among the save folders. The temporary stream closes at the end of this
    // statement, so the file is complete before the listing runs.
    std::ofstream(roots_.pref() / "save" / "stray_file") << "not a folder";

    std::vector<std::unique_ptr<save_game_headerst>> saves;
    list_save_headers(saves);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]->folder_name, "oldest_loadable");
    std::vector<std::unique_ptr<region_headerst>> worlds;
    list_world_headers(worlds);
    EXPECT_TRUE(worlds.empty());
    // None of these folders is damaged, so skipping them must not raise the corruption warning.
    EXPECT_EQ(warning_text(), "");
}

TEST_F(SaveListing, DamagedFoldersAreNamedInOneWarningAndFailOnlyThemselves)
{
    // The preferred root is met first, so its damaged folder is named first.
    write_damaged_save(pref_save("first_broken"));
    write_save(pref_save("fine"), sample_save("A", "x", 1, 0));
    // A second damaged save under the other root: both roots must be gathered into the same
    // warning, not one box each.
    write_damaged_save(install_save("second_broken"));

    std::vector<std::unique_ptr<save_game_headerst>> saves;
    list_save_headers(saves);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]->folder_name, "fine");
    EXPECT_EQ(warning_text(),
              "Some savegame headers failed to load. This is likely due to save corruption. The following "
              "failed:\nfirst_broken\nsecond_broken");
}

TEST_F(SaveListing, FilesCutShortOrWithAnAbsurdBlockAreNamedToo)
{
    // Six bytes are the version and half of the compressed flag, so the file ends before the
    // header is complete.
    write_cut_save(pref_save("a_cut_in_the_header"), 6);
    // Twenty bytes are the 8-byte header, the 4-byte block length and the first 8 bytes of a block
    // that should be longer.
    write_cut_save(pref_save("b_cut_in_the_block"), 20);
    write_absurd_block_save(pref_save("c_absurd"));
    write_save(pref_save("d_fine"), sample_save("A", "x", 1, 0));

    std::vector<std::unique_ptr<save_game_headerst>> saves;
    list_save_headers(saves);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]->folder_name, "d_fine");
    const std::string text = warning_text();
    // Looks for each name at the start of a line, without asking for a certain order.
    for (const char *name : {"a_cut_in_the_header", "b_cut_in_the_block", "c_absurd"})
        EXPECT_NE(text.find(std::string("\n") + name), std::string::npos) << name;
}


TEST_F(SaveListing, AFolderUnderBothRootsIsListedTwice)
{
    write_save(pref_save("twice"), sample_save("A", "x", 1, 0));
    write_save(install_save("twice"), sample_save("A", "x", 1, 0));
    std::vector<std::unique_ptr<save_game_headerst>> saves;
    list_save_headers(saves);
    // Entries are not merged by folder name, since the two are separate files. The portable flag
    // tells them apart, and the preferred root comes first.
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_FALSE(saves[0]->portable);
    EXPECT_TRUE(saves[1]->portable);
}

TEST_F(SaveListing, WorldsStayInTitleThenTimelineOrder)
{
    // The folder names run against the expected order (w1 is to come last, w3 first), so a list
    // left in folder order would fail.
    write_world(pref_save("w1"), sample_world("B", ""));
    write_world(pref_save("w2"), sample_world("A", "y"));
    write_world(pref_save("w3"), sample_world("A", "x"));
    std::vector<std::unique_ptr<region_headerst>> worlds;
    list_world_headers(worlds);
    ASSERT_EQ(worlds.size(), 3u);
    std::string order;
    for (const auto &w : worlds)
        order += w->identity.world_title + "-" + w->identity.timeline_name + " ";
    EXPECT_EQ(order, "A-x A-y B- ");
}

TEST_F(SaveListing, TitleOffersNoExportedWorldWhoseFolderHoldsASave)
{
    write_save(pref_save("region1"), sample_save("A", "x", 1, 0));
    write_world(pref_save("region1"), sample_world("A", ""));
    write_world(pref_save("region2"), sample_world("C", ""));
    // Built after the files are written, because the title's lists are already filled once it is
    // constructed.
    viewscreen_titlest title;
    ASSERT_EQ(title.worlds.size(), 1u);
    EXPECT_EQ(title.worlds[0]->folder_name, "region2");
}

TEST_F(SaveListing, SortingAndOneActiveEntryPerWorld)
{
    save_game_headerst a = sample_save("Alpha", "k", 1, 0), b = sample_save("Beta", "k", 1, 0);
    // Beta becomes world 8 while both copies of Alpha stay world 7, which makes three saves of two
    // worlds.
    b.identity.world_id = 8;
    write_save(pref_save("f3"), a);
    write_save(pref_save("f1"), b);
    write_save(pref_save("f2"), a);
    viewscreen_titlest title;
    // Holds the title by reference, so each call shows the order at that moment.
    auto names = [&title] {
        std::string s;
        for (const auto &save : title.saves)
            s += save->world_name + ":" + save->folder_name + " ";
        return s;
    };
    ASSERT_EQ(title.saves.size(), 3u);
    // The lists start sorted by world name, ascending, which is why asking for the same key below
    // turns the order round.
    EXPECT_EQ(title.saves[2]->world_name, "Beta");
    EXPECT_EQ(title.active_worlds.size(), 2u);
    title.sort_save_lists(TITLE_SORT_WORLD_NAME);  // the same key again: descending
    EXPECT_TRUE(title.sort_descending);
    EXPECT_EQ(title.saves[0]->world_name, "Beta");
    title.sort_save_lists(TITLE_SORT_FOLDER);  // by folder, still descending
    EXPECT_EQ(names(), "Alpha:f3 Alpha:f2 Beta:f1 ");
    ASSERT_EQ(title.active_worlds.size(), 2u);
    // The active list follows the sorted one and takes the first save of each world: f3 stands for
    // world 7, f2 is passed over as the same world, and f1 stands for world 8.
    EXPECT_EQ(title.active_worlds[0]->folder_name, "f3");
    EXPECT_EQ(title.active_worlds[1]->folder_name, "f1");
}
