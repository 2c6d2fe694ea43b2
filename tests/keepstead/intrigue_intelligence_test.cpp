// The intelligence lists: known figures as actors, known agreements as plots
// with their titles, and the organisations of the figures that lead others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/agreement.h"
#include "history/entity_intelligence.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/known_figure.h"
#include "history/world_history.h"
#include "keepstead/intrigue_intelligence.h"
#include "world/world.h"

namespace {

// Each test sets up a small world of five figures the keepstead knows, adds agreements between
// some of them, and checks what build_intrigue_intelligence_lists makes of it. The fixture puts
// the figures into the world and into `known`; agreement_of makes an agreement and lists its id in
// `known`. A build then fills `lists` with actor rows, plots and organisations, and actor() looks
// a row up by figure id. Agreements and changes to what is known must come before the build, since
// the lists are filled at that moment.
constexpr int32_t BOSS = 1, AGENT = 2, MARK = 3, LOOSE = 4, MIDDLE = 5;

struct intrigue_intelligence_test : testing::Test {
  entity_intelligencest known;
  intel_listsst lists;
  std::vector<history_figurest *> figures;
  identityst alias;

  // Every figure starts with its true name known, so a test that wants a figure less well known
  // has to lower `knowledge` itself.
  intrigue_intelligence_test()
  {
    for (auto [id, name] : std::vector<std::pair<int32_t, const char *>>{
             {BOSS, "Zasit"}, {AGENT, "Bomrek"}, {MARK, "Cog"}, {LOOSE, "Amost"}, {MIDDLE, "Ingish"}}) {
      auto *f = new history_figurest();
      f->global_id = id;
      f->name.firstname = name;
      f->name.has_name = true;
      world.history.figures.push_back(f);
      figures.push_back(f);
      known.get_or_add_figure(id).knowledge = KNOWN_FIGURE_TRUE_NAME;
    }
    // Identity 9 belongs to nobody until a test puts 9 into a known figure's identity_ids. The
    // world is given a pointer to this member, which is why the destructor clears world.identities
    // without deleting.
    alias.id = 9;
    alias.name.firstname = "Vabok";
    alias.name.has_name = true;
    world.identities = {&alias};
  }
  ~intrigue_intelligence_test() override
  {
    // The lists go first because their rows and plots point at the figures and agreements freed
    // below.
    lists.clear();
    for (agreementst *a : world.agreements) delete a;
    world.agreements.clear();
    // The world and `figures` hold the same pointers, so the world's list is just emptied and the
    // deleting is done once, through `figures`.
    world.history.figures.clear();
    for (history_figurest *f : figures) delete f;
    world.identities.clear();
  }
  // An agreement of one term whose parties hold one figure each; its values
  // name parties by the figures' places in `party_figures`.
  agreementst &agreement_of(int32_t type, std::vector<int32_t> party_figures, std::vector<int32_t> values,
                            int32_t year_made = 90)
  {
    agreementst *a = new_agreement();
    std::vector<int32_t> party_ids;
    for (int32_t figure_id : party_figures) {
      agreement_partyst *p = agreement_add_party(*a);
      p->figure_ids.push_back(figure_id);
      // Party ids are handed out as the parties are made, so a caller cannot write them down
      // beforehand; they are kept here in the order of party_figures for the values below.
      party_ids.push_back(p->id);
    }
    agreement_detailst *term = agreement_add_detail(*a, year_made, 0);
    agreement_detail_set_type(*term, type);
    // A value of -100 or less is a place in party_figures: -100 becomes the first party's id, -101
    // the second's. Anything above goes in unchanged, so -1 stays -1 and MARK stays the figure id
    // 3.
    for (size_t i = 0; i < values.size(); ++i)
      term->payload->values[i] = values[i] <= -100 ? party_ids[size_t(-values[i] - 100)] : values[i];
    known.known_agreement_ids.push_back(a->id);
    return *a;
  }
  // Encodes a place for agreement_of, so party(2) is -102 and is turned back into index 2 there.
  static int32_t party(int32_t index) { return -100 - index; }
  // Gives null when the figure has no row, which tests use to show that it was left out. The
  // pointer belongs to `lists` and is good until the next build or clear.
  const intel_actor_rowst *actor(int32_t figure_id) const
  {
    for (const auto &row : lists.actors)
      if (row->figure && row->figure->global_id == figure_id) return row.get();
    return nullptr;
  }
};

TEST_F(intrigue_intelligence_test, ActorsAreNamedAsFarAsTheyAreKnown)
{
  // Three grades of knowledge are set up: the boss keeps the true name, the agent is known only
  // under identity 9, and the mark has neither name nor identity.
  known.find_figure(AGENT)->knowledge = 0;
  known.find_figure(AGENT)->identity_ids = {9};
  known.find_figure(MARK)->knowledge = 0;
  known.get_or_add_figure(77);  // a figure gone from the world makes no row
  build_intrigue_intelligence_lists(known, lists, false, 40);
  ASSERT_EQ(lists.actors.size(), 5u);
  EXPECT_EQ(actor(BOSS)->display_name, "Zasit");
  EXPECT_EQ(actor(AGENT)->display_name, "Vabok");
  EXPECT_EQ(actor(AGENT)->shown_identity, &alias);
  EXPECT_EQ(actor(AGENT)->identity_ids, std::vector<int32_t>({9}));
  EXPECT_EQ(actor(MARK)->display_name, "Unidentified");
  // Kept in name order.
  EXPECT_EQ(lists.actors.front()->display_name, "Amost");
  // By the names shown the order is Amost, Ingish, Unidentified, Vabok, Zasit; the agent stands
  // under the alias and not under Bomrek.
  EXPECT_EQ(lists.actors.back()->display_name, "Zasit");
  EXPECT_TRUE(lists.organizations.empty()) << "nobody leads anybody";
  EXPECT_TRUE(lists.plots.empty());
}

TEST_F(intrigue_intelligence_test, PlotTitlesByTheirFirstTerm)
{
  agreement_of(11, {AGENT}, {1});                                 // foiled, code 1
  agreement_of(15, {AGENT, BOSS}, {party(0), party(1), 12, -1});  // war, one side missing
  agreement_of(9, {AGENT, BOSS}, {party(0), party(1), -1, -1});   // abduction of nobody named
  build_intrigue_intelligence_lists(known, lists, false, 40);
  std::vector<std::string> titles;
  for (const auto &plot : lists.plots) titles.push_back(plot->title);
  // The plots come out in title order, not in the order made: the foiled one leads because the
  // space in "A plot" sorts before the "b" of "Abduct".
  EXPECT_EQ(titles, std::vector<std::string>({"A plot in 90", "Abduct, agreed in 90", "Start War, agreed in 90"}));
}

TEST_F(intrigue_intelligence_test, OrganisationsGrowFromTheirLeaders)
{
  // The boss has the agent assassinate the mark; the agent, through a
  // middleman, has the mark steal for it; the loose figure knows nobody.
  agreementst &killing = agreement_of(8, {AGENT, BOSS}, {party(0), party(1), -1, MARK});
  // The mark is party 0 and does the stealing, the agent is party 1 and has it done, the middleman
  // is party 2.
  agreement_of(6, {MARK, AGENT, MIDDLE}, {party(0), party(1), party(2), -1});
  build_intrigue_intelligence_lists(known, lists, false, 40);

  EXPECT_EQ(known.find_figure(BOSS)->roles, KNOWN_FIGURE_LEADS);
  // The agent is led in the killing and leads in the theft, so both bits are set, and its
  // followers hang below it in the boss's organisation.
  EXPECT_EQ(known.find_figure(AGENT)->roles, KNOWN_FIGURE_LEADS | KNOWN_FIGURE_LED);
  EXPECT_EQ(known.find_figure(LOOSE)->roles, 0);
  ASSERT_EQ(lists.organizations.size(), 1u) << "a figure both led and leading heads no organisation";
  const intel_organizationst &org = *lists.organizations[0];
  EXPECT_EQ(org.name, "Zasit");
  ASSERT_EQ(org.nodes.size(), 4u);
  EXPECT_EQ(org.nodes[0]->tag, "Boss");
  EXPECT_EQ(org.nodes[0]->level, 1);
  EXPECT_EQ(org.nodes[1]->row, actor(AGENT));
  EXPECT_EQ(org.nodes[1]->tag, "Assas");
  EXPECT_EQ(org.nodes[1]->level, 2);
  EXPECT_EQ(org.nodes[1]->index, 0);
  // Below the agent come the middlemen of its theft first, then the thief.
  EXPECT_EQ(org.nodes[2]->row, actor(MIDDLE));
  EXPECT_EQ(org.nodes[2]->tag, "Membr");
  EXPECT_EQ(org.nodes[3]->row, actor(MARK));
  EXPECT_EQ(org.nodes[3]->tag, "Thief");
  // The chain runs boss, agent, middleman, thief: the mark hangs from the middleman and not
  // straight from the agent.
  EXPECT_EQ(org.nodes[3]->parent, org.nodes[2].get());
  EXPECT_EQ(org.nodes[0]->initials, "Z");
  EXPECT_EQ(actor(AGENT)->organization, &org);
  EXPECT_EQ(actor(AGENT)->organization_label, "Zasit");
  EXPECT_EQ(actor(LOOSE)->organization, nullptr);
  ASSERT_EQ(lists.plots.size(), 2u);
  for (const auto &plot : lists.plots) {
    // Plots are sorted, so the killing is found by its agreement and not by its place in the list.
    if (plot->agreement == &killing) {
      EXPECT_EQ(plot->leader_hfid, BOSS);
    }
  }
  EXPECT_EQ(actor(AGENT)->plots.size(), 2u);

  // The adventure log keeps only the figures some organisation placed.
  build_intrigue_intelligence_lists(known, lists, true, 40);
  // The second build starts the lists over, so `org` and the rows fetched before it must not be
  // used from here on.
  EXPECT_EQ(lists.actors.size(), 4u);
  EXPECT_EQ(actor(LOOSE), nullptr);
}

TEST_F(intrigue_intelligence_test, AFigureUnderTwoLeadersIsInBothOrganisations)
{
  // In both agreements the mark is party 0 and does the deed, while party 1, the one who has it
  // done, differs.
  agreement_of(8, {MARK, BOSS}, {party(0), party(1), -1, -1});
  agreement_of(9, {MARK, LOOSE}, {party(0), party(1), -1, -1});
  build_intrigue_intelligence_lists(known, lists, false, 3);
  ASSERT_EQ(lists.organizations.size(), 2u);
  const intel_actor_rowst *mark = actor(MARK);
  EXPECT_EQ(mark->organizations.size(), 2u);
  EXPECT_EQ(mark->organization, mark->organizations[0]);
  // The last argument of the build is the room for the label: 3 cuts it to three letters, where 40
  // left "Zasit" whole.
  EXPECT_EQ(mark->organization_label.size(), 3u) << "cut to the room given";
}

}  // namespace
