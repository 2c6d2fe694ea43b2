// The end of a diplomat's visit: what enters history when the diplomat
// leaves alive or is lost, the peace it brings, the agreements it hands on,
// and the land granted and elevated with the announcement that tells of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/d_init.h"
#include "defs/site_world_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/figure_positions.h"
#include "history/histfig_links.h"
#include "history/history_collection.h"
#include "history/history_event_diplomacy.h"
#include "history/position_site_suffix.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/announcement.h"
#include "keepstead/diplomat_meeting_end.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/visit_records.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// CIV, GROUP and SITE are what the constructor puts into plotinfo as the keepstead's own ids;
// OTHER is a further entity used in the contact and topic lists.
constexpr int32_t CIV = 40, GROUP = 41, OTHER = 42, SITE = 9;
constexpr int32_t DIPLOMAT = 500, NOBLE = 501;

// Runs each test against the global world, with three entities and one site put in place of what
// was there. The entities are static and outlive a test, so the destructor has to empty them as
// well as the world's lists, or positions, links and events would leak into the next test.
class diplomat_meeting_end : public ::testing::Test {
protected:
  diplomat_meeting_end()
  {
    saved_mode_ = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    // Slots 0, 1 and 2 hold civ, site and group in that order; the destructor restores them by the
    // same indexes.
    saved_ids_[0] = plotinfo.civ_id, saved_ids_[1] = plotinfo.site_id, saved_ids_[2] = plotinfo.group_id;
    plotinfo.civ_id = CIV, plotinfo.site_id = SITE, plotinfo.group_id = GROUP;
    saved_year_ = year, saved_tick_ = season_count;
    // The clock stands at year 250, tick 1000, later than the dates the tests give their terms, so
    // a date copied from a term can be told from one read off the clock.
    year = 250, season_count = 1000;
    civ_.id = CIV, group_.id = GROUP, other_.id = OTHER;
    civ_.type = 0, group_.type = 1, other_.type = 0;
    world.entities = {&civ_, &group_, &other_};
    saved_data_ = world.world_data;
    world.world_data = new world_datast();
    auto *site = new world_sitest();
    site->id = SITE;
    site->name.has_name = true;
    site->name.firstname = "oakhollow";
    world.world_data->sites.push_back(site);
    // The civ's one link to the site. It becomes site_links[0], where the land tests look up which
    // seat rules the site.
    auto *link = new entity_site_linkst();
    link->site_id = SITE;
    link->entity_id = CIV;
    civ_.site_links.push_back(link);
    add_figure(DIPLOMAT);
    // Each announcement type gets both display flags, so the report texts checked below do not
    // depend on the configured settings.
    for (uint32_t &f : d_init.announcement_flags) f = ANNOUNCEMENT_FLAG_D_DISPLAY | ANNOUNCEMENT_FLAG_A_DISPLAY;
  }
  ~diplomat_meeting_end() override
  {
    // A unit leaves the world's lists as it goes.
    std::vector<unitst *> units;
    // The units are swapped into a local list first, because deleting one changes the world's
    // list, which must not happen to the list being walked.
    units.swap(world.units_all);
    world.units_active.clear();
    for (unitst *u : units) delete u;
    for (history_figurest *f : world.history.figures) delete f;
    world.history.figures.clear();
    clear_owned_pointer_list(world.history.events);
    for (history_event_collectionst *c : world.history.collections) delete c;
    world.history.collections.clear();
    // Positions, assignments and site links were allocated by the tests and are freed here. The
    // diplomacy states are only dropped from their list, since the peace test stores the addresses
    // of local variables there.
    for (historical_entityst *e : {&civ_, &group_, &other_}) {
      clear_owned_pointer_list(e->positions.own);
      clear_owned_pointer_list(e->positions.assignments);
      clear_owned_pointer_list(e->site_links);
      e->diplomacy_states.clear();
      e->agreement_requests.clear();
    }
    world.entities.clear();
    world.reports.reports.clear();
    world.reports.announcements.clear();
    for (world_sitest *s : world.world_data->sites) delete s;
    world.world_data->sites.clear();
    delete world.world_data;
    world.world_data = saved_data_;
    plotinfo.civ_id = saved_ids_[0], plotinfo.site_id = saved_ids_[1], plotinfo.group_id = saved_ids_[2];
    year = saved_year_, season_count = saved_tick_;
    gamemode = saved_mode_;
  }

  // Inserts by id so the figure list stays ordered whatever order the tests add in. The world's
  // list then holds the only pointer, and the destructor deletes the figure through it.
  static history_figurest &add_figure(int32_t id)
  {
    auto *f = new history_figurest();
    f->global_id = id;
    id_vector_insert(f, world.history.figures, figure_id_key());
    return *f;
  }
  // A unit of the figure; a citizen is a member of the keepstead's group.
  static unitst &add_unit(int32_t id, history_figurest &figure, bool citizen)
  {
    auto *u = new unitst();
    u->id = id;
    // Unit and figure name each other by id, so either can be reached from the other.
    u->hist_figure_id = figure.global_id;
    figure.unit_id = id;
    if (citizen) figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, GROUP, 100);
    id_vector_insert(u, world.units_all);
    return *u;
  }
  // An empty land_name leaves the position without a title of its own, which makes the
  // announcement fall back to a standard one. The flags are sized here so that any position flag
  // can be set or read later.
  static entity_positionst &add_position(int32_t id, const std::string &land_name)
  {
    auto *p = new entity_positionst();
    p->id = id;
    p->land_name = land_name;
    p->flags.resize(POSITION_FLAG_COUNT);
    civ_.positions.own.push_back(p);
    return *p;
  }
  // Sets only the civ, the diplomat and the kind. Terms and lists already in meeting_ stay, so a
  // second call in the same test relies on conclude having emptied them.
  diplomat_meetingst &meeting(int16_t kind = 0)
  {
    meeting_.civ_id = CIV;
    meeting_.diplomat_id = DIPLOMAT;
    meeting_.values[MEETING_KIND_VALUE] = kind;
    return meeting_;
  }
  // The state lands in kind and the topic in values[0]. The term lives on the heap, so the
  // returned reference stays good when the vector of terms grows.
  meeting_termst &term(int16_t state, int16_t topic, int32_t when_year, int32_t when_tick)
  {
    auto t = std::make_unique<meeting_termst>();
    t->kind = state;
    t->values[0] = topic;
    t->numbers[MEETING_TERM_YEAR] = when_year;
    t->numbers[MEETING_TERM_TICK] = when_tick;
    meeting_.terms.push_back(std::move(t));
    return *meeting_.terms.back();
  }
  // Creates the unit on first use and hands back the same one afterwards, so a test may conclude
  // several times without adding unit 900 twice. The figure gets no group link and is no citizen.
  unitst &diplomat_unit()
  {
    if (!diplomat_unit_) diplomat_unit_ = &add_unit(900, *world.history.find_figure(DIPLOMAT), false);
    return *diplomat_unit_;
  }
  static std::vector<int32_t> event_types()
  {
    std::vector<int32_t> types;
    for (const history_eventst *e : world.history.events) types.push_back(e->get_type());
    return types;
  }
  // Gives null both for an index past the end and for an event of another type. The tests compare
  // event_types first, so a wrong list is reported before they rely on the pointer.
  template <class Event>
  static Event *event_at(size_t i)
  {
    return i < world.history.events.size() ? dynamic_cast<Event *>(world.history.events[i]) : nullptr;
  }
  static std::string last_report()
  {
    return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text;
  }

  // Static so that helpers such as add_position, which are static themselves, can reach civ_.
  static historical_entityst civ_, group_, other_;
  diplomat_meetingst meeting_;
  unitst *diplomat_unit_ = nullptr;

private:
  int32_t saved_mode_ = 0, saved_ids_[3] = {}, saved_year_ = 0, saved_tick_ = 0;
  world_datast *saved_data_ = nullptr;
};

historical_entityst diplomat_meeting_end::civ_, diplomat_meeting_end::group_, diplomat_meeting_end::other_;

}  // namespace

TEST_F(diplomat_meeting_end, ContactsAndConcludedTopicsEnterHistoryOnTheirOwnDatesAndTheListsEmpty)
{
  diplomat_meetingst &m = meeting();
  // The three lists run in parallel: index 1 of each gives entity OTHER, year 241 and tick 20,
  // which together make the second event.
  m.ids22 = {OTHER, OTHER}, m.ids23 = {240, 241}, m.ids24 = {10, 20};
  // Five parallel lists describe one concluded topic; topic 5, year 242 and outcome -2 come back
  // out of the event below.
  m.ids17 = {OTHER}, m.values18 = {5}, m.ids19 = {242}, m.ids20 = {30}, m.values21 = {-2};
  m.conclude(diplomat_unit());
  // Contacts are written before concluded topics, two of type 6 and then one of type 8, in list
  // order and not sorted by date.
  ASSERT_EQ(event_types(), (std::vector<int32_t>{6, 6, 8}));
  auto *second = event_at<history_event_first_contactst>(1);
  EXPECT_EQ(second->year, 241);
  EXPECT_EQ(second->seconds, 20);
  EXPECT_EQ(second->contactor_enid, OTHER);
  EXPECT_EQ(second->contacted_enid, CIV);
  EXPECT_EQ(second->site_id, SITE);
  auto *concluded = event_at<history_event_topicagreement_concludedst>(2);
  EXPECT_EQ(concluded->year, 242);
  EXPECT_EQ(concluded->topic, 5);
  EXPECT_EQ(concluded->outcome, -2);
  EXPECT_EQ(concluded->destination_enid, CIV);
  // Emptied lists mean that concluding again finds nothing to record twice.
  EXPECT_TRUE(m.ids22.empty() && m.ids23.empty() && m.ids24.empty());
  EXPECT_TRUE(m.ids17.empty() && m.values18.empty() && m.ids19.empty() && m.ids20.empty() && m.values21.empty());
}

TEST_F(diplomat_meeting_end, OnlyTheDiplomatsOwnLeavingConcludes)
{
  diplomat_meetingst &m = meeting();
  m.ids22 = {OTHER}, m.ids23 = {240}, m.ids24 = {10};
  history_figurest &associate = add_figure(DIPLOMAT + 10);
  // The meeting does name this figure, but as the associate. Its unit leaving must write no event
  // and must keep the pending contact for the diplomat's own departure.
  m.associate_id = associate.global_id;
  m.conclude(add_unit(901, associate, false));
  EXPECT_TRUE(world.history.events.empty());
  EXPECT_EQ(m.ids22.size(), 1u);
}

TEST_F(diplomat_meeting_end, ARunningAgreementPassesToTheEntityAndALostDiplomatVoidsIt)
{
  diplomat_meetingst &m = meeting();
  // State 0 on topic 5 gives event 10 and hands the agreement on to the civ, with first_ids
  // arriving as list1. The next term, state 1, gives event 9 and hands on nothing, so just one
  // request is left.
  meeting_termst &trade = term(0, 5, 245, 100);
  trade.first_ids = {7};
  term(1, 2, 245, 110);
  m.conclude(diplomat_unit());
  EXPECT_EQ(event_types(), (std::vector<int32_t>{10, 9}));
  ASSERT_EQ(civ_.agreement_requests.size(), 1u);
  EXPECT_EQ(civ_.agreement_requests[0]->kind, 5);
  EXPECT_EQ(civ_.agreement_requests[0]->list1, (std::vector<int32_t>{7}));
  EXPECT_TRUE(m.terms.empty());

  // A fresh meeting without terms shows that voiding works on the requests stored with the civ:
  // the loss is recorded first as 13, then 14 for the one pending agreement.
  diplomat_meetingst later;
  later.civ_id = CIV;
  later.void_agreements();
  EXPECT_EQ(event_types(), (std::vector<int32_t>{10, 9, 13, 14}));
  EXPECT_TRUE(civ_.agreement_requests.empty());
  auto *lost = event_at<history_event_diplomat_lostst>(2);
  EXPECT_EQ(lost->loser_enid, CIV);
  EXPECT_EQ(lost->suspect_enid, GROUP);
  EXPECT_EQ(lost->site_id, SITE);
  // Masking with both flags checks two things at once: voided is set and answered is not.
  EXPECT_EQ(later.value15 & (MEETING_FLAG_VOIDED | MEETING_FLAG_ANSWERED), MEETING_FLAG_VOIDED);
}

TEST_F(diplomat_meeting_end, AVoidedVisitRecordsOnlyWhatItsKindAsks)
{
  // A visit of kind 1 records a failed first contact, type 7, with the keepstead's group as the
  // rejector, and no lost diplomat.
  diplomat_meetingst &contact = meeting(1);
  contact.value15 = MEETING_FLAG_ANSWERED;
  contact.void_agreements();
  EXPECT_EQ(event_types(), (std::vector<int32_t>{7}));
  EXPECT_EQ(event_at<history_event_first_contact_failedst>(0)->rejector_enid, GROUP);

  diplomat_meetingst diplomat;
  diplomat.civ_id = CIV;
  diplomat.void_agreements();
  EXPECT_EQ(event_types(), (std::vector<int32_t>{7, 13})) << "no pending agreements: nothing voided";
}

TEST_F(diplomat_meeting_end, AcceptedPeaceEndsTheWarThatNobodyFightsAnyMore)
{
  auto *war = new history_event_collection_warst();
  war->id = 3;
  world.history.collections.push_back(war);
  entity_diplomacy_statest ours, theirs;
  // Both sides point at war 3. The flags differ on purpose: 0x7 becomes 0x4 and 0x3 becomes 0, so
  // peace clears the two low bits and keeps the third.
  ours.other_entity_id = GROUP, ours.state = 1, ours.war = 3, ours.flags = 0x7;
  theirs.other_entity_id = CIV, theirs.state = 1, theirs.war = 3, theirs.flags = 0x3;
  civ_.diplomacy_states = {&ours};
  group_.diplomacy_states = {&theirs};
  meeting();
  // State 2 on topic 1 is the accepted peace, recorded as event 11 rather than the 10 that state 0
  // gives.
  term(2, 1, 246, 50);
  meeting_.conclude(diplomat_unit());
  ASSERT_EQ(event_types(), (std::vector<int32_t>{11}));
  const int32_t peace = world.history.events[0]->id;
  EXPECT_EQ(event_at<history_event_war_peace_acceptedst>(0)->destination_enid, GROUP);
  EXPECT_EQ(ours.state, 0);
  EXPECT_EQ(theirs.state, 0);
  EXPECT_EQ(ours.flags, 0x4);
  EXPECT_EQ(theirs.flags, 0);
  EXPECT_EQ(war->events, (std::vector<int32_t>{peace}));
  // The war ends at the clock's year 250 and tick 1000, not at the 246 and 50 carried by the term.
  EXPECT_EQ(war->end_year, 250);
  EXPECT_EQ(war->end_seconds72, 1000);
  EXPECT_EQ(ours.war, -1);
}

TEST_F(diplomat_meeting_end, AGrantedLandGivesItsCitizenTheOfficeAndAnnouncesTheTitle)
{
  // The first round has no land name and expects LAND_GRANT_TITLE; the second expects the
  // position's own name in the announcement.
  for (const std::string land_name : {"", "the barony"}) {
    SCOPED_TRACE(land_name);
    entity_positionst &baron = add_position(int32_t(civ_.positions.own.size()), land_name);
    // Ids are offset by the number of units so that the rounds do not collide. Round one starts
    // with none and makes figures 501 and 602; with the diplomat three units then exist, so round
    // two makes 504 and 605.
    history_figurest &noble = add_figure(NOBLE + int32_t(world.units_all.size()));
    add_unit(910 + int32_t(world.units_all.size()), noble, true);
    history_figurest &outsider = add_figure(NOBLE + 100 + int32_t(world.units_all.size()));
    add_unit(950 + int32_t(world.units_all.size()), outsider, false);
    meeting();
    meeting_termst &grant = term(0, 3, 246, 60);
    // The two id lists pair up by index: baron with the outsider, baron with the noble, and 77,
    // which is no position of the civ, with the noble. Only the middle pair may produce an office.
    grant.first_ids = {baron.id, baron.id, 77};
    grant.second_ids = {outsider.global_id, noble.global_id, noble.global_id};
    meeting_.conclude(diplomat_unit());

    EXPECT_TRUE(baron.flags.is_set(POSITION_FLAG_HAS_MET_POP_REQ));
    EXPECT_TRUE(baron.flags.is_set(POSITION_FLAG_ACTIVE));
    EXPECT_TRUE(baron.flags.is_set(POSITION_FLAG_HAS_RECEIVED_POSITIONS));
    const entity_position_assignmentst *seat = civ_.positions.assignments.back();
    EXPECT_EQ(seat->position_id, baron.id);
    EXPECT_EQ(seat->histfig, noble.global_id) << "the outsider gets no office";
    EXPECT_TRUE(seat->flags.is_set(0));
    const entity_site_linkst *link = civ_.site_links[0];
    // The site link follows the newest grant, so in the second round it names the second seat.
    EXPECT_EQ(link->first_value, seat->id);
    EXPECT_EQ(link->flags & (ENTITY_SITE_LINK_RULED_BY_SEAT | (1 << 11)), ENTITY_SITE_LINK_RULED_BY_SEAT | (1 << 11));
    std::string site_name;
    world.world_data->find_site(SITE)->name.get_native_name(site_name);
    const std::string title = land_name.empty() ? LAND_GRANT_TITLE : land_name;
    EXPECT_EQ(last_report(), site_name + " and the surrounding lands have been made " + title + ".");
  }
}

TEST_F(diplomat_meeting_end, ElevatingTheLandOfANonCitizenMovesOnlyTheTitleAndFlags)
{
  entity_positionst &baron = add_position(0, "");
  entity_positionst &count = add_position(1, "the county");
  // replaced_by is the step upwards: it names the office that an elevation of the baron's land
  // leads to.
  baron.replaced_by = count.id;
  auto *seat = new entity_position_assignmentst();
  seat->id = 0, seat->position_id = baron.id;
  seat->flags.resize(8);
  seat->flags.set_flag(0);
  history_figurest &holder = add_figure(NOBLE);
  add_unit(920, holder, false);
  seat->histfig = holder.global_id;
  civ_.positions.assignments.push_back(seat);
  civ_.positions.next_assignment_id = 1;
  // The elevation term below carries no ids, so the present office has to be found from this seat
  // id in the site link.
  civ_.site_links[0]->first_value = seat->id;
  meeting();
  term(0, 4, 247, 70);
  meeting_.conclude(diplomat_unit());

  EXPECT_TRUE(count.flags.is_set(POSITION_FLAG_HAS_MET_POP_REQ));
  EXPECT_TRUE(count.flags.is_set(POSITION_FLAG_HAS_MET_MARKET_REQ));
  // The old seat loses flag 0 yet keeps its holder's id, as the non-citizen is moved nowhere.
  EXPECT_FALSE(seat->flags.is_set(0));
  EXPECT_EQ(civ_.positions.assignments.size(), 1u) << "nobody is given the new office";
  EXPECT_EQ(seat->histfig, holder.global_id);
  EXPECT_NE(last_report().find("the county."), std::string::npos) << last_report();
}

TEST_F(diplomat_meeting_end, ElevatingACitizensLandMovesItsHolderToTheHigherOffice)
{
  entity_positionst &baron = add_position(0, "");
  entity_positionst &count = add_position(1, "");
  baron.replaced_by = count.id;
  history_figurest &holder = add_figure(NOBLE);
  add_unit(920, holder, true);
  auto *seat = new entity_position_assignmentst();
  seat->id = 0, seat->position_id = baron.id;
  seat->flags.resize(8);
  civ_.positions.assignments.push_back(seat);
  civ_.positions.next_assignment_id = 1;
  // Installing through assign_position, instead of writing histfig by hand, lets the holder leave
  // the old seat in the usual way later.
  assign_position(holder, seat->id, CIV, 100, false);
  civ_.site_links[0]->first_value = seat->id;
  auto *deputy = new entity_position_assignmentst();
  deputy->id = 1, deputy->position_id = 7;
  // The deputy's seat refers to the baron's by entity and seat id. When the holder moves to the
  // new seat this reference must follow, or it would go on naming an office nobody holds.
  deputy->values[3] = CIV, deputy->values[4] = seat->id;
  civ_.positions.assignments.push_back(deputy);
  civ_.positions.next_assignment_id = 2;
  meeting();
  term(0, 4, 247, 70);
  meeting_.conclude(diplomat_unit());

  ASSERT_EQ(civ_.positions.assignments.size(), 3u);
  EXPECT_EQ(deputy->values[4], civ_.positions.assignments[2]->id) << "a seat naming the old one names the new";
  const entity_position_assignmentst *higher = civ_.positions.assignments[2];
  EXPECT_EQ(higher->position_id, count.id);
  EXPECT_EQ(higher->histfig, holder.global_id);
  EXPECT_EQ(seat->histfig, -1) << "the old office is left";
  EXPECT_EQ(civ_.site_links[0]->first_value, higher->id);
  EXPECT_TRUE(count.flags.is_set(POSITION_FLAG_ACTIVE));
  // With no land name the elevation uses LAND_ELEVATION_TITLE; the added full stop ties the match
  // to the end of the announcement.
  EXPECT_NE(last_report().find(std::string(LAND_ELEVATION_TITLE) + "."), std::string::npos) << last_report();
}
