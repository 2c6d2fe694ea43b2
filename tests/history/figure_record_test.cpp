// A historical figure on the save stream: scalars, flags, the three link
// families by kind, the profile places and the close relations.
#include <gtest/gtest.h>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/abstract_building.h"
#include "history/figure_inventory_profile.h"
#include "history/figure_knowledge_profile.h"
#include "history/figure_personality_profile.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "units/physical_form.h"

namespace {

std::vector<uint8_t> figure_bytes(const history_figurest &f)
{
  return record_bytes([&](compressed_filest &file) { f.write_file(file); });
}

// Succeeds only if the read works and also uses up the whole stream, so a record that stops short
// counts as a failure. The error text is taken inside the callback, where the stream still exists.
bool read_figure(const std::vector<uint8_t> &bytes, history_figurest &back, std::string *error = nullptr)
{
  bool all = false;
  const bool ok = read_record_bytes(bytes, [&](compressed_filest &f) {
    const bool read = back.read_file(f, CURRENT_SAVE_VERSION);
    if (error) *error = f.error_text();
    return read;
  }, &all);
  return ok && all;
}

// Copies the last n bytes; n must not be larger than the stream.
std::vector<uint8_t> tail(const std::vector<uint8_t> &bytes, size_t n)
{
  return std::vector<uint8_t>(bytes.end() - std::ptrdiff_t(n), bytes.end());
}

}  // namespace

TEST(FigureRecord, ABareFigureEndsInThreeZeroCountsAndTwoAbsentRecords)
{
  history_figurest f;
  f.global_id = 12;
  f.flags.resize(16);
  const std::vector<uint8_t> bytes = figure_bytes(f);
  // Three int32 counts and two presence bytes make 12 + 2 = 14 zero bytes.
  EXPECT_EQ(tail(bytes, 14), std::vector<uint8_t>(14, 0));
  history_figurest back;
  ASSERT_TRUE(read_figure(bytes, back));
  EXPECT_EQ(back.global_id, 12);
  EXPECT_EQ(back.flags.byte_count, 2);  // two bytes stay two bytes
  EXPECT_EQ(back.info, nullptr);
  EXPECT_EQ(back.close_relations, nullptr);

  history_figurest no_flags;
  history_figurest back2;
  // The target starts with flags of its own, so this shows that reading an empty array drops them
  // instead of leaving them in place.
  back2.flags.resize(8);
  ASSERT_TRUE(read_figure(figure_bytes(no_flags), back2));
  EXPECT_EQ(back2.flags.bytes, nullptr);
  EXPECT_EQ(back2.flags.byte_count, 0);
}

// Builds a figure with one link of each kind and checks three things: the exact bytes at its end,
// an older stream without the carried records, and a full round trip with the values each kind
// gives back.
TEST(FigureRecord, EveryLinkKindAndTheRecordsReadBackAsWritten)
{
  history_figurest f;
  f.race = 3;
  f.gender = 1;
  f.birth_year = 40;
  f.died_season_count = 9;
  f.inherited_group_id = 17;
  f.art_count = 2;
  f.global_id = 5;
  for (int16_t k = 0; k <= HISTFIG_ENTITY_LINK_FORMER_OCCUPATION; ++k) {
    histfig_entity_linkst *l = make_histfig_entity_link(histfig_entity_link_type(k));
    l->entity_id = 100 + k;
    l->link_strength = k;
    // Kind and slot together make each value distinct, so a getter that reads the wrong slot shows
    // up: 131 is slot 1 of kind 13.
    for (int32_t i = 0; i < 3; ++i) l->added[i] = k * 10 + i;
    f.entity_links.push_back(l);
  }
  for (int16_t k = 0; k <= HISTFIG_SITE_LINK_PRISON_SITE_BUILDING_PROFILE; ++k) {
    histfig_site_linkst *l = make_histfig_site_link(histfig_site_link_type(k));
    l->site_id = k;
    // Set on each site link, though only the occupation kind writes it; the others must come back
    // with -1.
    l->occupation_id = 7;
    f.site_links.push_back(l);
  }
  for (int16_t k = 0; k <= HISTFIG_HF_LINK_DECEASED_SPOUSE; ++k) {
    histfig_hf_linkst *l = make_histfig_hf_link(histfig_hf_link_type(k));
    l->target_hf = 200 + k;
    l->companion_values[1] = 4;
    f.histfig_links.push_back(l);
  }
  f.info = new histfig_infost();
  f.info->whereabouts = new histfig_state_profilest();
  f.info->whereabouts->state = 3;
  f.info->whereabouts->body_state = 2;
  f.info->whereabouts->cz_bld_num = 8;
  f.close_relations = new histfig_close_relationsst();
  f.close_relations->count = 6;
  for (int32_t i = 0; i < 6; ++i) {
    f.close_relations->figure_ids[i] = 30 + i;
    // Runs from -2 to 3, so negative values are covered as well.
    f.close_relations->values[i] = int16_t(i - 2);
  }
  f.carried_building_records.push_back(new building_recordst{4, 2, 10, 11, 250, 1200});
  const std::vector<uint8_t> bytes = figure_bytes(f);
  // Six close relations: the count and six (int32, int16) pairs; then the
  // one structure record carried.
  std::vector<uint8_t> relations{1};
  // One presence byte, the count and six pairs of 6 bytes make 1 + 4 + 36 = 41 bytes.
  put_int32(relations, 6);
  for (int32_t i = 0; i < 6; ++i) {
    put_int32(relations, 30 + i);
    put_int16(relations, int16_t(i - 2));
  }
  std::vector<uint8_t> carried;
  // The count 1 and then the record's six fields in the order they were given above, 28 bytes in
  // all.
  for (int32_t v : {1, 4, 2, 10, 11, 250, 1200}) put_int32(carried, v);
  std::vector<uint8_t> ending = relations;
  ending.insert(ending.end(), carried.begin(), carried.end());
  EXPECT_EQ(tail(bytes, ending.size()), ending);

  // A 3563 figure ends at its close relations and carries nothing.
  const std::vector<uint8_t> older(bytes.begin(), bytes.end() - std::ptrdiff_t(carried.size()));
  history_figurest before_3564;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(older, [&](compressed_filest &file) { return before_3564.read_file(file, 3563); }, &all));
  EXPECT_TRUE(all);
  EXPECT_TRUE(before_3564.carried_building_records.empty());
  ASSERT_TRUE(before_3564.close_relations);

  history_figurest back;
  ASSERT_TRUE(read_figure(bytes, back));
  EXPECT_EQ(figure_bytes(back), bytes);
  // Kinds 0 to 16 were written in order, so a kind also serves as its index below.
  ASSERT_EQ(back.entity_links.size(), 17u);
  EXPECT_EQ(back.entity_links[HISTFIG_ENTITY_LINK_SQUAD]->get_squad_position(), 131);
  EXPECT_EQ(back.entity_links[HISTFIG_ENTITY_LINK_SQUAD]->get_start_year(), 132);
  // Slot 2 of kind 11 gives 112, while a kind that has no start year answers -1, as the member
  // link does.
  EXPECT_EQ(back.entity_links[HISTFIG_ENTITY_LINK_FORMER_POSITION]->get_end_year(), 112);
  EXPECT_EQ(back.entity_links[HISTFIG_ENTITY_LINK_MEMBER]->get_start_year(), -1);
  EXPECT_EQ(back.site_links[0]->occupation_id, 7);
  EXPECT_EQ(back.site_links[1]->occupation_id, -1);  // only the occupation kind stores it
  EXPECT_EQ(back.histfig_links[HISTFIG_HF_LINK_COMPANION]->companion_values[1], 4);
  ASSERT_TRUE(back.info && back.info->whereabouts);
  EXPECT_EQ(back.info->whereabouts->body_state, 2);
  EXPECT_EQ(back.info->whereabouts->cz_bld_num, 8);
  ASSERT_TRUE(back.close_relations);
  EXPECT_EQ(back.close_relations->count, 6);
  ASSERT_EQ(back.carried_building_records.size(), 1u);
  EXPECT_EQ(back.carried_building_records[0]->year, 250);
}

// Compares the sizes of whole figures that differ in one thing, so the difference is the size of
// that thing alone.
TEST(FigureRecord, LinkAndProfileSizesFollowTheKind)
{
  auto site_link_bytes = [](histfig_site_link_type kind) {
    history_figurest f;
    f.site_links.push_back(make_histfig_site_link(kind));
    return figure_bytes(f).size();
  };
  // The 4 bytes more are the occupation id as an int32.
  EXPECT_EQ(site_link_bytes(HISTFIG_SITE_LINK_OCCUPATION), site_link_bytes(HISTFIG_SITE_LINK_LAIR) + 4);

  history_figurest empty_profile;
  empty_profile.info = new histfig_infost();
  history_figurest bare;
  // Thirteen absent places, the byte of no further records and the absent
  // outfit record.
  EXPECT_EQ(figure_bytes(empty_profile).size(), figure_bytes(bare).size() + 15);

  history_figurest outfitted;
  outfitted.info = new histfig_infost();
  outfitted.info->outfit = std::make_unique<history_figure_outfit_profilest>();
  // Outfit kind int32, quality base int16, flags uint32.
  EXPECT_EQ(figure_bytes(outfitted).size(), figure_bytes(empty_profile).size() + 10);

  history_figurest with_state;
  with_state.info = new histfig_infost();
  with_state.info->whereabouts = new histfig_state_profilest();
  // state 2 bytes, nine int32, body_state 1 byte, four int32.
  EXPECT_EQ(figure_bytes(with_state).size(), figure_bytes(empty_profile).size() + 2 + 36 + 1 + 16);
}

// Damages a good stream in one spot at a time and expects the read to fail with a message that
// names the bad value.
TEST(FigureRecord, UnknownKindsAndCountsAreDamage)
{
  history_figurest f;
  f.entity_links.push_back(make_histfig_entity_link(HISTFIG_ENTITY_LINK_MEMBER));
  std::vector<uint8_t> bytes = figure_bytes(f);
  // After the link's kind: its entity id and strength, the two empty link
  // counts, the two absent records and no structure records.
  const size_t kind_at = bytes.size() - (2 + 4 + 2 + 4 + 4 + 1 + 1 + 4);
  // One past the highest kind, 16. The kind takes two bytes with the low one first, so changing
  // this byte alone makes it 17.
  bytes[kind_at] = 17;
  history_figurest back;
  std::string error;
  EXPECT_FALSE(read_figure(bytes, back, &error));
  EXPECT_NE(error.find("figure entity link kind 17 unknown"), std::string::npos) << error;

  history_figurest g;
  g.close_relations = new histfig_close_relationsst();
  std::vector<uint8_t> more = figure_bytes(g);
  more.resize(more.size() - 8);  // the relations' count and the structure records' count
  // Stands where the count was. Six relations read back well in the test above; seven must be
  // refused before any pair is looked for.
  put_int32(more, 7);
  history_figurest back2;
  EXPECT_FALSE(read_figure(more, back2, &error));
  EXPECT_NE(error.find("close relation count 7"), std::string::npos) << error;
}

// The personality, knowledge, interaction and inventory places and the mpp's
// physical form, each present alone and then all together.
TEST(FigureRecord, TheRecordsOfEveryProfilePlaceReadBackAsWritten)
{
  using make_place = void (*)(histfig_infost &);
  // Lambdas that capture nothing turn into plain function pointers, so one table can hold a filler
  // for each place.
  const make_place places[] = {
      [](histfig_infost &info) {
        info.personality = std::make_unique<history_figure_personality_profilest>();
        info.personality->wg_mood = 4;
        info.personality->personality.facets[7] = 91;
        // A read always leaves the circumstance arrays valid.
        info.personality->personality.circumstance_flags |= PERSONALITY_CIRCUMSTANCES_VALID;
      },
      [](histfig_infost &info) {
        info.knowledge_profile = std::make_unique<history_figure_knowledge_profilest>();
        info.knowledge_profile->lists_g = {3};
      },
      [](histfig_infost &info) {
        info.interaction = std::make_unique<history_figure_interaction_profilest>();
        info.interaction->text = "bane";
      },
      [](histfig_infost &info) {
        info.inventory = std::make_unique<history_figure_inventory_profilest>();
        info.inventory->counters[2] = 5;
      },
      [](histfig_infost &info) {
        info.outfit = std::make_unique<history_figure_outfit_profilest>();
        info.outfit->outfit_kind = 2;
        info.outfit->quality_base = 4;
        // Two flags together, so that losing either one would show.
        info.outfit->flags = FIGURE_OUTFIT_RAISE_QUALITY | FIGURE_OUTFIT_MYTHICAL_SUBSTANCE;
      },
      [](histfig_infost &info) {
        info.mpp = std::make_unique<history_figure_mppst>();
        info.mpp->physical_form = std::make_unique<physical_form_recordst>();
        info.mpp->physical_form->list_g = {8, 9};
        info.mpp->values[4] = 2;
      },
  };
  // Gathers the places as the loop goes, since each filler runs once on its own figure and once on
  // this one.
  history_figurest all;
  all.info = new histfig_infost();
  int place = 0;
  for (make_place make : places) {
    // Adds the index in the table to a failure message, as the checks in the loop look the same
    // for each place.
    SCOPED_TRACE(place++);
    history_figurest f;
    f.info = new histfig_infost();
    make(*f.info);
    make(*all.info);
    const std::vector<uint8_t> bytes = figure_bytes(f);
    history_figurest back;
    ASSERT_TRUE(read_figure(bytes, back));
    const std::vector<uint8_t> again = figure_bytes(back);
    // Finds the first byte that differs, which tells more about a faulty field than two whole
    // streams printed side by side.
    size_t at = 0;
    while (at < bytes.size() && at < again.size() && bytes[at] == again[at]) ++at;
    EXPECT_EQ(at, bytes.size()) << "first difference at byte " << at << " of " << bytes.size();
  }
  const std::vector<uint8_t> bytes = figure_bytes(all);
  history_figurest back;
  ASSERT_TRUE(read_figure(bytes, back));
  // With the places next to one another, a length error in one would shift those after it. The
  // field checks below then show that values were kept and not just written the same way twice.
  EXPECT_EQ(figure_bytes(back), bytes);
  ASSERT_TRUE(back.info->personality);
  EXPECT_EQ(back.info->personality->wg_mood, 4);
  EXPECT_EQ(back.info->personality->personality.facets[7], 91);
  ASSERT_TRUE(back.info->interaction);
  EXPECT_EQ(back.info->interaction->text, "bane");
  ASSERT_TRUE(back.info->mpp && back.info->mpp->physical_form);
  EXPECT_EQ(back.info->mpp->physical_form->list_g, (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(back.info->mpp->values[4], 2);
  ASSERT_TRUE(back.info->inventory);
  EXPECT_EQ(back.info->inventory->counters[2], 5);
  ASSERT_TRUE(back.info->outfit);
  EXPECT_EQ(back.info->outfit->quality_base, 4);
  EXPECT_EQ(back.info->outfit->flags, FIGURE_OUTFIT_RAISE_QUALITY | FIGURE_OUTFIT_MYTHICAL_SUBSTANCE);
}
