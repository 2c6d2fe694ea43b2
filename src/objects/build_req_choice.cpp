/*
 * Offers the items that can fill a building's current requirement, and records which of them are
 * chosen. Choices hold indexes into the requirement's found_items, not items, so they are good
 * only until that list is rebuilt. Choosing and unchoosing go through set_candidate_chosen, which
 * keeps the marks, the requirement's count and the group counts equal.
 * build_choices_for_requirement has to run first, and again whenever the current requirement
 * changes.
 */
#include "objects/build_req_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "objects/building_placement.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "objects/job_item_search.h"

namespace {

build_req_itemst *current_requirement_of(buildreqst &req)
{
  if (req.current_requirement < 0 || req.current_requirement >= int32_t(req.requirements.size())) return nullptr;
  return req.requirements[size_t(req.current_requirement)];
}

bool is_chosen(const build_req_itemst &r, int32_t index)
{
  // An index out of range counts as not chosen, which covers the -1 of a single choice not yet
  // filled in.
  return index >= 0 && index < int32_t(r.chosen.size()) && r.chosen[size_t(index)];
}

// The same item chosen for an earlier requirement is not offered again.
bool taken_earlier(const buildreqst &req, const itemst *item)
{
  // Only requirements before the current one are searched, so marks left on later ones do not hold
  // an item back.
  for (int32_t k = 0; k < req.current_requirement && k < int32_t(req.requirements.size()); ++k) {
    const build_req_itemst &earlier = *req.requirements[size_t(k)];
    for (size_t i = 0; i < earlier.found_items.size(); ++i)
      if (earlier.found_items[i] == item && is_chosen(earlier, int32_t(i))) return true;
  }
  return false;
}

std::string lower(std::string s)
{
  // tolower is undefined for negative values, which a plain char may hold for letters beyond
  // ASCII; hence the cast.
  for (char &c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

}  // namespace

void set_candidate_chosen(buildreqst &req, int32_t index, bool chosen)
{
  build_req_itemst *r = current_requirement_of(req);
  // Setting a mark to the value it already has must stop here, or the counts below would move
  // without the mark.
  if (!r || index < 0 || index >= int32_t(r->chosen.size()) || bool(r->chosen[size_t(index)]) == chosen) return;
  r->chosen[size_t(index)] = chosen;
  const int32_t step = chosen ? 1 : -1;
  r->chosen_count = int16_t(r->chosen_count + step);
  for (build_req_choicest *choice : req.choices)
    if (choice->is_group() && choice->covers(index)) static_cast<build_req_choice_genst *>(choice)->chosen += step;
}

void build_req_choice_genst::write_name(const build_req_itemst &req)
{
  name.clear();
  if (candidates.empty()) return;
  // The candidates of a group share type, subtype and material, so the first can name them all.
  // The requirement passed in must be the one whose found_items the indexes were made for.
  const itemst *item = req.found_items[size_t(candidates[0])];
  get_item_type_name(name, item->get_type(), item->get_subtype(), item->get_actual_mat_type(),
                     item->get_actual_mat_index(), int32_t(candidates.size()));
}

int32_t build_req_choice_genst::choose_one(buildreqst &req)
{
  build_req_itemst *r = current_requirement_of(req);
  if (!r) return -1;
  // Picks the nearest candidate still free; on equal distances the earlier one stays. With
  // distances 3, 3 and 7 and the first already chosen, the second is taken.
  int32_t best = -1;
  for (int32_t index : candidates)
    if (!is_chosen(*r, index) && (best == -1 || r->found_distance[size_t(index)] < r->found_distance[size_t(best)]))
      best = index;
  if (best != -1) set_candidate_chosen(req, best, true);
  return best;
}

bool build_req_choice_genst::covers(int32_t index) const
{
  return std::find(candidates.begin(), candidates.end(), index) != candidates.end();
}

void build_req_choice_genst::unchoose_one(buildreqst &req)
{
  const build_req_itemst *r = current_requirement_of(req);
  if (!r) return;
  // Candidates run from near to far, so walking backwards gives up the farthest chosen one. After
  // choosing two of 3, 5 and 9, this drops the 5 and keeps the 3.
  for (auto at = candidates.rbegin(); at != candidates.rend(); ++at)
    if (is_chosen(*r, *at)) {
      set_candidate_chosen(req, *at, false);
      return;
    }
}

void build_req_choice_specst::write_name(const build_req_itemst &req)
{
  name.clear();
  if (candidate >= 0 && candidate < int32_t(req.found_items.size()))
    req.found_items[size_t(candidate)]->get_display_name(name, 0);
}

int32_t build_req_choice_specst::choose_one(buildreqst &req)
{
  const build_req_itemst *r = current_requirement_of(req);
  if (!r || is_chosen(*r, candidate)) return -1;
  set_candidate_chosen(req, candidate, true);
  return candidate;
}

void build_req_choice_specst::unchoose_one(buildreqst &req) { set_candidate_chosen(req, candidate, false); }

int32_t build_req_choice_specst::number_chosen() const
{
  // The call brings no request along, so the mark is looked up through `owner`; without one the
  // answer is 0.
  if (!owner) return 0;
  const int32_t k = owner->current_requirement;
  if (k < 0 || k >= int32_t(owner->requirements.size())) return 0;
  return is_chosen(*owner->requirements[size_t(k)], candidate) ? 1 : 0;
}

void build_choices_for_requirement(buildreqst &req)
{
  // The old choices go first because their indexes refer to the list replaced below. With no valid
  // requirement the list of choices stays empty.
  req.clear_choices();
  build_req_itemst *r = current_requirement_of(req);
  if (!r) return;
  std::vector<itemst *> found;
  collect_matching_items(*r, found);
  // Nearest first: planar distance plus the levels between.
  std::vector<std::pair<int32_t, itemst *>> ranked;
  for (itemst *item : found) {
    if (taken_earlier(req, item)) continue;
    int16_t x = 0, y = 0, z = 0;
    item_search_position(*item, x, y, z);
    // An x of -30000 is no place on the map, so the item cannot be ranked.
    if (x == -30000) continue;
    // A diagonal step counts as one: 5 tiles east, 3 south and 2 levels down is max(5, 3) + 2 = 7.
    const int32_t d = std::max(std::abs(x - req.position[0]), std::abs(y - req.position[1])) +
                      std::abs(z - req.position[2]);
    ranked.emplace_back(d, item);
  }
  // Stable, so items equally far away keep the order in which they were collected.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  r->found_items.clear();
  r->found_distance.clear();
  for (const auto &[d, item] : ranked) {
    r->found_items.push_back(item);
    r->found_distance.push_back(d);
  }
  // found_items, found_distance and chosen run in parallel and must keep the same length.
  // Rebuilding forgets what was chosen for this requirement before.
  r->chosen.assign(r->found_items.size(), 0);
  r->chosen_count = 0;
  for (int32_t i = 0; i < int32_t(r->found_items.size()); ++i) {
    const itemst *item = r->found_items[size_t(i)];
    build_req_choice_genst *group = nullptr;
    for (build_req_choicest *choice : req.choices) {
      // The cast holds because the choices were cleared above and only groups are added in this
      // loop. candidates[0] exists because a new group receives its first index in the same pass.
      const itemst *first = r->found_items[size_t(static_cast<build_req_choice_genst *>(choice)->candidates[0])];
      if (first->get_type() == item->get_type() && first->get_subtype() == item->get_subtype() &&
          first->get_actual_mat_type() == item->get_actual_mat_type() &&
          first->get_actual_mat_index() == item->get_actual_mat_index()) {
        group = static_cast<build_req_choice_genst *>(choice);
        break;
      }
    }
    if (!group) {
      group = new build_req_choice_genst;
      // The items come nearest first, so the one that opens a group gives its smallest distance,
      // and the groups end up in order of distance too.
      group->distance = r->found_distance[size_t(i)];
      req.choices.push_back(group);
    }
    group->candidates.push_back(i);
  }
  for (build_req_choicest *choice : req.choices) {
    // Names wait until the groups are full, since a group's name is built with its number of
    // candidates.
    choice->write_name(*r);
    choice->name = lower(choice->name);
  }
}

bool requirement_is_satisfied(const buildreqst &req)
{
  if (req.current_requirement < 0 || req.current_requirement >= int32_t(req.requirements.size())) return false;
  const build_req_itemst &r = *req.requirements[size_t(req.current_requirement)];
  // Counts the marks themselves rather than reading chosen_count; a min_count of 0 is met with
  // nothing chosen.
  int32_t chosen = 0;
  for (uint8_t mark : r.chosen) chosen += mark ? 1 : 0;
  return chosen >= r.min_count;
}

void apply_material_filter(buildreqst &req, const std::string &filter)
{
  const std::string wanted = lower(filter);
  // Each choice is set either way, so shortening the filter brings hidden ones back.
  for (build_req_choicest *choice : req.choices)
    choice->shown = wanted.empty() || lower(choice->name).find(wanted) != std::string::npos;
}
