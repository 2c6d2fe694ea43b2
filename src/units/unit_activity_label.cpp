// The short label unit lists and sheets show for a unit that is not busy
// with an ordinary job ("New Arrival", "Soldier", a squad order, a meeting,
// "Noble", "No job" ...), with the colours it is drawn in.

#include <string>

#include "core/id_vector.h"
#include "defs/professions.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/name.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/missions.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "keepstead/work_details.h"
#include "objects/job.h"
#include "render/screen.h"
#include "units/activity.h"
#include "units/activity_training_events.h"
#include "units/combat/squad_training.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_meetings.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int16_t STATUS_NEW_ARRIVAL = 7;
constexpr int32_t LABEL_OCCUPATION_MERCENARY = 3, LABEL_OCCUPATION_MONSTER_SLAYER = 4;

struct colourst {
  int16_t fg, bg;
  bool bright;
};

// The triple of a label without a colour of its own; a highlighted row is
// black on light grey in every case.
colourst default_colour(bool colored, bool highlighted)
{
  if (highlighted) return {0, 7, false};
  // Without colour, both foreground and background are 0, so only the bright flag sets the text
  // apart from its ground.
  return {int16_t(colored ? 6 : 0), 0, true};
}

const char *cage_suffix(const unitst &u)
{
  // The cage is tested first, so a unit with both flags reads as caged.
  if (u.flags1 & UNIT_FLAGS1_CAGED) return " (Caged)";
  if (u.flags1 & UNIT_FLAGS1_CHAINED) return " (Chained)";
  return "";
}

// The range test relies on the soldier professions standing together in the enum, from hammerman
// to recruit.
bool is_soldier_profession(int16_t profession) { return profession >= PROFESSION_HAMMERMAN && profession <= PROFESSION_RECRUIT; }

// The unfinished skill demonstration among the activities of the soldier's
// squad position, newest slot first; null without one. Only reads: the
// label must not tidy the squad's slots behind the caller's back.
const activity_eventst *skill_demonstration_event(const unitst &u)
{
    const squad_positionst *slot = find_squad_position(u.squad_id, u.squad_position);
    if (!slot) return nullptr;
    for (int32_t i = 2; i >= 0; --i) {
        // Index i ties the two arrays together: the event id in a slot is looked up only within
        // the activity of that same slot. An activity that can no longer be found just passes the
        // turn to the next older slot.
        const activity_entryst *activity = find_in_id_vector(world.activities, slot->activity_ids[i]);
        if (!activity) continue;
        for (const activity_eventst *event : activity->events)
            if (event && event->event_id == slot->event_ids[i] && event->get_type() == ACTIVITY_EVENT_SKILL_DEMONSTRATION &&
                !(event->flags & ACTIVITY_EVENT_FINISHED))
                return event;
    }
    return nullptr;
}

// What a soldier under the order is doing, in the words of the unit lists.
void squad_order_description(const squad_orderst &order, std::string &out)
{
    switch (order.get_type()) {
        case SQUAD_ORDER_MOVE: out = "Station"; break;
        case SQUAD_ORDER_KILL_LIST: out = "Kill"; break;
        case SQUAD_ORDER_PATROL_ROUTE: out = "Patrol"; break;
        case SQUAD_ORDER_TRAIN: out = "Train"; break;
        case SQUAD_ORDER_RETRIEVE_ARTIFACT: out = "Retrieve Artifact"; break;
        case SQUAD_ORDER_RAID_SITE: out = "Raid Site"; break;
        case SQUAD_ORDER_RESCUE_HF: out = "Rescue"; break;
        // Any other kind of order still gets a text, so the label of a unit under orders is never
        // blank.
        default: out = "Follow Orders"; break;
    }
}

// The official's side of a meeting: the first pair naming the unit whose
// other side is a unit now in its meeting (state 2).
bool conducts_meeting(const unitst &u)
{
    for (const meeting_pairst *pair : plotinfo.meeting.pairs) {
        if (!pair || (pair->requester_id != u.id && pair->partner_id != u.id)) continue;
        const int32_t other_id = pair->requester_id == u.id ? pair->partner_id : pair->requester_id;
        // A pair that names the unit on both sides, or has no second side (-1), says nothing about
        // a meeting and is passed over.
        if (other_id == u.id || other_id == -1) continue;
        const unitst *other = find_unit_by_id(world.units_all, other_id);
        return other && other->meeting_state == 2;
    }
    return false;
}

constexpr int32_t CONTROLLER_MAKE_REQUEST = 19, CONTROLLER_DIPLOMACY = 25;

// The errand abroad that one of the figure's offices sends it on: "Make
// Request of <site>", or the diplomatic purpose and " at <site>". False
// when no office of the figure serves such a mission whose site is known.
bool mission_label(const unitst &u, std::string &out)
{
    // The way leads from the figure's position links to the entity, the seat in it, the seat's
    // army controller and that controller's site. A gap at any step moves on to the next link,
    // since another office may still serve a mission. `out` is written only once a site is found,
    // so a false result leaves the caller's text as it was.
    const history_figurest *figure = world.history.find_figure(u.hist_figure_id);
    if (!figure) return false;
    for (const histfig_entity_linkst *link : figure->entity_links) {
        if (!link || link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
        const historical_entityst *entity = find_in_id_vector(world.entities, link->entity_id);
        if (!entity) continue;
        // For a position link, added[0] is the id of the assignment within that entity, so it can
        // only be looked up in the entity's own list.
        const entity_position_assignmentst *seat = find_in_id_vector(entity->positions.assignments, link->added[0]);
        if (!seat) continue;
        const army_controllerst *controller =
            find_in_id_vector(world.army_controllers, seat->values[ASSIGNMENT_ARMY_CONTROLLER_VALUE]);
        if (!controller || (controller->kind != CONTROLLER_MAKE_REQUEST && controller->kind != CONTROLLER_DIPLOMACY))
            continue;
        const world_sitest *site =
            world.world_data ? world.world_data->find_site(controller->values[ARMY_CONTROLLER_SITE_VALUE]) : nullptr;
        if (!site) continue;
        std::string name;
        site->name.get_translated_name(name, true, false);
        if (controller->kind == CONTROLLER_MAKE_REQUEST) {
            out = "Make Request of " + name;
        } else {
            // A controller without a payload has no purposes to list, so mission_title gets an
            // empty list in their place.
            static const std::vector<int16_t> none;
            mission_title(controller->payload ? controller->payload->shorts : none, out);
            out += " at " + name;
        }
        return true;
    }
    return false;
}

}  // namespace

void unitst::get_activity_label_colored(bool colored, bool highlighted, std::string &out, int16_t &fg, int16_t &bg,
                                        bool &bright) const
{
  // The tests below run in order of precedence and the first that applies fixes the label, so
  // moving one changes what units show. A unit with a running squad order and a meeting, for
  // example, shows the order. Each exit goes through `done`, which is what fills the three colour
  // results.
  colourst c = default_colour(colored, highlighted);
  const auto done = [&](colourst chosen) {
    // Highlighting overrides whatever colour a branch chose, so the branches need not all test for
    // it themselves.
    if (highlighted) chosen = default_colour(colored, true);
    fg = chosen.fg, bg = chosen.bg, bright = chosen.bright;
  };
  out.clear();

  // Only a job flagged to be named as an activity is shown here; with any other job the unit falls
  // through to the tests below.
  if (current_job && (current_job->flags & JOB_FLAG_NAME_AS_ACTIVITY)) {
    current_job->get_name(out);
    return done(c);
  }
  if (const activity_eventst *event = get_current_activity_event(*this)) {
    event->get_name(out, id);
    return done({2, 0, colored});
  }
  const squad_orderst *order = get_current_squad_order();
  // A reason code other than none means the soldier is not carrying the order out. The order then
  // gives no label of its own, but the code is kept for the soldier label further down.
  const int32_t order_status = order ? order->get_reason_code(this) : SQUAD_REASON_NONE;
  if (order && order_status == SQUAD_REASON_NONE) {
    // A skill demonstration under way says more than the order it belongs to, so its name takes
    // the order's place.
    if (const activity_eventst *event = skill_demonstration_event(*this)) event->get_name(out, id);
    else squad_order_description(*order, out);
    return done(c);
  }
  // This event may already have ended, hence the extra test. It comes after the order, so a
  // soldier following orders does not show it.
  if (const activity_eventst *event = get_last_activity_event(*this); event && !event->is_over()) {
    event->get_name(out, id);
    return done({2, 0, colored});
  }
  // Only the first parley entry decides this; the flag on a later one has no effect here.
  if (!parley_entries.empty() && (parley_entries.front().flags & UNIT_PARLEY_RETURNING_TREASURE)) {
    out = "Return Treasure";
    return done({3, 0, true});
  }
  // Conducting is tested before attending, so a unit to which both apply is shown as the one
  // conducting.
  if (conducts_meeting(*this)) {
    out = "Conduct Meeting";
    return done({3, 0, true});
  }
  // A request, parley entry or visit record is not enough: the unit must also be in meeting state
  // 1 or 2 and have no mood (-1).
  const bool attends = (!meeting_requests.empty() || !parley_entries.empty() || visit_record_of(*this)) && mood == -1 &&
                       (meeting_state == 1 || meeting_state == 2);
  if (attends && !parley_entries.empty()) {
    out = "Attend Parley";
    return done({6, 0, true});
  }
  // Unlike a parley, a meeting is shown only when someone else takes part; otherwise the search
  // for a label goes on.
  if (attends && meeting_has_other_participant(*this)) {
    out = "Attend Meeting";
    return done({3, 0, true});
  }
  if (mission_label(*this, out)) return done(c);
  bool arrival = false;
  for (const unit_status_counterst *counter : status_counters) arrival |= counter && counter->kind == STATUS_NEW_ARRIVAL;
  if (arrival) {
    out = "New Arrival";
    out += cage_suffix(*this);
    return done(colored ? colourst{7, 0, false} : colourst{0, 0, true});
  }
  // Guests leave here, before the soldier, noble and child tests, so a guest with a soldier's
  // profession still reads "No activity".
  if (flags3 & UNIT_FLAGS3_GUEST) {
    out = "No activity";
    out += cage_suffix(*this);
    return done(c);
  }
  if (is_soldier_profession(profession)) {
    out = "Soldier";
    // The loop does not stop at a match, so with both occupations held the later one in the list
    // names the unit.
    for (const occupationst *o : occupations) {
      if (!o) continue;
      if (o->type == LABEL_OCCUPATION_MERCENARY) out = "Mercenary";
      else if (o->type == LABEL_OCCUPATION_MONSTER_SLAYER) out = "Monster Slayer";
    }
    // An order followed without hindrance returned long before this point, so any order still here
    // has a reason to show, such as why the soldier is not carrying it out.
    if (order) out += squad_order_reason_text(order_status);
    out += cage_suffix(*this);
    return done(colored && !highlighted ? colourst{6, 0, false} : c);
  }
  if (holds_menial_work_exemption(*this)) {
    out = "Noble";
    out += cage_suffix(*this);
    return done(colored && !highlighted ? colourst{5, 0, false} : c);
  }
  if (profession == PROFESSION_CHILD || profession == PROFESSION_BABY) {
    // A child that is neither caged nor chained keeps the empty text set at the start, so callers
    // must be ready for an empty label. The plain word is used here because there is no label for
    // a suffix to follow.
    if (flags1 & UNIT_FLAGS1_CAGED) out = "Caged";
    else if (flags1 & UNIT_FLAGS1_CHAINED) out = "Chained";
    return done(c);
  }
  out = "No job";
  out += cage_suffix(*this);
  done(c);
}

void unitst::get_activity_label(std::string &out) const
{
  // The colours are required by the call but dropped here; only the text matters to this caller.
  int16_t fg = 0, bg = 0;
  bool bright = false;
  get_activity_label_colored(false, false, out, fg, bg, bright);
}

void unitst::get_activity_text(std::string &out, int16_t &fg, int16_t &bg, bool &bright) const
{
  // The colours are those of a row that is not highlighted; a caller wanting the highlighted look
  // has to use get_activity_label_colored.
  get_activity_label_colored(true, false, out, fg, bg, bright);
}

void unitst::draw_activity_label(bool colored, bool highlighted) const
{
  std::string text;
  int16_t fg = 0, bg = 0;
  bool bright = false;
  get_activity_label_colored(colored, highlighted, text, fg, bg, bright);
  // The colour must be set before the text, since it applies to what is printed next. No position
  // is set here, so the caller places the cursor first.
  gps.set_color(int8_t(fg), int8_t(bg), bright);
  gps.print_string(text);
}
