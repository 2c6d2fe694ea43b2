/*
 * Runs the interrogation list that lies over the justice tab and passes the tab's keys to
 * whichever case list is open. The list remembers only the crime's id: its tick callback and its
 * row opener each look the crime up again, the first to change the interviews, the second to write
 * their state on the row. Key handling goes by the children's names, so at most one list takes the
 * input, and the case commands are reached only while neither is open.
 */
#include "keepstead/justice_questioning.h"

#include <vector>

#include "core/id_vector.h"
#include "history/crime.h"
#include "input/interface_key_ids.h"
#include "keepstead/justice_conviction.h"
#include "keepstead/justice_interviews.h"
#include "ui/text_widgets.h"
#include "ui/unit_list.h"
#include "ui/widget.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

bool listed(const std::vector<crime_partyst> &list, const unitst &unit)
{
  for (const crime_partyst &entry : list)
    if (interview_entry_matches(entry, unit)) return true;
  return false;
}

}  // namespace

const char *interview_status_text(const crimest &crime, const unitst &unit)
{
  // The wanted list is asked first, so a person questioned once and scheduled again reads as
  // scheduled.
  if (listed(crime.wanted, unit)) return "Interview Scheduled";
  if (listed(crime.questioned, unit)) return "Already interviewed";
  // The empty text, never null, stands for no interview; the row opener tests its first character.
  return "";
}

std::shared_ptr<widgets::unit_list> open_interrogate_list(widgets::container &tab, int32_t crime_id)
{
  // Removed first, so that the name leads to one list, the one for the crime chosen now.
  tab.remove_child_by_name(INTERROGATE_LIST_NAME);
  auto list = tab.add_child_named<widgets::unit_list>(INTERROGATE_LIST_NAME);
  list->set_anchor(13);
  list->add_options({widgets::OPTION_PORTRAIT, widgets::OPTION_NAME, widgets::OPTION_NAME_WITH_TRAINING,
                     widgets::OPTION_SELECTION});
  // Only units the player may see; no item can be questioned.
  list->exclusion_filters.push_back(
      [](const widgets::unit_list_record &r) { return !r.unit || r.unit->is_hidden_from_player(); });
  // The boxes start unticked whatever the interviews: the row's words say
  // who is scheduled.
  list->selection_callbacks.push_back([crime_id](const widgets::unit_list_record &r, bool ticked) {
    // The crime may have gone since the list was opened; a tick then does nothing.
    crimest *crime = find_in_id_vector(world.crimes, crime_id);
    if (crime && r.unit) set_interview_scheduled(*crime, *r.unit, ticked);
  });
  list->unit_row_openers.push_back([crime_id](const std::shared_ptr<widgets::container> &row, unitst &unit) {
    const crimest *crime = find_in_id_vector(world.crimes, crime_id);
    const char *words = crime ? interview_status_text(*crime, unit) : "";
    if (!*words) return;
    auto status = row->add_child<widgets::text>(words);
    status->offset_left = 5;
    status->offset_top = 2;
    // The first letter picks the colour: 'I' for a scheduled interview, otherwise the one for
    // "Already interviewed". Rewording either text can change its colour.
    status->fg = *words == 'I' ? 6 : 3;
    status->bright = 1;
  });
  list->request_refresh();
  return list;
}

bool feed_interrogation_keys(widgets::container &tab, const crimest *chosen_case, ui_key_set &keys)
{
  for (const char *name : {INTERROGATE_LIST_NAME, CONVICT_LIST_NAME}) {
    auto open = tab.get_child(name);
    if (!open) continue;
    // Erasing the key both tests for it and uses it up, so nothing later acts on it.
    if (keys.erase(interface_key::STANDARDSCROLL_LEFT)) {
      tab.remove_child_by_name(name);
      tab.arrange();
      return true;
    }
    open->feed(keys);
    // A conviction retires the list; it goes once its input is over.
    if (!(open->flags & widgets::WIDGET_FLAG_ACTIVE)) {
      tab.remove_child_by_name(name);
      tab.arrange();
    }
    // True whether or not the list used the keys, which keeps them from the page underneath.
    return true;
  }
  if (!chosen_case) return false;
  if (keys.erase(interface_key::JUSTICE_INTERROGATE)) {
    open_interrogate_list(tab, chosen_case->id);
    return true;
  }
  if (keys.erase(interface_key::JUSTICE_CONVICT)) {
    open_convict_list(tab, chosen_case->id);
    return true;
  }
  return false;
}
