/*
 * Builds what the player sees of one open or cold case and carries out a conviction. The details'
 * two buttons lay their lists over the host container, and the callbacks keep the crime's id,
 * looking the crime up again when they run. Choosing a row of the Convict list leads to
 * crimest_convict, which writes the convict on the crime, counts heavy sentences, records a
 * history event, spreads the feelings and asks for the tab to be rebuilt. The count of accusing
 * reports feeds both the list's order and the scores that compute_involvement stores.
 */
#include "keepstead/justice_conviction.h"

#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "defs/converters/calendar_words.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_event_hf_convicted.h"
#include "history/identity.h"
#include "history/incident.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/info_window_state.h"
#include "keepstead/justice_cases.h"
#include "keepstead/justice_interviews.h"
#include "keepstead/justice_pages.h"
#include "keepstead/justice_questioning.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/layout.h"
#include "ui/nineslice.h"
#include "ui/table.h"
#include "ui/text_widgets.h"
#include "ui/unit_list.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Witness kinds of the reports the tab reads.
enum : int32_t {
  REPORT_FOUND_BODY = 1,
  REPORT_OBJECT_MISSING = 2,
  REPORT_OBJECT_DISTURBED = 3,
  REPORT_SAW_ADMIRING = 4,
  REPORT_CONFESSION = 5,
  REPORT_IMPLICATION = 6,
};

// What citizens, the victim and its family feel about a conviction.
enum : int32_t {
  THOUGHT_DEAD_CONVICTED = 174,
  THOUGHT_ANIMAL_CONVICTED = 175,
  THOUGHT_VICTIM_CONVICTED = 176,
  THOUGHT_RECEIVED_JUSTICE = 177,
  THOUGHT_FAMILY_RECEIVED_JUSTICE = 178,
};

// Compared with punishment[0], which the event takes as its hammerstrokes: 50 or more is counted
// in the statistics, 49 is not.
constexpr int32_t DEATH_SENTENCE_STRIKES = 50;

// Lower ranks sort first and do not follow the numbers of the kinds: a confession is kind 5 but
// ranks 0. A kind without a case of its own lands behind the listed ones.
int32_t report_rank(int32_t kind)
{
  switch (kind) {
  case REPORT_CONFESSION: return 0;
  case REPORT_IMPLICATION: return 1;
  case 0: return 2;
  case REPORT_FOUND_BODY: return 3;
  case REPORT_SAW_ADMIRING: return 4;
  case REPORT_OBJECT_MISSING: return 5;
  case REPORT_OBJECT_DISTURBED: return 6;
  default: return 1000000;
  }
}

// Looks through units_all rather than units_active. The id -1 stands for no unit, so callers must
// be ready for null.
unitst *unit_of(int32_t unit_id) { return unit_id == -1 ? nullptr : find_unit_by_id(world.units_all, unit_id); }

// Inactive and neither gone from the map nor waiting to arrive.
bool is_dead(const unitst &unit)
{
  return (unit.flags1 & UNIT_FLAGS1_INACTIVE) && !(unit.flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING));
}

std::string justice_unit_name(const unitst &unit)
{
  std::string name;
  unit.get_name_with_training(name, false);
  return name;
}

// The witness as the law knew it: the figure it went by under its own name,
// else the identity it showed, else its unit, else the fixed word.
std::string reporter_name(const witness_reportst &report, const char *fallback)
{
  std::string name;
  // The ids alone choose the branch. A figure id that finds no figure does not fall through to the
  // identity: the name stays empty and the reporter's unit is tried next.
  if (report.identity_figure_id != -1) {
    if (const history_figurest *figure = world.history.find_figure(report.identity_figure_id))
      figure->name.get_translated_name(name, true, false);
  } else if (report.identity_id != -1) {
    if (const identityst *identity = find_in_id_vector(world.identities, report.identity_id))
      identity->name.get_translated_name(name, true, false);
  }
  if (!name.empty()) return name;
  if (const unitst *unit = unit_of(report.reporter_unit_id)) return justice_unit_name(*unit);
  return fallback;
}

std::string justice_unit_name_or(int32_t unit_id, const char *fallback)
{
  if (const unitst *unit = unit_of(unit_id)) return justice_unit_name(*unit);
  return fallback;
}

std::shared_ptr<widgets::text_truncated> add_truncated_line(widgets::container &rows, const std::string &words,
                                                            int16_t fg, bool bright)
{
  auto line = rows.add_child<widgets::text_truncated>(words);
  line->truncation_flags = widgets::TRUNCATE_ABBREVIATE | widgets::TRUNCATE_ELLIPSIS;
  line->min_width = 0;
  line->set_anchor(9);
  line->fg = fg;
  line->bright = bright ? 1 : 0;
  return line;
}

void add_plain_line(widgets::container &rows, const std::string &words, int16_t fg, bool bright)
{
  auto line = rows.add_child<widgets::text>(words);
  line->set_anchor(9);
  line->min_height = 1;
  line->fg = fg;
  line->bright = bright ? 1 : 0;
}

std::string dated(const char *label, int32_t tick, int32_t year_of)
{
  std::string out = label;
  append_day_and_month(tick, out);
  out += ", " + std::to_string(year_of);
  return out;
}

// One of the case's two buttons: a frame, its label, the tooltip at the
// screen's top right, its key and what it does.
void add_case_button(widgets::container &row, const char *label, const char *tip, int32_t key, int32_t width,
                     std::function<void()> action)
{
  auto button = row.add_child<widgets::container>();
  button->name = label;
  button->min_height = 3;
  button->min_width = width;
  auto frame = button->add_child<widgets::nineslice_horizontal>(interface_graphic(TS_HORIZONTAL_OPTION_CONFIRM));
  frame->set_anchor(13);
  auto words = button->add_child<widgets::text>(label);
  words->set_anchor(7);
  words->offset_left = 1;
  button->tooltip = std::string(tip);
  button->tooltip_position = widgets::TOOLTIP_SCREEN_TOP_RIGHT;
  button->bound_keys.insert(key);
  button->add_activation_callback([action = std::move(action)](widgets::widget &) {
    action();
    return true;
  });
}

// The citizens a conviction touches: alive, of the player's civilisation,
// in no strange mood and with a soul.
template <class F>
void for_each_citizen(F &&fn)
{
  // The list is being walked while fn runs, so fn must not add or remove active units.
  for (unitst *unit : world.units_active)
    if (unit && !is_dead(*unit) && unit->is_player_civ_member() && unit->mood == -1 && unit->current_soul) fn(*unit);
}

void feel(unitst &unit, int32_t kind, int32_t strength)
{
  thought_circumstancest thought;
  thought.kind = kind;
  thought.strength = strength;
  unit.add_emotion(thought);
}

// The three citizen-wide reactions are tested separately, so one conviction can set off several:
// convicting the victim, when it is an animal and not the criminal, gives each citizen both the
// animal and the victim thought. The victim and its family react afterwards, whether or not the
// convict did the deed.
void feel_conviction(const crimest &crime, unitst &convict)
{
  const bool is_criminal = convict.id == crime.criminal.unit_id;
  const history_figurest *figure =
      convict.hist_figure_id == -1 ? nullptr : world.history.find_figure(convict.hist_figure_id);
  if (is_dead(convict) && figure) {
    const incidentst *incident =
        crime.incident_id == -1 ? nullptr : find_in_id_vector(world.incidents, crime.incident_id);
    // True when the convict died before the deed. With an incident in year 100 at tick 6000, a
    // death in year 100 at tick 5000 counts, one at tick 6000 does not. Without a known incident
    // this reaction is left out.
    if (incident && (figure->died_year < incident->year ||
                     (figure->died_year == incident->year && figure->died_season_count < incident->tick)))
      for_each_citizen([](unitst &u) { feel(u, THOUGHT_DEAD_CONVICTED, 100); });
  }
  if (!convict.can_learn() && !is_criminal)
    for_each_citizen([](unitst &u) { feel(u, THOUGHT_ANIMAL_CONVICTED, 100); });
  if (convict.id == crime.victim_unit_id && !is_criminal)
    for_each_citizen([](unitst &u) { feel(u, THOUGHT_VICTIM_CONVICTED, 100); });
  unitst *victim = unit_of(crime.victim_unit_id);
  // When the victim itself is convicted, neither it nor its family feels that justice was done.
  if (!victim || victim == &convict) return;
  // A dead victim is passed over without returning, so that its relatives below still get their
  // thought.
  if (!is_dead(*victim) && victim->mood == -1) feel(*victim, THOUGHT_RECEIVED_JUSTICE, 100);
  const history_figurest *victim_figure =
      victim->hist_figure_id == -1 ? nullptr : world.history.find_figure(victim->hist_figure_id);
  if (!victim_figure) return;
  std::vector<int32_t> relatives;
  std::vector<int16_t> codes;
  std::vector<bool> single;
  victim_figure->get_relatives(relatives, codes, single);
  for (int32_t relative_id : relatives) {
    unitst *relative = get_unit_by_figure_id(world.units_all, relative_id);
    // Relatives come as figure ids, and one without a unit is skipped. The convict is left out
    // even when it belongs to the victim's family.
    if (relative && !is_dead(*relative) && relative != &convict && relative->mood == -1)
      feel(*relative, THOUGHT_FAMILY_RECEIVED_JUSTICE, 50);
  }
}

// Each term outweighs the smaller ones together, so accusations decide first. Two accusations
// against a living citizen who can learn give 200000 + 1000 + 100 + 1 = 201101, while a dead
// animal accused once, at 100000, still stands above an unaccused living citizen at 1101.
int32_t involvement_score(const crimest &crime, const unitst &unit)
{
  int32_t score = 100000 * count_accusations(crime, unit.id);
  if (unit.can_learn()) score += 1000;
  if (unit.is_player_civ_member()) score += 100;
  if (!is_dead(unit)) score += 1;
  return score;
}

// An older list of the same name is removed first, so pressing the button twice leaves one list.
// The host owns the new list, and the returned reference is good only while the host keeps it.
widgets::unit_list &suspect_list(widgets::container &host, const char *name, const crimest &crime)
{
  host.remove_child_by_name(name);
  auto list = host.add_child_named<widgets::unit_list>(name);
  list->set_anchor(13);
  list->add_options({widgets::OPTION_PORTRAIT, widgets::OPTION_NAME, widgets::OPTION_NAME_WITH_TRAINING});
  list->exclusion_filters.push_back(
      [](const widgets::unit_list_record &r) { return !r.unit || r.unit->is_hidden_from_player(); });
  // The accusations beside each name; the most accused first.
  const int32_t crime_id = crime.id;
  // The row looks the crime up by id each time it is built. If the crime is not found, the count
  // is 0 and the row reads \"No witnesses\".
  list->unit_row_openers.push_back([crime_id](const std::shared_ptr<widgets::container> &row, unitst &unit) {
    const crimest *c = find_in_id_vector(world.crimes, crime_id);
    const int32_t n = c ? count_accusations(*c, unit.id) : 0;
    auto cell = row->add_child<widgets::container>();
    cell->min_width = 14;
    cell->min_height = 2;
    auto count = cell->add_child<widgets::text>(n < 1    ? std::string("No witnesses")
                                                : n == 1 ? std::string("1 witness")
                                                         : std::to_string(n) + " witnesses");
    count->fg = n < 1 ? 6 : 2;
    count->bright = n < 1 ? 0 : 1;
    if (is_dead(unit)) {
      auto gone = cell->add_child<widgets::text>("Deceased");
      gone->offset_top = 1;
      gone->fg = 5;
    }
  });
  // The most involved first, then by name.
  list->sort_keys.push_back({[crime_id](const widgets::unit_list_record &a, const widgets::unit_list_record &b) {
                               const crimest *c = find_in_id_vector(world.crimes, crime_id);
                               // With the crime or a unit missing, a record that has a unit goes
                               // before one that has none, and other pairs count as equal. This
                               // keeps the comparison consistent in both directions, as sorting
                               // requires.
                               if (!c || !a.unit || !b.unit) return bool(a.unit) && !b.unit;
                               return involvement_score(*c, *a.unit) > involvement_score(*c, *b.unit);
                             },
                             "Crime"});
  list->sort_keys.push_back({widgets::compare_entry_names, "Name"});
  list->request_refresh();
  return *list;
}

}  // namespace

int32_t witness_report_kind(const witness_reportst &report) { return report.record_values[2]; }

// Reports of equal rank that both name an accused, or both name nobody, compare as equal, and the
// stable sort in make_case_details then leaves them in the crime's own order.
bool witness_report_before(const witness_reportst &a, const witness_reportst &b)
{
  const int32_t ra = report_rank(witness_report_kind(a)), rb = report_rank(witness_report_kind(b));
  if (ra != rb) return ra < rb;
  return a.accused_unit_id != -1 && b.accused_unit_id == -1;
}

int32_t count_accusations(const crimest &crime, int32_t unit_id)
{
  return int32_t(std::count_if(crime.reports.begin(), crime.reports.end(), [unit_id](const witness_reportst &r) {
    // Reports that accuse nobody hold -1 as well, so without the first test asking about unit -1
    // would count all of them.
    return unit_id != -1 && r.accused_unit_id == unit_id;
  }));
}

std::shared_ptr<widgets::rows_container> make_witness_report_lines(const crimest &crime,
                                                                   const witness_reportst &report)
{
  auto lines = std::make_shared<widgets::rows_container>();
  lines->set_anchor(9);
  add_truncated_line(*lines, "Witness: " + reporter_name(report, "unknown") + ".", 7, true);
  const int32_t kind = witness_report_kind(report);
  if (report.accused_unit_id == -1) {
    std::string event;
    switch (kind) {
    case REPORT_FOUND_BODY: event = "Found the body."; break;
    case REPORT_OBJECT_MISSING: event = "Saw that the object was missing."; break;
    case REPORT_OBJECT_DISTURBED: event = "Saw that the object was disturbed."; break;
    case REPORT_SAW_ADMIRING: event = "Saw somebody admire the object."; break;
    default: break;
    }
    // A kind without words here, such as 0, still adds its empty line, so a report takes four
    // lines in either branch.
    add_truncated_line(*lines, event, 6, false);
  } else {
    const std::string accused = justice_unit_name_or(report.accused_unit_id, "somebody");
    add_truncated_line(*lines, (kind == REPORT_IMPLICATION ? "Implicates: " : "Accuses: ") + accused + ".", 6, true);
  }
  // The report keeps when it was told; the deed's own date is the crime's.
  add_plain_line(*lines, dated("Date: ", crime.tick, crime.year), 7, false);
  add_plain_line(*lines, dated("Reported: ", report.tick, report.year), 7, false);
  return lines;
}

std::shared_ptr<widgets::rows_container> make_case_details(const crimest &crime,
                                                           const std::weak_ptr<widgets::container> &host)
{
  auto details = std::make_shared<widgets::rows_container>();
  details->set_anchor(13);
  details->add_child(make_case_summary(crime));
  auto buttons = details->add_child<widgets::columns_container>();
  buttons->name = "Buttons";
  buttons->min_height = 4;
  const int32_t crime_id = crime.id;
  // The host is held weakly: if the details are placed inside it, a strong pointer here would make
  // it keep itself alive. Once the host is gone, pressing the button does nothing.
  add_case_button(*buttons, "Interrogate", "Interrogate suspects for wrongdoing.", interface_key::JUSTICE_INTERROGATE,
                  13, [host, crime_id] {
                    if (auto shown = host.lock()) open_interrogate_list(*shown, crime_id);
                  });
  add_case_button(*buttons, "Convict", "Convict a suspect for this crime.", interface_key::JUSTICE_CONVICT, 9,
                  [host, crime_id] {
                    if (auto shown = host.lock()) open_convict_list(*shown, crime_id);
                  });
  if (crime.reports.empty()) {
    add_plain_line(*details, "No witnesses.", 5, true);
    return details;
  }
  auto reports = details->add_child<widgets::scroll_rows>();
  reports->name = "Witness reports";
  reports->set_anchor(13);
  reports->spacing = 1;
  // Pointers are sorted instead of the reports, because the crime is const and keeps its own
  // order. They serve only within this function.
  std::vector<const witness_reportst *> order;
  for (const witness_reportst &r : crime.reports) order.push_back(&r);
  std::stable_sort(order.begin(), order.end(),
                   [](const witness_reportst *a, const witness_reportst *b) { return witness_report_before(*a, *b); });
  for (const witness_reportst *r : order) reports->add_child(make_witness_report_lines(crime, *r));
  return details;
}

std::shared_ptr<widgets::unit_list> open_convict_list(widgets::container &host, int32_t crime_id)
{
  const crimest *crime = find_in_id_vector(world.crimes, crime_id);
  if (!crime) return nullptr;
  widgets::unit_list &list = suspect_list(host, CONVICT_LIST_NAME, *crime);
  // The list's own openers capture this plain pointer. A shared one would make the list own
  // itself, and it would not be freed.
  widgets::unit_list *raw = &list;
  list.unit_row_openers.push_back([crime_id, raw](const std::shared_ptr<widgets::container> &row, unitst &unit) {
    // The rows all bind the same key, so the callback below has to find out which row is meant.
    row->bound_keys.insert(interface_key::SELECT);
    const int32_t unit_id = unit.id;
    widgets::widget *row_raw = row.get();
    row->add_activation_callback([crime_id, raw, unit_id, row_raw](widgets::widget &) {
      // Only the row under the cursor: the list moves the cursor to the
      // clicked row before the row hears the click.
      auto table = raw->get_table();
      const auto &rows = table->body->children;
      // The range is tested before indexing, since a cursor of -1 or one past the built rows would
      // read outside the vector.
      if (raw->cursor_row < 0 || size_t(raw->cursor_row) >= rows.size() ||
          rows[size_t(raw->cursor_row)].get() != row_raw)
        return false;
      // Both are looked up anew, as either may have gone since the row was built; then nobody is
      // convicted.
      crimest *c = find_in_id_vector(world.crimes, crime_id);
      unitst *convict = unit_of(unit_id);
      if (!c || !convict) return false;
      crimest_convict(*c, *convict);
      // The list is taken away by the tab once its input pass is over.
      raw->flags &= uint8_t(~widgets::WIDGET_FLAG_ACTIVE);
      return true;
    });
  });
  return std::static_pointer_cast<widgets::unit_list>(host.get_child(CONVICT_LIST_NAME));
}

void crimest_convict(crimest &crime, unitst &unit)
{
  crime.accused_unit_id = unit.id;
  // Emptied first, so that no identity of an earlier convict stays in the record.
  crime.convicted = {};
  crime.convicted.unit_id = unit.id;
  crime.convicted.figure_id = crime.convicted.known_figure_id = unit.hist_figure_id;
  // A unit showing an identity is recorded under it and its true figure is left unset. The true
  // figure is written only for a unit that shows none.
  if (const identityst *identity = unit.get_current_identity())
    crime.convicted.identities.push_back(identity->id);
  else
    crime.convicted.true_figure_id = unit.hist_figure_id;

  if (crime.punishment[0] >= DEATH_SENTENCE_STRIKES) {
    ++keepstead_justice_statistics()[0];
    ++keepstead_justice_statistics()[1];
  }
  // The event needs a figure that can be found. A unit without one is still convicted and still
  // stirs feelings, but leaves no event.
  if (unit.hist_figure_id != -1 && world.history.find_figure(unit.hist_figure_id)) {
    history_event_hf_convictedst *event = make_hf_convicted_event();
    event->convicted_hfid = unit.hist_figure_id;
    if (const historical_entityst *government = keepstead_government())
      event->convicter_enid = government->id;
    event->crime = crime.kind;
    event->hammerstrokes = crime.punishment[0];
    event->prison_months = crime.punishment[1];
    event->punishment_flags = crime.punishment[2];
    // Compared by unit id, so the mark appears when the convict is any unit other than the crime's
    // recorded criminal.
    if (unit.id != crime.criminal.unit_id) event->flags |= HF_CONVICTED_WRONGFUL;
    event->year = year;
    event->seconds = season_count;
  }
  feel_conviction(crime, unit);
  game.main_interface.info_window.justice.rebuild = true;
}

// Both maps are cleared first, so nothing of a case shown before remains. An active unit gets a
// score even at 0 accusations, but an interview status only if an entry matches, so a missing key
// there means neither done nor scheduled.
void justice_interfacest::compute_involvement(const crimest &crime)
{
  involvement.clear();
  interview_status.clear();
  for (const unitst *unit : world.units_active) {
    if (!unit) continue;
    involvement[unit->id] = involvement_score(crime, *unit);
    // The two marks are joined as bits, so a unit questioned once and scheduled again carries
    // both.
    int32_t bits = 0;
    for (const crime_partyst &p : crime.questioned)
      if (interview_entry_matches(p, *unit)) bits |= JUSTICE_INTERVIEW_DONE;
    for (const crime_partyst &p : crime.wanted)
      if (interview_entry_matches(p, *unit)) bits |= JUSTICE_INTERVIEW_SCHEDULED;
    if (bits) interview_status[unit->id] = bits;
  }
}
