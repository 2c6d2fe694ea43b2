/*
 * Fills the seats of the site government that no other position appoints. hold_elections lists the
 * seats that are due, and elect then gathers voters and candidates for each, runs ballots until
 * one candidate is left, and announces and installs the winner. Seats are voted on one after
 * another, so a later vote sees the offices handed out by an earlier one. A re-elected holder
 * keeps the seat untouched, without going through install.
 */
#include "keepstead/elections.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "history/entity.h"
#include "history/figure_positions.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "units/personality.h"
#include "units/unit_relationship.h"
#include "units/unit.h"
#include "units/unit_bookkeeping.h"
#include "units/unit_lookup.h"
#include "units/unit_positions.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_ELECTION_RESULTS = 266;
constexpr int32_t CIRCUMSTANCE_ELECTED = 66, CIRCUMSTANCE_REELECTED = 67;
// The new holder's settling-in counter.
constexpr int16_t STATUS_NEW_OFFICE = 8;
constexpr int32_t NEW_OFFICE_TICKS = 100800;

struct candidatest {
  nemesis_recordst *record = nullptr;
  int32_t votes = 0;
  int32_t skill_score = 0;
};

bool is_soldier(int16_t profession)
{
  return profession >= PROFESSION_HAMMERMAN && profession <= PROFESSION_RECRUIT;
}

// Adds up the positive ratings in the wanted skills. A record without a loaded unit or soul scores
// 0 but may still stand.
int32_t skill_score(const nemesis_recordst &record, const std::vector<int16_t> &skills)
{
  const unit_soulst *soul = record.unit ? record.unit->current_soul : nullptr;
  if (!soul) return 0;
  int32_t score = 0;
  for (int16_t skill : skills)
    for (const unit_skill *s : soul->skills)
      if (s && s->skill == skill && s->rating > 0) score += s->rating;
  return score;
}

// What the voter makes of the candidate: its skills, and the voter's regard
// for the person when both are figures.
int32_t vote_score(const nemesis_recordst &voter, const candidatest &candidate)
{
  int32_t score = candidate.skill_score;
  if (voter.figure && candidate.record->figure) {
    relationship_evaluationst opinion;
    voter.figure->evaluate_relationship_with(opinion, candidate.record->figure, -1, candidate.record->figure, 0);
    // Only a tenth of the regard counts, so a regard of 50 weighs as much as 5 skill ratings.
    score += opinion.score / 10;
  }
  return score;
}

void remove_candidate(std::vector<candidatest> &candidates, size_t index)
{
  candidates.erase(candidates.begin() + std::ptrdiff_t(index));
}

// Ballots until one candidate stands: each voter backs its best candidate (a
// draw among the equal), those under half the leader's votes are cut, and
// with none cut the last two are decided by votes or a draw, or the lowest
// of three or more goes.
void run_ballots(std::vector<candidatest> &candidates, const std::vector<nemesis_recordst *> &voters)
{
  // Each pass removes at least one candidate, so the loop ends. Votes are counted afresh each
  // time, letting the backers of a removed candidate choose again.
  while (candidates.size() > 1) {
    int32_t highest = 0;
    for (candidatest &c : candidates) c.votes = 0;
    for (const nemesis_recordst *voter : voters) {
      std::vector<size_t> best;
      int32_t best_score = 0;
      for (size_t i = 0; i < candidates.size(); ++i) {
        const int32_t score = vote_score(*voter, candidates[i]);
        // The test for an empty list lets the first candidate lead even with a negative score, so
        // every voter has someone to back.
        if (best.empty() || score > best_score) {
          best.assign(1, i);
          best_score = score;
        } else if (score == best_score) {
          best.push_back(i);
        }
      }
      candidatest &chosen = candidates[best[random_below(uint32_t(best.size()))]];
      if (++chosen.votes > highest) highest = chosen.votes;
    }
    bool cut = false;
    int32_t lowest = 1000000000;
    // Walking from the back keeps the indices still to be visited valid after an erase.
    for (size_t i = candidates.size(); i-- > 0;) {
      // The half is rounded down: with a leader on 9 votes the bar is 4, so 3 votes are cut and 4
      // stay.
      if (candidates[i].votes < highest / 2) {
        remove_candidate(candidates, i);
        cut = true;
      } else if (candidates[i].votes < lowest) {
        lowest = candidates[i].votes;
      }
    }
    if (cut) continue;
    if (candidates.size() == 2) {
      size_t loser = candidates[0].votes < candidates[1].votes ? 0 : 1;
      if (candidates[0].votes == candidates[1].votes) loser = size_t((mt_genrand() % MT_RANDOM_MODULUS) >> 30);
      remove_candidate(candidates, loser);
      break;
    }
    // lowest stays fixed here, so candidates tied on it go one by one, in random order, until two
    // remain or none has that count. Votes of 5, 3, 3, 3 lose two of the threes; 6, 5, 4, 3 lose
    // only the last. The survivors then face a new ballot.
    while (candidates.size() >= 3) {
      std::vector<size_t> weakest;
      for (size_t i = candidates.size(); i-- > 0;)
        if (candidates[i].votes == lowest) weakest.push_back(i);
      if (weakest.empty()) break;
      remove_candidate(candidates, weakest[random_below(uint32_t(weakest.size()))]);
    }
  }
}

void announce_result(unitst &winner, const entity_positionst &position, bool reelected)
{
  std::string text;
  winner.get_name_with_training(text, false);
  if (reelected) {
    text += " has been re-elected.";
  } else {
    text += " has been elected ";
    text += position.get_title(winner.sex, false, false);
    if (position.land_holder > 0 && plotinfo.site) {
      std::string site_name;
      plotinfo.site->name.get_translated_name(site_name, true, false);
      text += " of " + site_name;
    }
    text += ".";
  }
  thought_circumstancest thought;
  thought.kind = reelected ? CIRCUMSTANCE_REELECTED : CIRCUMSTANCE_ELECTED;
  thought.strength = 100;
  // The winner gets the emotion even when the announcement itself is switched off.
  winner.add_emotion(thought);
  if (!is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_ELECTION_RESULTS)) return;
  announcement_requestst request;
  request.type = ANNOUNCEMENT_ELECTION_RESULTS;
  request.color = 7;
  request.bright = 1;
  request.display_time = 5000;
  request.pos.x = winner.pos.x;
  request.pos.y = winner.pos.y;
  request.pos.z = winner.pos.z;
  request.unit_a = &winner;
  add_announcement(world.reports, text, request);
}

// A figure without a position in the group gives 0, which lets install compare the values before
// and after a seat is lost.
int32_t highest_precedence(const history_figurest &figure, int32_t group)
{
  const entity_positionst *held = figure.get_highest_position(group, nullptr, nullptr);
  return held ? held->precedence : 0;
}

// The winner takes the seat from its holder, who keeps its mandates and
// demands only while it holds another office of the group.
void install(historical_entityst &group, const entity_positionst &position, entity_position_assignmentst &seat,
             nemesis_recordst &winner)
{
  if (winner.unit) winner.unit->set_status_counter(STATUS_NEW_OFFICE, NEW_OFFICE_TICKS);
  if (history_figurest *old = seat.histfig == -1 ? nullptr : world.history.find_figure(seat.histfig)) {
    // This must be read before the links are removed. If it was 30 and no position is left, 30 > 0
    // ends the mandates and demands; if another position still gives 30, they stay.
    const int32_t before = highest_precedence(*old, group.id);
    remove_position_links(*old, seat.id, group.id, true, true);
    if (before > highest_precedence(*old, group.id))
      if (unitst *unit = find_unit_by_id(world.units_all, old->unit_id)) {
        end_mandates(*unit);
        unit->clear_demands();
      }
  }
  // The figure is present because elect lets only records with one stand. The seat is assigned
  // before on_position_taken is told of it.
  assign_position(*winner.figure, seat.id, group.id, 100);
  id_vector_insert(&winner, world.nemesis.in_office);
  on_position_taken(&group, &position, &winner);
}

// A founding vote differs in two ways: soldiers may stand from the start, and the result is not
// announced. With no voters or no candidates the seat stays as it was.
void elect(historical_entityst &group, const entity_positionst &position, entity_position_assignmentst &seat,
           bool founding)
{
  std::vector<nemesis_recordst *> voters;
  for (unitst *unit : world.units_active) {
    if (!unit || !is_position_eligible(*unit)) continue;
    if (nemesis_recordst *record = unit->get_nemesis_record()) voters.push_back(record);
  }
  if (voters.empty()) return;
  std::vector<int16_t> skills;
  get_responsibility_skills(position, skills);
  std::vector<candidatest> candidates;
  auto may_stand = [&](const nemesis_recordst *r) {
    return r->figure && can_hold_position(*r->figure, &position, &group, nullptr, false);
  };
  // A record without a unit cannot be checked for a soldier's profession and is let through. The
  // skill score is taken once here, since the ballots reuse it for every voter.
  for (nemesis_recordst *record : voters)
    if (may_stand(record) && (founding || !record->unit || !is_soldier(record->unit->profession)))
      candidates.push_back({record, 0, skill_score(*record, skills)});
  // Soldiers stand after all when nobody else may.
  if (candidates.empty())
    for (nemesis_recordst *record : voters)
      if (may_stand(record)) candidates.push_back({record, 0, skill_score(*record, skills)});
  if (candidates.empty()) return;
  run_ballots(candidates, voters);
  nemesis_recordst &winner = *candidates.front().record;
  // Compared before install, while the seat still names its old holder; afterwards the winner
  // could always look re-elected.
  const bool reelected = winner.figure->global_id == seat.histfig;
  if (!founding && winner.unit) announce_result(*winner.unit, position, reelected);
  if (!reelected) install(group, position, seat, winner);
}

}  // namespace

void hold_elections(bool founding)
{
  historical_entityst *group = plotinfo.site_government;
  const bool requested = (plotinfo.progress_flags & PLOTINFO_PROGRESS_POSITIONS_REQUESTED) != 0;
  // Both values must match exactly, so a call at any other tick does not count as the yearly vote.
  const bool election_moment = season_timer == 2000 && season == 1;
  if (group) {
    // The seats due are chosen before any vote changes who holds what.
    std::vector<std::pair<entity_position_assignmentst *, const entity_positionst *>> due;
    for (entity_position_assignmentst *seat : group->positions.assignments) {
      if (!seat || !seat->flags.is_set(0)) continue;
      const entity_positionst *position = find_in_id_vector_or_null(group->positions.own, seat->position_id);
      if (!position || !position->appointed_by.empty()) continue;
      const bool vacant = seat->histfig == -1;
      // Without a pending request, every elected position is due, and the others only at the
      // founding. With one, vacant seats of either kind are due, and occupied elected seats only
      // at the election moment.
      const bool is_due = position->flags.is_set(POSITION_FLAG_ELECTED)
                              ? !requested || vacant || election_moment
                              : (requested ? vacant : founding);
      if (is_due) due.emplace_back(seat, position);
    }
    for (const auto &[seat, position] : due) elect(*group, *position, *seat, founding);
  }
  // The request is cleared even when there is no government or no seat was filled, so a seat left
  // empty is not retried on its account.
  plotinfo.progress_flags &= ~PLOTINFO_PROGRESS_POSITIONS_REQUESTED;
}
