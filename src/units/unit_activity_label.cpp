// The short label unit lists and sheets show for a unit that is not busy
// with an ordinary job ("New Arrival", "Soldier", "No job" ...), with the
// colours it is drawn in.

#include <string>

#include "defs/professions.h"
#include "history/occupation.h"
#include "objects/job.h"
#include "render/screen.h"
#include "units/activity.h"
#include "units/unit.h"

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
  return {int16_t(colored ? 6 : 0), 0, true};
}

const char *cage_suffix(const unitst &u)
{
  if (u.flags1 & UNIT_FLAGS1_CAGED) return " (Caged)";
  if (u.flags1 & UNIT_FLAGS1_CHAINED) return " (Chained)";
  return "";
}

bool is_soldier_profession(int16_t profession) { return profession >= PROFESSION_HAMMERMAN && profession <= PROFESSION_RECRUIT; }

}  // namespace

void unitst::get_activity_label_colored(bool colored, bool highlighted, std::string &out, int16_t &fg, int16_t &bg,
                                        bool &bright) const
{
  colourst c = default_colour(colored, highlighted);
  const auto done = [&](colourst chosen) {
    if (highlighted) chosen = default_colour(colored, true);
    fg = chosen.fg, bg = chosen.bg, bright = chosen.bright;
  };
  out.clear();

  if (current_job && (current_job->flags & JOB_FLAG_NAME_AS_ACTIVITY)) {
    current_job->get_name(out);
    return done(c);
  }
  if (const activity_eventst *event = get_current_activity_event(*this)) {
    event->get_name(out, id);
    return done({2, 0, colored});
  }
  if (const activity_eventst *event = get_last_activity_event(*this); event && !event->is_over()) {
    event->get_name(out, id);
    return done({2, 0, colored});
  }
  bool arrival = false;
  for (const unit_status_counterst *counter : status_counters) arrival |= counter && counter->kind == STATUS_NEW_ARRIVAL;
  if (arrival) {
    out = "New Arrival";
    out += cage_suffix(*this);
    return done(colored ? colourst{7, 0, false} : colourst{0, 0, true});
  }
  if (flags3 & UNIT_FLAGS3_GUEST) {
    out = "No activity";
    out += cage_suffix(*this);
    return done(c);
  }
  if (is_soldier_profession(profession)) {
    out = "Soldier";
    for (const occupationst *o : occupations) {
      if (!o) continue;
      if (o->type == LABEL_OCCUPATION_MERCENARY) out = "Mercenary";
      else if (o->type == LABEL_OCCUPATION_MONSTER_SLAYER) out = "Monster Slayer";
    }
    out += cage_suffix(*this);
    return done(colored && !highlighted ? colourst{6, 0, false} : c);
  }
  if (profession == PROFESSION_CHILD || profession == PROFESSION_BABY) {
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
  int16_t fg = 0, bg = 0;
  bool bright = false;
  get_activity_label_colored(false, false, out, fg, bg, bright);
}

void unitst::get_activity_text(std::string &out, int16_t &fg, int16_t &bg, bool &bright) const
{
  get_activity_label_colored(true, false, out, fg, bg, bright);
}

void unitst::draw_activity_label(bool colored, bool highlighted) const
{
  std::string text;
  int16_t fg = 0, bg = 0;
  bool bright = false;
  get_activity_label_colored(colored, highlighted, text, fg, bg, bright);
  gps.set_color(int8_t(fg), int8_t(bg), bright);
  gps.print_string(text);
}
