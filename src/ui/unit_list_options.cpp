// The unit list's column options, their header cells and the sort keys.
#include <utility>

#include "core/text_helpers.h"
#include "defs/creature_flags.h"
#include "input/interface_key_ids.h"
#include "keepstead/profession_order.h"
#include "objects/item.h"
#include "ui/layout.h"
#include "ui/portraits.h"
#include "ui/sort_widget.h"
#include "ui/table.h"
#include "ui/unit_list.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace widgets {

namespace {

// Turns a unit list's option values into header cells and flags, and supplies the orderings behind
// the sortable headers. add_options walks the values in order, keeps each in options, and adds a
// header cell or sets an option bit where the value calls for one. A sortable cell gets its
// ordering by name through sort_key_comparator. The job and skills comparators hold a pointer to
// the list and read its texts and weights at each comparison, so the list must outlive them.
constexpr int32_t NO_SOUL_STRESS = -200000;

// An item takes precedence over a unit here, and a record with neither gives an empty label, which
// sorts first. Lowercasing makes the order ignore case, so "Miner" comes after "carpenter".
std::string profession_label(const unit_list_record &r) {
  std::string label;
  if (r.item)
    r.item->get_full_name(label, 0, -1);
  else if (r.unit)
    r.unit->get_name_for_label(label, false);
  string_to_lower(label);
  return label;
}

// Items and units without a soul share the fallback key, so they tie with each other and sort
// ahead of any stress above -200000.
int32_t stress_key(const unit_list_record &r) {
  if (!r.unit || !r.unit->current_soul) return NO_SOUL_STRESS;
  return r.unit->current_soul->personality.stress;
}

std::pair<int32_t, int32_t> category_keys(const unit_list_record &r) {
  if (r.unit) {
    const unitst &u = *r.unit;
    // The three penalties have different magnitudes, so their sums never collide: an inactive
    // outsider pet gets 11100000 and an active member who can speak gets 0. Within one profession
    // key, being inactive outweighs being an outsider, which outweighs being a pet or unable to
    // speak.
    int32_t k2 = 0;
    if (u.caste_flags.is_set(CASTE_RAW_FLAG_PET) || u.caste_flags.is_set(CASTE_RAW_FLAG_PET_EXOTIC) ||
        !u.can_speak())
      k2 += 100000;
    if (!u.is_player_civ_member()) k2 += 1000000;
    if (u.flags1 & UNIT_FLAGS1_INACTIVE) k2 += 10000000;
    return {get_profession_sort_key(u.profession), k2};
  }
  if (r.item) {
    // Items follow every unit; among themselves they keep an order by id.
    const int32_t k = 0x70000000 | (r.item->id & 0x0fffffff);
    return {k, k};
  }
  return {2000000, 2000000};
}

// The header cell of a sort key: a sort widget named by the key, under which
// the list keeps the key and its direction.
void add_sort_header(unit_list &list, container &header, const char *name, int32_t key, const char *tooltip) {
  auto cell = header.add_child<sort_widget<unit_list>>(&list, sort_key_comparator(list, name));
  cell->name = name;
  cell->bound_keys.insert(key);
  cell->tooltip = std::string(tooltip);
  cell->tooltip_position = TOOLTIP_SCREEN_TOP_RIGHT;
}

}  // namespace

bool compare_entry_names(const unit_list_record &a, const unit_list_record &b) {
  return get_entry_label(a.choice()) < get_entry_label(b.choice());
}

bool compare_entry_professions(const unit_list_record &a, const unit_list_record &b) {
  return profession_label(a) < profession_label(b);
}

bool compare_entry_stress(const unit_list_record &a, const unit_list_record &b) {
  return stress_key(a) < stress_key(b);
}

bool compare_entry_category(const unit_list_record &a, const unit_list_record &b) {
  return category_keys(a) < category_keys(b);
}

unit_list::comparator job_comparator(const unit_list &list) {
  const unit_list *l = &list;
  // Entries without a stored text go last and tie with each other, which keeps the ordering
  // strict. build_single_unit stores the texts, so a unit has none until its row is built with the
  // job option.
  return [l](const unit_list_record &a, const unit_list_record &b) {
    auto ja = l->job_texts.find(a.entry);
    if (ja == l->job_texts.end()) return false;
    auto jb = l->job_texts.find(b.entry);
    if (jb == l->job_texts.end()) return true;
    return ja->second < jb->second;
  };
}

// Sums weight times rating over the soul's skills, with the skill number as index into the
// weights. Weights 3 and 1 with ratings 5 and 2 give 17. Null entries and skill numbers outside
// the array are skipped.
int64_t unit_skill_score(const unit_list_record &record, const std::array<int32_t, UNIT_LIST_SKILL_SLOTS> &weights) {
  if (!record.unit || !record.unit->current_soul) return 0;
  int64_t score = 0;
  for (const unit_skill *s : record.unit->current_soul->skills) {
    if (!s || s->skill < 0 || size_t(s->skill) >= weights.size()) continue;
    // Widened before multiplying, so a large weight cannot overflow 32 bits.
    score += int64_t(weights[size_t(s->skill)]) * s->rating;
  }
  return score;
}

unit_list::comparator skills_comparator(const unit_list &list) {
  const unit_list *l = &list;
  return [l](const unit_list_record &a, const unit_list_record &b) {
    // Reversed on purpose of the order: the highest score comes first, unlike the other keys,
    // which ascend.
    return unit_skill_score(a, l->skill_weights) > unit_skill_score(b, l->skill_weights);
  };
}

unit_list::comparator sort_key_comparator(const unit_list &list, const std::string &name) {
  if (name == "Name") return compare_entry_names;
  if (name == "Cat") return compare_entry_category;
  if (name == "Prof") return compare_entry_professions;
  if (name == "Job") return job_comparator(list);
  if (name == "Stress") return compare_entry_stress;
  if (name == "Skills") return skills_comparator(list);
  // A name that matches no key exactly, case included, gets an empty comparator.
  return {};
}

void unit_list::add_options(const std::vector<int32_t> &values) {
  std::shared_ptr<table> t = get_table();
  container &header = *t->header;
  for (int32_t v : values) {
    // Kept even when it has no header cell, because the row builders go through this same list and
    // look up OPTION_ACTIVITY in it.
    options.push_back(v);
    switch (v) {
    case OPTION_PORTRAIT:
    case OPTION_RECENTER:
    case OPTION_SHEET:
    case OPTION_SPECIALIZATION:
    case OPTION_DETAILS:
      header.add_child<widget>();
      break;
    case OPTION_NAME: {
      // The three sort widgets sit in one outer container so that they take up a single header
      // column.
      auto outer = header.add_child<container>();
      auto sorts = outer->add_child<columns_container>();
      add_sort_header(*this, *sorts, "Name", interface_key::UNITLIST_SORT_NAME, "Sort units by name.");
      add_sort_header(*this, *sorts, "Cat", interface_key::UNITLIST_SORT_CAT, "Sort units by profession category.");
      add_sort_header(*this, *sorts, "Prof", interface_key::UNITLIST_SORT_PROF, "Sort units by profession name.");
      sorts->arrange();
      // Read after arrange(), once the three cells have been laid out.
      outer->min_width = sorts->min_width;
      break;
    }
    case OPTION_JOB:
      add_sort_header(*this, header, "Job", interface_key::UNITLIST_SORT_JOB, "Sort units by job.");
      break;
    case OPTION_HAPPINESS:
      add_sort_header(*this, header, "Stress", interface_key::UNITLIST_SORT_HAPPINESS, "Sort units by stress level.");
      break;
    case OPTION_SKILLS:
      add_sort_header(*this, header, "Skills", interface_key::UNITLIST_SORT_SKILLS, "Sort units by skills.");
      break;
    case OPTION_SELECTION:
      // The test runs on the record passed in at that time, so the group follows later changes of
      // the selection.
      front_groups.push_back([this](const unit_list_record &r) { return selected_test(r); });
      header.add_child<widget>();
      break;
    case OPTION_NAME_WITH_TRAINING:
      option_bits |= UNIT_LIST_NAME_WITH_TRAINING;
      break;
    case OPTION_NO_WORLD_ENTRIES:
      option_bits |= UNIT_LIST_NO_WORLD_ENTRIES;
      break;
    case OPTION_RESERVED:
      option_bits |= UNIT_LIST_RESERVED;
      break;
    case OPTION_ACTIVATE_ON_CURSOR:
      option_bits |= UNIT_LIST_ACTIVATE_ON_CURSOR;
      break;
    default:
      break;
    }
  }
}

}  // namespace widgets
