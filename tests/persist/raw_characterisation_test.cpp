// The raw characterisation record's version gates, the conversion of old
// generated creatures and the duplicate token check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/services_fixtures.h"
#include "persist/records/raw_characterisation.h"

namespace {

using lines = std::vector<std::string>;

// Index positions matter here: the hunter tag sits at index 3, where one test erases it, and the
// description comes last, after the graphics line and the old layering line.
lines werebeast(const std::string &description)
{
    return {"creature_layer", "[CREATURE:NIGHT_CREATURE_1]", "[GENERATED]", "[NIGHT_CREATURE_HUNTER]",
            "[PROCEDURAL_CREATURE_GRAPHICS:DEFAULT]", "[PCG_LAYERING:OLD]", description};
}

// Written in the current layout, then read as a file of the given version:
// the rows that version lacks are left out of what is written.
raw_characterisationst read_as(const raw_characterisationst &record, int32_t version, const scratch_folder &dir)
{
    {
        // The inner block ends the writer's life before the same path is opened for reading.
        compressed_filest f;
        // EXPECT is used in this helper because the ASSERT macros need a function that returns
        // void, and this one returns the record.
        EXPECT_TRUE(f.open(dir.file("raw.dat"), false));
        // Compression is switched off after opening, and the reader below does the same; the two
        // settings have to agree for the bytes to line up.
        f.compressed = false;
        // Each kind is written as an entry count, and each entry as a line count followed by its
        // strings. No count is written for the kinds themselves, so their number and order are
        // part of the layout.
        for (const auto &kind : record.generated_texts) {
            f.write_int32(int32_t(kind.size()));
            for (const lines &entry : kind) {
                f.write_int32(int32_t(entry.size()));
                for (const std::string &line : entry) f.write_string(line);
            }
        }
        for (int32_t k = 0; k < RAW_TOKEN_KIND_COUNT; ++k) {
            // The whole list is skipped, count included. Writing a zero count instead would put
            // four bytes in the file that the older layout lacks and shift all that follows.
            // Version 2050 skips both kinds, 2070 skips sound alone, and 2071 skips neither.
            if ((k == RAW_TOKEN_MUSIC && version < 2070) || (k == RAW_TOKEN_SOUND && version < 2071)) continue;
            f.write_int32(int32_t(record.tokens[k].size()));
            for (const std::string &t : record.tokens[k]) f.write_string(t);
        }
        // A bare zero goes in this place, so generation runs set on the record would not reach the
        // file.
        f.write_int32(0);
        f.write_int32(int32_t(record.content_ids.size()));
        for (const std::string &s : record.content_ids) f.write_string(s);
        f.write_int_vector(record.content_versions);
        if (version >= 2078) f.write_int_vector(record.content_earliest_compatible);
        f.write_int32(int32_t(record.content_paths.size()));
        for (const auto &p : record.content_paths) f.write_string(p.string());
        // With the next gate this makes three cases: 2047 has neither names nor displayed
        // versions, 2050 has names alone, and 2052 has both.
        if (version >= 2048) {
            f.write_int32(int32_t(record.content_names.size()));
            for (const std::string &s : record.content_names) f.write_string(s);
        }
        if (version >= 2052) {
            f.write_int32(int32_t(record.content_displayed_versions.size()));
            for (const std::string &s : record.content_displayed_versions) f.write_string(s);
        }
        // The marker follows the last field directly. If the reader takes one field too many or
        // too few, the value read back after it differs from this one.
        f.write_int32(0x5EED);
        EXPECT_TRUE(f.close());
    }
    compressed_filest f;
    EXPECT_TRUE(f.open(dir.file("raw.dat"), true));
    f.compressed = false;
    raw_characterisationst back;
    // The version is handed over as an argument, since the file written above does not carry it.
    // It must be the same number that chose the rows.
    EXPECT_TRUE(back.read_file(f, version));
    int32_t sentinel = 0;
    EXPECT_TRUE(f.read_int32(sentinel));
    EXPECT_EQ(sentinel, 0x5EED);
    return back;
}

} // namespace

// Pairs a creature line with the key expected from it. Two-word animals are joined with an
// underscore, and the key is empty when no animal is named or when the line is not a description.
TEST(RawCharacterisation, AnimalWordsGiveTheirLayeringKey)
{
    struct row {
        const char *line;
        const char *key;
    };
    for (row r : {row{"[DESCRIPTION:A huge shape of a bear.]", "WEREBEAST_BEAR"},
                  row{"[DESCRIPTION:a monitor lizard]", "WEREBEAST_MONITOR_LIZARD"},
                  row{"[DESCRIPTION:a gila monster]", "WEREBEAST_GILA_MONSTER"},
                  row{"[DESCRIPTION:no animal here]", ""},
                  row{"[NAME:bear]", ""},
                  row{"[DESCRIPT:x]", ""}}) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(werebeast_layering_key(r.line), r.key);
    }
}

TEST(RawCharacterisation, AConvertedCreatureHasOneLayeringLineAfterOneGraphicsLine)
{
    lines creature = werebeast("[DESCRIPTION:A shape of a bear.]");
    convert_generated_creature(creature);
    EXPECT_EQ(std::count(creature.begin(), creature.end(), "[PROCEDURAL_CREATURE_GRAPHICS:DEFAULT]"), 1);
    // Guards the next check: with fewer than two lines, size() - 2 would wrap round to a huge
    // index.
    ASSERT_GE(creature.size(), 2u);
    EXPECT_EQ(creature[creature.size() - 2], "[PROCEDURAL_CREATURE_GRAPHICS:DEFAULT]");
    EXPECT_EQ(creature.back(), "[PCG_LAYERING:WEREBEAST_BEAR]");
    // Counting by the start of the tag also catches the old layering line, whatever value it
    // holds, so a total of one shows that it was removed and not merely followed by the new line.
    EXPECT_EQ(std::count_if(creature.begin(), creature.end(),
                            [](const std::string &l) { return l.rfind("[PCG_LAYERI", 0) == 0; }),
              1);

    lines not_hunter = werebeast("[DESCRIPTION:A bear.]");
    // Takes out the hunter tag at index 3. The description still names a bear, so the missing tag
    // alone must keep the creature unchanged.
    not_hunter.erase(not_hunter.begin() + 3);
    const lines before = not_hunter;
    convert_generated_creature(not_hunter);
    EXPECT_EQ(not_hunter, before);
}

TEST(RawCharacterisation, VersionGatesFillTheStatedDefaults)
{
    scratch_folder dir;
    raw_characterisationst record;
    // The creature carries the old layering line, which lets the checks below tell a converted
    // creature from an untouched one.
    record.generated_texts[RAW_GENERATED_CREATURE] = {werebeast("[DESCRIPTION:A bear.]")};
    record.tokens[RAW_TOKEN_MUSIC] = {"SONG"};
    record.tokens[RAW_TOKEN_SOUND] = {"NOISE"};
    record.content_ids = {"a", "b", "c"};
    record.content_versions = {1, 2, 3};
    // Zeros differ from the versions 1, 2, 3 above, so a value filled in from the versions cannot
    // be mistaken for one read from the file.
    record.content_earliest_compatible = {0, 0, 0};
    record.content_paths = {"x", "y", "z"};
    record.content_names = {"A", "B", "C"};
    record.content_displayed_versions = {"1", "2", "3"};

    // Version 2050 lies above the gate for names but below those for displayed versions, music,
    // sound and earliest compatible versions, so one read shows four defaults.
    raw_characterisationst old = read_as(record, 2050, dir);
    EXPECT_EQ(old.content_displayed_versions, (lines{"?", "?", "?"}));
    EXPECT_EQ(old.content_earliest_compatible, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(old.tokens[RAW_TOKEN_MUSIC].empty());
    EXPECT_TRUE(old.tokens[RAW_TOKEN_SOUND].empty());
    EXPECT_EQ(old.generated_texts[RAW_GENERATED_CREATURE][0].back(), "[PCG_LAYERING:WEREBEAST_BEAR]");

    // Below 2048 the displayed versions come back empty, not as one question mark for each content
    // entry as at 2050.
    EXPECT_EQ(read_as(record, 2047, dir).content_displayed_versions, lines{});
    // 2077 is the last version without the earliest compatible list, so the content versions stand
    // in for it.
    EXPECT_EQ(read_as(record, 2077, dir).content_earliest_compatible, (std::vector<int32_t>{1, 2, 3}));
    const raw_characterisationst current = read_as(record, 2080, dir);
    EXPECT_EQ(current.generated_texts[RAW_GENERATED_CREATURE][0], werebeast("[DESCRIPTION:A bear.]"))
        << "version 2080 and later are never converted";
    EXPECT_EQ(current.tokens[RAW_TOKEN_SOUND], lines{"NOISE"});
    EXPECT_EQ(current.content_paths[1], std::filesystem::path("y"));
}

TEST(RawCharacterisation, DuplicateTokensAreLoggedOnceEachAndTheFirstStays)
{
    // The log is read from the working folder, so that folder has to be switched before the
    // duplicate check writes to it.
    scratch_working_folder cwd;
    raw_characterisationst record;
    // WOLF stands at indexes 2 and 7 with other tokens between, so the check must find repeats
    // that are not neighbours and keep the order of the rest.
    record.tokens[RAW_TOKEN_CREATURE] = {"A", "B", "WOLF", "C", "D", "E", "F", "WOLF"};
    record.tokens[RAW_TOKEN_COLOR] = {"RED", "RED", "RED"};
    record.check_duplicates();
    EXPECT_EQ(record.tokens[RAW_TOKEN_CREATURE], (lines{"A", "B", "WOLF", "C", "D", "E", "F"}));
    EXPECT_EQ(record.tokens[RAW_TOKEN_COLOR], lines{"RED"});
    const std::string log = read_text_file(cwd.file("errorlog.txt"));
    EXPECT_NE(log.find("Duplicate Object: creature WOLF"), std::string::npos);
    size_t count = 0;
    // Each search resumes one character past the last hit. One repeat of WOLF and two of RED make
    // three entries.
    for (size_t at = log.find("Duplicate Object: "); at != std::string::npos; at = log.find("Duplicate Object: ", at + 1))
        ++count;
    EXPECT_EQ(count, 3u);
    EXPECT_NE(log.find("Duplicate Object: color RED"), std::string::npos);
}
