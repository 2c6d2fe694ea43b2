// What an agreement names, by party and by detail kind; and a war's causes
// on the save stream.
#include <gtest/gtest.h>

#include "core/support/record_bytes.h"
#include "history/agreement.h"
#include "history/war_causes.h"

namespace {

// Checks which ids an agreement gives up when asked for figures, sites, artifacts or entities, and
// that war causes keep their bytes when written, read and written again. The two helpers build
// parties and details on the heap for the agreement's pointer lists. In a detail the type must be
// set before the values, because setting it is what creates the payload. The type then decides
// which position in the values counts as which sort of id.
agreement_detailst *detail(int32_t type, std::vector<int32_t> values)
{
  auto *d = new agreement_detailst();
  agreement_detail_set_type(*d, type);
  d->payload->values = std::move(values);
  return d;
}

agreement_partyst *party(std::vector<int32_t> figures, std::vector<int32_t> entities)
{
  auto *p = new agreement_partyst();
  p->figure_ids = std::move(figures);
  p->entity_ids = std::move(entities);
  return p;
}

}  // namespace

TEST(AgreementQueries, PartiesThenDetailsByKind)
{
  agreementst a;
  // Figure 5 stands in both parties to show that the collected list holds it once.
  a.parties = {party({5, 9}, {2}), party({5}, {})};
  a.details = {detail(14, {0, 0, -1, 12}),            // only its fourth names a figure
               detail(10, {0, 0, 0, 30, 40, 50}),     // figure 4th, entity 5th, site 6th
               detail(11, {1, 2, 3, 4, 5, 6}),        // names nothing
               detail(17, {0, 0, 70, 80, 90})};       // artifact 3rd, site 4th, entity 5th
  std::vector<int32_t> figures, sites, artifacts, entities;
  agreement_collect_figures(a, figures);
  agreement_collect_sites(a, sites);
  agreement_collect_artifacts(a, artifacts);
  agreement_collect_entities(a, entities);
  EXPECT_EQ(figures, std::vector<int32_t>({5, 9, 12, 30}));  // figure 5 of two parties once
  EXPECT_EQ(sites, std::vector<int32_t>({50, 80}));
  EXPECT_EQ(artifacts, std::vector<int32_t>({70}));
  EXPECT_EQ(entities, std::vector<int32_t>({2, 40, 90}));

  EXPECT_TRUE(agreement_involves_figure(a, 9));
  EXPECT_TRUE(agreement_involves_figure(a, 12));
  // -1 does occur among the values of the type 14 detail, yet an unset id must not count as a
  // match.
  EXPECT_FALSE(agreement_involves_figure(a, -1));
  EXPECT_FALSE(agreement_involves_figure(a, 3));  // kind 11's values name nothing
  EXPECT_TRUE(agreement_involves_site(a, 80));
  EXPECT_TRUE(agreement_involves_artifact(a, 70));
  EXPECT_TRUE(agreement_involves_entity(a, 2));
  // 5 is a figure in both parties, but the id spaces are separate, so it is no entity here.
  EXPECT_FALSE(agreement_involves_entity(a, 5));
}

TEST(WarCauses, EmptyGroupsAndAFullRoundTrip)
{
  war_causesst none;
  std::vector<uint8_t> expected;
  // Empty lists still write their counts: the groups take 5 + 1, 4 + 1 and 3 + 1 words, 15 zeros
  // in all.
  for (int group_counts : {5, 4, 3}) {
    for (int i = 0; i < group_counts; ++i) put_int32(expected, 0);
    put_int32(expected, 0);  // the group's value
  }
  EXPECT_EQ(record_bytes([&](compressed_filest &f) { none.write_file(f); }), expected);

  // The values all differ, so a reader that swapped two of these lists would write different bytes
  // back.
  war_causesst causes;
  causes.personal_kinds = {9};
  causes.personal_figures = {44};
  causes.personal_a = {1};
  causes.personal_b = {2};
  causes.personal_scores = {80};
  causes.ethic_value = 3;
  causes.event_kinds = {5};
  causes.event_ids = {1234};
  causes.event_scores = {10};
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { causes.write_file(f); });
  war_causesst back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f); }, &all));
  EXPECT_TRUE(all);
  // Comparing the rewritten bytes covers what the writer puts out without naming each field.
  EXPECT_EQ(record_bytes([&](compressed_filest &f) { back.write_file(f); }), bytes);
}
