// The figure profile places with records of their own: skills, art, kills,
// reputations and relationships, and the profile block that holds them.
#include <gtest/gtest.h>

#include "core/support/record_round_trip.h"
#include "core/version.h"
#include "history/agreement.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "world/world.h"

// Honours are optional and sit behind a presence byte at the very end of the skill profile, so the
// test looks at the tail without them and at a full round trip with them.
TEST(FigureProfiles, SkillProfileWithAndWithoutHonours)
{
  history_figure_skill_profilest plain;
  plain.skills = {3};
  plain.experience = {500};
  plain.account = 7;
  const std::vector<uint8_t> bytes = record_bytes_of(plain);
  EXPECT_EQ(bytes.back(), 0);  // no honours
  std::vector<uint8_t> account_then_none;
  // The last five bytes are the account as an int32 and then the zero presence byte, so nothing
  // may be written between the two.
  put_int32(account_then_none, 7);
  account_then_none.push_back(0);
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 5, bytes.end()), account_then_none);

  history_figure_skill_profilest honoured;
  honoured.honors = std::make_unique<history_figure_honorsst>();
  auto entry = std::make_unique<history_figure_honor_entryst>();
  entry->entity_id = 4;
  entry->honor_ids = {1, 2};
  entry->kills = 9;
  honoured.honors->entries.push_back(std::move(entry));
  const std::vector<uint8_t> honoured_bytes = record_bytes_of(honoured);
  history_figure_skill_profilest back;
  ASSERT_TRUE(read_record_bytes(honoured_bytes, [&](compressed_filest &f) { return back.read_file(f); }));
  // Comparing the bytes of a second write covers each stored field at once, without naming them.
  EXPECT_EQ(record_bytes_of(back), honoured_bytes);
  EXPECT_EQ(back.current_job, FIGURE_JOB_NONE);
}

// Walks the version boundary at which the count, the array and the last value joined the stream,
// then tries a count that is too large.
TEST(FigureProfiles, ArtisticProfileByVersionAndCount)
{
  history_figure_artistic_profilest empty;
  const std::vector<uint8_t> bytes = record_bytes_of(empty);
  // Three empty int32 lists, an empty int16 list, the count 0 and the last value.
  std::vector<uint8_t> expected(16, 0);
  // With the four list counts of 4 bytes each, the empty profile comes to 16 + 4 + 4 = 24 bytes.
  put_int32(expected, 0);
  put_int32(expected, -1);
  EXPECT_EQ(bytes, expected);

  history_figure_artistic_profilest full;
  full.count = 2;
  full.array[1] = 5;
  full.last = 8;
  struct casest {
    int32_t version;
    bool has_array;
  };
  for (const casest c : {casest{2065, false}, casest{2066, true}}) {
    std::vector<uint8_t> stream = record_bytes_of(full);
    // Before 2066 the record stopped after its four lists. They are empty here, so the first 16
    // bytes are the whole of an old record.
    if (!c.has_array) stream.resize(16);
    history_figure_artistic_profilest back;
    bool all = false;
    ASSERT_TRUE(read_record_bytes(stream, [&](compressed_filest &f) { return back.read_file(f, c.version); }, &all));
    EXPECT_TRUE(all) << c.version;
    // What an old stream does not carry stays at its defaults, count 0 and last -1.
    EXPECT_EQ(back.count, c.has_array ? 2 : 0);
    EXPECT_EQ(back.last, c.has_array ? 8 : -1);
  }

  // Four empty lists and then a count of 101, with no array after it: the read must fail on the
  // count itself. Version 3547 is past 2066, so the count is read.
  std::vector<uint8_t> too_many(16, 0);
  put_int32(too_many, 101);
  history_figure_artistic_profilest back;
  std::string error;
  EXPECT_FALSE(read_record_bytes(too_many, [&](compressed_filest &f) {
    const bool ok = back.read_file(f, 3547);
    // The text is copied out inside the callback because the stream is only at hand there.
    error = f.error_text();
    return ok;
  }));
  EXPECT_NE(error.find("artistic profile count 101"), std::string::npos) << error;
}

// Reading depends on the global agreements list as well as on the bytes, so the test swaps in a
// list of its own and puts the saved one back at the end.
TEST(FigureProfiles, RelationshipProfileMeetingTicksAgreementsAndLocations)
{
  const std::vector<agreementst *> saved = world.agreements;
  auto *kept = new agreementst();
  kept->id = 3;
  world.agreements = {kept};

  history_figure_relationship_profilest profile;
  auto seen = std::make_unique<relationship_hf_visualst>();
  seen->hf_id = 8;
  // Chosen above 403199, the value a 2042 read gives back for it; from 2043 on the 500000 comes
  // back unchanged.
  seen->last_meet_seconds72 = 500000;
  profile.hf_visual.push_back(std::move(seen));
  profile.intrigue = std::make_unique<intrigue_recordst>();
  // Only agreement 3 is in the world's list, so {2, 3, 4} comes back as {3}.
  profile.intrigue->agreements[0] = {2, 3, 4};  // 2 and 4 have ended
  // Three kinds with different contents follow one another, so a wrong length for one would put
  // the reading of the next out of step.
  for (int32_t kind : {1, 4, 2}) {
    auto l = std::make_unique<typed_location_entryst>();
    l->kind = kind;
    if (kind == 2) l->report = std::make_unique<location_reportst>();
    profile.intrigue->locations.push_back(std::move(l));
  }
  const std::vector<uint8_t> bytes = record_bytes_of(profile);

  for (int32_t version : {2042, 2043}) {
    history_figure_relationship_profilest back;
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, version); }, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(back.hf_visual[0]->last_meet_seconds72, version == 2042 ? 403199 : 500000);
    ASSERT_TRUE(back.intrigue);
    EXPECT_EQ(back.intrigue->agreements[0], std::vector<int32_t>({3}));
    ASSERT_EQ(back.intrigue->locations.size(), 3u);
    EXPECT_NE(back.intrigue->locations[2]->report, nullptr);
  }

  // A kind-1 location carries three int32 after its header, kind 4 none.
  auto location_size = [](int32_t kind) {
    typed_location_entryst l;
    l.kind = kind;
    return record_bytes([&](compressed_filest &f) { typed_location_entry_write(f, l); }).size();
  };
  // The header alone is 12 bytes, as kind 4 shows; three int32 more make 24 for kind 1.
  EXPECT_EQ(location_size(1), 12u + 12u);
  EXPECT_EQ(location_size(4), 12u);
  // The global list must stop pointing to the kept agreement before that is deleted.
  world.agreements = saved;
  delete kept;
}

// First a figure with many places filled goes out and back in the current form; then a current
// stream is cut down by hand to the 3008 form and read as such.
TEST(FigureProfiles, TheProfileBlockKeepsEveryPlaceItCanRead)
{
  history_figurest f;
  f.spheres = {4, 9};
  f.info = new histfig_infost();
  f.info->skills = std::make_unique<history_figure_skill_profilest>();
  f.info->pets = std::make_unique<std::vector<int16_t>>(std::vector<int16_t>{12});
  f.info->artistic = std::make_unique<history_figure_artistic_profilest>();
  f.info->kills = std::make_unique<history_figure_kill_profilest>();
  f.info->kills->killed_figures = {30};
  f.info->body_profile = std::make_unique<history_figure_body_profilest>();
  f.info->body_profile->entries = {1, 2, 3};
  // Runs parallel to the entries above, one flag for each, so entry 2 is the missing one.
  f.info->body_profile->missing = {false, true, false};
  f.info->reputation = std::make_unique<history_figure_reputation_profilest>();
  f.info->reputation->extra = std::make_unique<reputation_extra_recordst>();
  f.info->relationship = std::make_unique<history_figure_relationship_profilest>();
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &file) { f.write_file(file); });
  history_figurest back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &file) { return back.read_file(file, CURRENT_SAVE_VERSION); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(record_bytes([&](compressed_filest &file) { back.write_file(file); }), bytes);
  EXPECT_EQ(back.spheres, std::vector<int16_t>({4, 9}));
  ASSERT_TRUE(back.info && back.info->body_profile);
  EXPECT_TRUE(back.info->body_profile->missing[1]);

  // An mpp from a file before 3009 has no physical form and no values: the
  // next byte is the skill place's presence.
  history_figurest myth;
  myth.spheres = {4};
  myth.info = new histfig_infost();
  myth.info->skills = std::make_unique<history_figure_skill_profilest>();
  // A file that old ends at the close relations' presence, without the
  // count of carried structure records.
  std::vector<uint8_t> stream = record_bytes([&](compressed_filest &file) { myth.write_file(file); });
  // These 4 bytes are the int32 count at the very end. They must go first, because the last cut
  // below measures from the new end.
  stream.resize(stream.size() - 4);
  history_figurest bare;
  // A figure without a profile ends in two absence bytes and a 4-byte count, so stepping back 6
  // bytes finds where the profile's presence byte stands.
  const size_t profile_at = record_bytes([&](compressed_filest &file) { bare.write_file(file); }).size() - 2 - 4;
  // Profile presence, mpp presence, the two lists (4+2 and 4), then the form byte and five values.
  const size_t form_at = profile_at + 1 + 1 + 6 + 4;
  // The form byte and five int32 values make 1 + 5 * 4 = 21 bytes.
  stream.erase(stream.begin() + std::ptrdiff_t(form_at), stream.begin() + std::ptrdiff_t(form_at + 21));
  // Nor does it close the profile with the byte of the further records and
  // the outfit record's presence, the two before the figure's last byte.
  stream.erase(stream.end() - 3, stream.end() - 1);
  history_figurest old;
  ASSERT_TRUE(read_record_bytes(stream, [&](compressed_filest &file) { return old.read_file(file, 3008); }, &all));
  EXPECT_TRUE(all);
  // The test gave the figure only spheres and skills, yet the mpp must be there: its place on the
  // stream carries the spheres.
  ASSERT_TRUE(old.info && old.info->mpp && old.info->skills);
  // The values were cut from the stream, so they must hold the default -1.
  EXPECT_EQ(old.info->mpp->values[4], -1);
}
