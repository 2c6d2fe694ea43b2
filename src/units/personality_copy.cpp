// Copying a personality whole, and the need a worshipper has of prayer.
#include <algorithm>
#include <iterator>
#include <memory>

#include "units/personality.h"

namespace {

// Replaces an owning list with separate copies, so each holder can delete its own records. Null
// entries are dropped, which can leave the copy shorter than its source. The two lists must be
// different ones, since the old records are deleted before the source is read.
template <class T>
void clone_owned(std::vector<T *> &to, const std::vector<T *> &from)
{
  for (T *entry : to) delete entry;
  to.clear();
  for (const T *entry : from)
    if (entry) to.push_back(new T(*entry));
}

}  // namespace

void personalityst::copy_from(const personalityst &from)
{
  // Without this test a self-copy would delete the very records it is about to clone.
  if (this == &from) return;
  personalityst &to = *this;
  std::copy(std::begin(from.facets), std::end(from.facets), std::begin(to.facets));
  clone_owned(to.value, from.value);
  clone_owned(to.need, from.need);
  clone_owned(to.circumstances, from.circumstances);
  clone_owned(to.mannerism, from.mannerism);
  to.habit = from.habit;
  clone_owned(to.ethic, from.ethic);
  clone_owned(to.emotions, from.emotions);
  clone_owned(to.goal, from.goal);
  to.ethic_value_default_enid = from.ethic_value_default_enid;
  to.ethic_value_default_cultural_identity_id = from.ethic_value_default_cultural_identity_id;
  to.next_goal_id = from.next_goal_id;
  to.stress = from.stress;
  to.longterm_stress = from.longterm_stress;
  to.mountain = from.mountain;
  to.hardness = from.hardness;
  to.mountain_credit = from.mountain_credit;
  to.time_without_distress = from.time_without_distress;
  to.time_without_eustress = from.time_without_eustress;
  std::copy(std::begin(from.kept_words_a), std::end(from.kept_words_a), std::begin(to.kept_words_a));
  // A null source also drops whatever array the target held, and the bank record below follows the
  // same rule.
  to.uwss_pers_change = from.uwss_pers_change ? std::make_unique<facet_change_arrayst>(*from.uwss_pers_change) : nullptr;
  to.bank = from.bank ? std::make_unique<personality_bank_recordst>(*from.bank) : nullptr;
  to.temptation_greed = from.temptation_greed;
  to.temptation_lust = from.temptation_lust;
  to.temptation_power = from.temptation_power;
  to.temptation_anger = from.temptation_anger;
  to.circumstance_flags = from.circumstance_flags;
  std::copy(std::begin(from.circumstance_values_a), std::end(from.circumstance_values_a),
            std::begin(to.circumstance_values_a));
  std::copy(std::begin(from.circumstance_values_b), std::end(from.circumstance_values_b),
            std::begin(to.circumstance_values_b));
  std::copy(std::begin(from.circumstance_words), std::end(from.circumstance_words), std::begin(to.circumstance_words));
  to.distraction_deadline = from.distraction_deadline;
  // With the focus-current bit clear, the next update_focus recomputes the fraction and the
  // distracted bit from the copied needs. It also unsets the copied deadline if none of them
  // distracts, or renews one that is set.
  to.flags = 0;  // the focus is worked out afresh for the new holder
}

// Tested from the top down, so the first threshold reached decides: 69 misses 90 and 70 and gives
// 2, while 24 or a negative strength gives 0.
int32_t prayer_need_severity(int32_t worship_strength)
{
  if (worship_strength >= 90) return 10;
  if (worship_strength >= 70) return 5;
  if (worship_strength >= 50) return 2;
  if (worship_strength >= 25) return 1;
  return 0;
}
