// The Health tab's five pages. Each line is one short phrase with its colour
// markup; the sheet wraps them. A finding whose diagnosis level is not
// reached is left out, never told in milder words.
#include "units/unit_health_text.h"

#include <algorithm>

#include "core/game_mode.h"
#include "core/text_helpers.h"
#include "defs/caste_body.h"
#include "defs/converters/calendar_words.h"
#include "defs/creature/tissue.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/entity_vocab.h"
#include "defs/creature_flags.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item_type_name.h"
#include "objects/job.h"
#include "units/combat/wound_record.h"
#include "units/syndromes/ghost_rest.h"
#include "units/unit.h"
#include "units/unit_appearance_text.h"
#include "units/unit_body_part_name.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// Writes one page of a unit's health sheet as finished lines of marked-up text, appended to a list
// the caller owns. write_unit_health_text chooses the page writer by number and wraps the list in
// a health_writerst, which remembers where the page began, so that a page without findings can say
// so. The diagnosis level, which health_diagnosis_level works out from the holder of the health
// post, reaches only the status and wound pages. There it decides which findings appear.
constexpr int16_t DIAGNOSE_SKILL_NUMBER = 58;
constexpr int16_t JOB_TYPE_REST = 50;
constexpr int16_t STATUS_FEEDING = 46;
// Second flag word: the sight and breathing marks of the capability cache.
constexpr uint32_t SIGHT_WORKS = 1u << 25, SIGHT_PART_IMPAIRED = 1u << 26, VISION_IMPAIRED = 1u << 27;
constexpr uint32_t BREATHE_WORKS = 1u << 28, BREATHE_LOST = 1u << 29;
constexpr uint32_t FLAGS1_UNDER_WATER = 1u << 5;
// Wound flags: seen by a doctor, held by sutures, infected.
constexpr uint32_t WOUND_SEEN = 1u << 3, WOUND_SUTURED = 1u << 4, WOUND_INFECTED = 1u << 5;
// A bit of the health record's flags for a body part, tested in write_treatment together with the
// HEALTH_PART bits. It is not a wound flag.
constexpr uint32_t PART_ROTTEN = 1u << 7;

// `first` is the length of the list when the page began, so wrote() ignores lines that were there
// before. The list is held by reference and must outlive the writer.
struct health_writerst {
  std::vector<std::string> &lines;
  size_t first;
  void add(std::string line) { lines.push_back(std::move(line)); }
  bool wrote() const { return lines.size() > first; }
};

// Severe at 100 and more, moderate from 50, slight from 1, each with its own
// least level; a missed level drops the line.
void band_line(health_writerst &w, int32_t v, int32_t level, const char *severe, int32_t severe_level,
               const char *moderate, int32_t moderate_level, const char *slight, int32_t slight_level) {
  // The value picks the band before the level is looked at, so a band that is missed never falls
  // through to the next. A numbness of 70 on the status page lands in the middle band, which needs
  // level 3; at level 2 it gives no line.
  if (v >= 100) {
    if (level >= severe_level) w.add(severe);
  } else if (v >= 50) {
    if (level >= moderate_level) w.add(moderate);
  } else if (v >= 1) {
    if (level >= slight_level) w.add(slight);
  }
}

// A part's name as the health pages give it: as many as the part stands for.
std::string body_part_name(const unitst &unit, int32_t part) {
  std::string name;
  unit_body_part_name(unit, name, int16_t(part), 0, BODY_PART_NAME_AS_COUNTED);
  return name;
}

// Goes from the body part's layer to a tissue number, and with that into the tissue list of the
// unit's race. A bad index at either step gives an empty string.
std::string layer_tissue_name(const unitst &unit, int32_t part, int32_t layer) {
  if (!unit.body || part < 0 || size_t(part) >= unit.body->body_parts.size() || !unit.body->body_parts[size_t(part)])
    return {};
  const caste_body_partst &bp = *unit.body->body_parts[size_t(part)];
  if (layer < 0 || size_t(layer) >= bp.layers.size()) return {};
  const creature_rawst *creature = world.raws.creatures.get_creature(unit.race);
  const int32_t tissue = bp.layers[size_t(layer)]->tissue;
  if (!creature || tissue < 0 || size_t(tissue) >= creature->tissue.size() || !creature->tissue[size_t(tissue)])
    return {};
  return creature->tissue[size_t(tissue)]->tissue_name_singular;
}

// True when the unit's current rest job points to a building that lists this unit as a patient.
// Resting alone is not enough, nor is being a patient without the rest job.
bool in_traction(const unitst &unit) {
  if (!unit.current_job || unit.current_job->job_type != JOB_TYPE_REST) return false;
  for (general_refst *ref : unit.current_job->general_refs) {
    if (!ref || ref->get_type() != GENERAL_REF_BUILDING_USE_TARGET_1) continue;
    const buildingst *building = find_building(ref->get_id());
    if (!building) continue;
    for (const building_userst &user : building->users)
      if (user.unit_id == unit.id && user.role == BUILDING_USER_PATIENT) return true;
  }
  return false;
}

int32_t status_counter(const unitst &unit, int16_t kind) {
  // The lookup is not a const method, hence the cast; the counter is only read. A missing counter
  // becomes -1, which stays below every threshold used here.
  const int32_t *v = const_cast<unitst &>(unit).get_status_counter(kind);
  return v ? *v : -1;
}

// The upper step of each need shows at any level, the lower one from level 1. A sleepiness of
// 60000 is therefore reported as drowsy only to a diagnosis level of 1 or more.
void write_needs_keepstead(health_writerst &w, const unitst &u, int32_t level) {
  if (u.sleepiness_timer >= 150000) w.add("[C:4:0:1]Very drowsy");
  else if (u.sleepiness_timer >= 57600 && level >= 1) w.add("[C:1:0:1]Drowsy");
  if (u.thirst_timer >= 50000) w.add("[C:5:0:1]Dehydrated");
  else if (u.thirst_timer >= 25000 && level >= 1) w.add("[C:1:0:1]Thirsty");
  if (u.hunger_timer >= 75000) w.add("[C:4:0:1]Starving");
  else if (u.hunger_timer >= 50000 && level >= 1) w.add("[C:6:0:0]Hungry");
}

// Takes no level, so each need shows whatever the diagnosis. Steps are tested from the highest
// down and the first match wins. The three drowsy lines differ only in colour: 200000 gives the
// middle one, 300000 the strongest.
void write_needs_elsewhere(health_writerst &w, const unitst &u) {
  const int32_t s = u.sleepiness_timer;
  if (s >= 864000) w.add("[C:4:0:1]Slumberous");
  else if (s >= 345600) w.add("[C:4:0:1]Very drowsy");
  else if (s >= 259200) w.add("[C:6:0:1]Drowsy");
  else if (s >= 172800) w.add("[C:1:0:1]Drowsy");
  else if (s >= 115200) w.add("[C:1:0:0]Drowsy");
  // Feeding is counted separately from ordinary thirst, so such a unit can get a line from each.
  // Without a feeding counter the -1 fails both steps.
  if (u.has_caste_flag(CASTE_RAW_FLAG_BLOODSUCKER)) {
    const int32_t feed = status_counter(u, STATUS_FEEDING);
    if (feed >= 1209600) w.add("[C:4:0:1]Thirsty!");
    else if (feed >= 172800) w.add("[C:4:0:0]Thirsty");
  }
  const int32_t t = u.thirst_timer;
  if (t >= 345600) w.add("[C:5:0:1]Dehydrated");
  else if (t >= 172800) w.add("[C:5:0:1]Thirsty");
  else if (t >= 115200) w.add("[C:6:0:1]Thirsty");
  else if (t >= 57600) w.add("[C:1:0:1]Thirsty");
  const int32_t h = u.hunger_timer;
  if (h >= 2592000) w.add("[C:4:0:1]Starving");
  else if (h >= 1209600) w.add("[C:4:0:1]Very hungry");
  else if (h >= 172800) w.add("[C:6:0:1]Hungry");
  else if (h >= 57600) w.add("[C:6:0:0]Hungry");
}

void write_status(health_writerst &w, const unitst &u, int32_t level) {
  if (in_traction(u)) w.add("[C:6:0:0]In traction");
  const int32_t bleeding = u.sum_wound_values();
  if (bleeding >= 10) w.add("[C:4:0:1]Heavy bleeding");
  else if (bleeding >= 1) w.add("[C:4:0:1]Bleeding");
  // Below the needed level the line names the outward sign instead of the loss. With a maximum of
  // 5000 the limits are 1250 and 2500. Blood at exactly 1250 is not below the first, so it counts
  // as moderate and reads "Faint" until level 2.
  if (u.blood < u.blood_max / 4) w.add(level >= 1 ? "[C:5:0:1]Severe blood loss" : "[C:5:0:1]Pale");
  else if (u.blood < u.blood_max / 2) w.add(level >= 2 ? "[C:5:0:1]Moderate blood loss" : "[C:5:0:1]Faint");
  band_line(w, u.paralysis, level, "[C:3:0:1]Paralyzed", 0, "[C:3:0:1]Partially paralyzed", 1, "[C:3:0:1]Sluggish", 3);
  band_line(w, u.numbness, level, "[C:3:0:1]Completely numb", 1, "[C:3:0:1]Partially numb", 3,
            "[C:3:0:1]Slightly numb", 5);
  band_line(w, u.fever, level, "[C:4:0:1]Serious fever", 0, "[C:4:0:1]Moderate fever", 1, "[C:4:0:1]Slight fever", 3);
  band_line(w, u.pain, level, "[C:6:0:1]Extreme pain", 0, "[C:6:0:1]Moderate pain", 1, "[C:6:0:1]Slight pain", 3);
  if (u.exhaustion >= 6000) w.add("[C:6:0:1]Exhausted");
  else if (u.exhaustion >= 4000) w.add("[C:6:0:1]Over-exerted");
  else if (u.exhaustion >= 2000 && level >= 1) w.add("[C:6:0:1]Tired");
  if (u.stunned > 0 && level >= 2) w.add("[C:3:0:1]Stunned");
  if (u.dizziness > 0 && level >= 2) w.add("[C:3:0:1]Dizzy");
  // The same counter serves both words; the water flag decides which is used.
  if (u.winded > 0) w.add((u.flags1 & FLAGS1_UNDER_WATER) ? "[C:1:0:1]Drowning" : "[C:7:0:0]Winded");
  if (u.nausea > 0 && level >= 1) w.add("[C:2:0:1]Nauseous");
  if (gamemode == GAMEMODE_KEEPSTEAD) write_needs_keepstead(w, u, level);
  else write_needs_elsewhere(w, u);

  // The lost mark has to be set for a line at all. If the works mark is set beside it, breathing
  // is only hampered and needs level 1 to be noticed; alone it means no breath and shows at any
  // level.
  if (u.flags2 & BREATHE_LOST) {
    if (u.flags2 & BREATHE_WORKS) {
      if (level >= 1) w.add("[C:7:0:0]Trouble breathing");
    } else {
      w.add("[C:4:0:1]Cannot breathe");
    }
  }
  // Sight counts as lost only when both marks are clear. The general impairment is tested before
  // the partial one, and at level 0 it drops through to a test that needs level 3, so neither line
  // appears.
  if (!(u.flags2 & (SIGHT_WORKS | SIGHT_PART_IMPAIRED))) w.add("[C:4:0:1]Vision lost");
  else if ((u.flags2 & VISION_IMPAIRED) && level >= 1) w.add("[C:6:0:1]Vision impaired");
  else if ((u.flags2 & SIGHT_PART_IMPAIRED) && level >= 3) w.add("[C:7:0:0]Vision somewhat impaired");

  // Standing is lost at half the parts or fewer, rounded down. Of 2 parts, 1 usable means lost; of
  // 3, 2 usable means impaired and 1 means lost. A unit with no such parts gets no line.
  if (u.stance_part_count > 0) {
    if (u.usable_stance_count <= u.stance_part_count / 2) w.add("[C:6:0:1]Ability to stand lost");
    else if (u.usable_stance_count != u.stance_part_count) w.add("[C:6:0:1]Ability to stand somewhat impaired");
  }
  // Unlike standing and flying, grasping is lost only when no usable part is left.
  if (u.grasp_part_count > 0) {
    if (u.usable_grasp_count == 0) w.add("[C:6:0:1]Ability to grasp lost");
    else if (u.usable_grasp_count != u.grasp_part_count) w.add("[C:6:0:1]Ability to grasp somewhat impaired");
  }
  if (u.flight_part_count > 0 && u.has_caste_flag(CASTE_RAW_FLAG_FLIER)) {
    if (u.usable_flight_count <= u.flight_part_count / 2) w.add("[C:6:0:1]Ability to fly lost");
    else if (u.usable_flight_count != u.flight_part_count) w.add("[C:6:0:1]Ability to fly somewhat impaired");
  }
  bool motor = false, sensory = false;
  // Missing parts are skipped, so a nerve severed in a limb that is gone does not count as damage.
  for (uint32_t status : u.body_part_status) {
    if (status & BODY_PART_STATUS_MISSING) continue;
    motor = motor || (status & BODY_PART_STATUS_MOTOR_NERVE_SEVERED);
    sensory = sensory || (status & BODY_PART_STATUS_SENSORY_NERVE_SEVERED);
  }
  if (motor) w.add("[C:7:0:1]Motor nerve damage");
  if (sensory) w.add("[C:7:0:1]Sensory nerve damage");
  // Has to stay last, since it looks at everything written above. Findings held back by the level
  // count as not written, so this line can also appear for a unit with an undiagnosed complaint.
  if (!w.wrote()) w.add("[C:7:0:0]No health problems");
}

// The opening of a layer: how far it is cut into, 100 and more through.
void write_fracture_and_opening(health_writerst &w, const unitst &u, const unit_wound_partst &p) {
  const int32_t opening = p.penetration_percent;
  // Fracture and opening are separate lines and both can appear. Of the fractures only the first
  // match is named, compound before overlapping before one that needs setting. A dent is mentioned
  // only when there is no opening.
  if (opening >= 1) {
    if ((p.flags1 & WOUND_PART_FRAGMENTS_DRIVEN_IN) || p.fragment_layer_id != -1) {
      w.add("[C:4:0:1].Compound fracture");
    } else if (p.flags1 & WOUND_PART_SPLINTERS_OUT) {
      w.add(in_traction(u) ? "[C:6:0:0].Overlapping fracture (in traction)" : "[C:4:0:1].Overlapping fracture");
    } else if (p.flags2 & WOUND_PART2_SETTABLE_BROKEN) {
      w.add("[C:6:0:1].Needs setting");
    }
    // A cut with a penetration of 60 reads "Cut open"; at 100 it reads "Cut apart".
    const bool apart = opening >= 100;
    if (p.flags1 & WOUND_PART_CUT_THROUGH) w.add(apart ? "[C:4:0:1].Cut apart" : "[C:4:0:1].Cut open");
    else if (p.flags1 & WOUND_PART_SMASHED_THROUGH) w.add(apart ? "[C:4:0:1].Smashed apart" : "[C:4:0:1].Smashed open");
    else if (p.flags1 & WOUND_PART_CRUSHED_THROUGH) w.add(apart ? "[C:4:0:1].Broken apart" : "[C:4:0:1].Broken open");
    else w.add(apart ? "[C:4:0:1].Torn apart" : "[C:4:0:1].Torn open");
  } else if (p.strain >= 1) {
    w.add("[C:6:0:0].Dented");
  }
}

// The row is the effect kind and the column the strength, strongest first. The position of a row
// is its kind, so rows cannot be reordered without changing what wounds say.
const char *const LAYER_EFFECT_WORDS[10][3] = {
    {"[C:6:0:0].Heavy bruising", "[C:6:0:0].Moderate bruising", "[C:6:0:0].Light bruising"},
    {"[C:6:0:0].Serious burn", "[C:6:0:0].Moderate burn", "[C:6:0:0].Minor burn"},
    {"[C:6:0:0].Serious frost-bite", "[C:6:0:0].Moderate frost-bite", "[C:6:0:0].Minor frost-bite"},
    {"[C:6:0:0].Serious burn", "[C:6:0:0].Moderate burn", "[C:6:0:0].Minor burn"},
    {"[C:6:0:0].Serious melting", "[C:6:0:0].Moderate melting", "[C:6:0:0].Minor melting"},
    {"[C:6:0:0].Serious boiling", "[C:6:0:0].Moderate boiling", "[C:6:0:0].Minor boiling"},
    {"[C:6:0:0].Serious freezing", "[C:6:0:0].Moderate freezing", "[C:6:0:0].Minor freezing"},
    {"[C:6:0:0].Serious condensation", "[C:6:0:0].Moderate condensation", "[C:6:0:0].Minor condensation"},
    {"[C:5:0:1].Advanced rot", "[C:5:0:1].Moderate rot", "[C:5:0:1].Minor rot"},
    {"[C:6:0:0].Serious blistering", "[C:6:0:0].Moderate blistering", "[C:6:0:0].Minor blistering"},
};

void write_wound_part(health_writerst &w, const unitst &u, const unit_wound_partst &p, int32_t level) {
  std::string header = "[C:7:0:1]" + body_part_name(u, p.body_part);
  // A layer of -1 means the wound concerns the part as a whole, so no tissue is named.
  if (p.layer != -1) header += ", " + layer_tissue_name(u, p.body_part, p.layer);
  w.add(std::move(header));
  const uint32_t f = p.flags1;
  // Layer ids from this base upward mark a gelding instead of naming a layer.
  if (p.global_layer_id >= WOUND_GELDED_PART_LAYER_BASE) w.add("[C:5:0:1].Gelded");
  if (f & WOUND_PART_BURST) w.add("[C:2:0:1].Spilled");
  if (p.amount_taken > 0) w.add("[C:5:0:1].Butchered");
  // A major artery missed for lack of level is not reported as an ordinary one, hence the explicit
  // test that the major flag is clear.
  if ((f & WOUND_PART_MAJOR_ARTERY) && level >= 3) w.add("[C:4:0:1].Major artery torn");
  else if (!(f & WOUND_PART_MAJOR_ARTERY) && (f & WOUND_PART_ARTERY) && level >= 5) w.add("[C:4:0:1].Artery torn");
  if (p.bleeding >= 10) w.add("[C:4:0:1].Heavy bleeding");
  else if (p.bleeding >= 1) w.add("[C:4:0:1].Bleeding");
  if ((f & WOUND_PART_MOTOR_NERVE_SEVERED) && level >= 1) w.add("[C:7:0:1].Motor nerve severed");
  if ((f & WOUND_PART_SENSORY_NERVE_SEVERED) && level >= 1) w.add("[C:7:0:1].Sensory nerve severed");
  // The worst tendon state is picked first and its level checked afterwards, so a torn tendon
  // unseen at level 0 is not reported as strained. Lighter damage needs more skill: 1, 3 and 5.
  // The ligaments below follow the same pattern.
  if (f & WOUND_PART_TENDON_TORN) {
    if (level >= 1) w.add("[C:6:0:1].Torn tendon");
  } else if (f & WOUND_PART_TENDON_STRAINED) {
    if (level >= 3) w.add("[C:6:0:1].Strained tendon");
  } else if (f & WOUND_PART_TENDON_BRUISED) {
    if (level >= 5) w.add("[C:6:0:1].Bruised tendon");
  }
  if (f & WOUND_PART_LIGAMENT_TORN) {
    if (level >= 1) w.add("[C:6:0:1].Torn ligament");
  } else if (f & WOUND_PART_LIGAMENT_SPRAINED) {
    if (level >= 3) w.add("[C:6:0:1].Sprained ligament");
  } else if (f & WOUND_PART_LIGAMENT_BRUISED) {
    if (level >= 5) w.add("[C:6:0:1].Bruised ligament");
  }
  write_fracture_and_opening(w, u, p);
  // Kinds and strengths are parallel lists, and the shorter one sets the end.
  for (size_t i = 0; i < p.effect_kinds.size() && i < p.effect_percents.size(); ++i) {
    const int32_t kind = p.effect_kinds[i], strength = p.effect_percents[i];
    // The table has rows 0 to 9 only; without this test another kind would read outside it.
    if (strength <= 0 || kind < 0 || kind > 9) continue;
    // A strength of 100 or more takes column 0, 50 to 99 column 1 and anything lower column 2.
    w.add(LAYER_EFFECT_WORDS[kind][strength >= 100 ? 0 : (strength >= 50 ? 1 : 2)]);
  }
  // Pain in a single wound is measured on a smaller scale than the unit's total: 20 is already
  // extreme here, where the status page asks for 100.
  if (p.pain >= 20) w.add("[C:7:0:1].Extreme pain");
  else if (p.pain >= 10) w.add("[C:7:0:1].Moderate pain");
  else if (p.pain >= 1 && level >= 1) w.add("[C:7:0:1].Minor pain");
  if (p.nausea > 0) w.add("[C:2:0:1].Nausea");
  if (p.dizziness > 0) w.add("[C:3:0:1].Dizziness");
  band_line(w, p.paralysis, level, "[C:3:0:1].Paralysis", 0, "[C:3:0:1].Partial paralysis", 1,
            "[C:3:0:1].Some sluggishness", 3);
  band_line(w, p.numbness, level, "[C:3:0:1].Complete numbness", 1, "[C:3:0:1].Partial numbness", 3,
            "[C:3:0:1].Slight numbness", 5);
  band_line(w, p.swelling, level, "[C:6:0:1].Extreme swelling", 0, "[C:6:0:1].Moderate swelling", 0,
            "[C:6:0:1].Minor swelling", 1);
  band_line(w, p.impairment, level, "[C:7:0:1].Function totally impaired", 0, "[C:7:0:1].Partially impaired function",
            1, "[C:7:0:1].Slightly impaired function", 3);
}

void write_wounds(health_writerst &w, const unitst &u, int32_t level) {
  // In keepstead play the page shows only wounds a doctor has seen and, within them, only parts
  // that were diagnosed. In other modes and in the arena nothing is held back.
  const bool everything = gamemode != GAMEMODE_KEEPSTEAD || gametype == GAMETYPE_ARENA;
  bool wrote_lines = false;
  for (const unit_woundst *wound : u.wounds) {
    if (!wound || (!everything && !(wound->flags & WOUND_SEEN))) continue;
    // The divider is added on reaching another wound after one that left lines. Clearing the mark
    // keeps two dividers from following each other when a wound shows nothing.
    if (wrote_lines) {
      w.add("[C:7:0:0]---");
      wrote_lines = false;
    }
    for (const unit_wound_partst *p : wound->parts) {
      if (!p || p->body_part == -1 || (!everything && !(p->flags1 & WOUND_PART_DIAGNOSED))) continue;
      write_wound_part(w, u, *p, level);
      wrote_lines = true;
    }
    // The sutures line has no level test, whereas an infection needs level 1.
    if (wound->flags & WOUND_SUTURED) {
      w.add("[C:7:0:1]Has been sutured");
      wrote_lines = true;
    }
    if ((wound->flags & WOUND_INFECTED) && level >= 1) {
      w.add("[C:5:0:1]Infection");
      wrote_lines = true;
    }
  }
  // The wording differs because in keepstead play there may be wounds that nobody has examined
  // yet.
  if (!w.wrote()) w.add(everything ? "[C:7:0:0]No wounds" : "[C:7:0:0]No evaluated wounds");
}

void write_treatment(health_writerst &w, const unitst &u) {
  if (const unit_health_recordst *r = u.health_record) {
    if (r->flags & HEALTH_NEEDS_DIAGNOSIS) w.add("[C:7:0:1]Diagnosis required");
    if (r->flags & HEALTH_NEEDS_CRUTCH) w.add("[C:7:0:1]Crutch required");
    // The order of this table is the order of the lines under each body part.
    static const struct {
      uint32_t bit;
      const char *line;
    } NEEDS[] = {{PART_ROTTEN, ".[C:5:0:1]Rotten -- inoperable"},    {HEALTH_PART_CLEANING, ".[C:3:0:1]Needs cleaning"},
                 {HEALTH_PART_SURGERY, ".[C:4:0:1]Needs surgery"},       {HEALTH_PART_SUTURES, ".[C:2:0:1]Needs sutures"},
                 {HEALTH_PART_SET_BONE, ".[C:6:0:1]Needs setting"},      {HEALTH_PART_DRESSING, ".[C:7:0:0]Needs dressing"},
                 {HEALTH_PART_TRACTION, ".[C:6:0:1]Needs traction"},     {HEALTH_PART_IMMOBILIZE, ".[C:6:0:1]Needs immobilization"}};
    // The flags are indexed by body part number, so k also serves to name the part.
    for (size_t k = 0; k < r->body_part_flags.size(); ++k) {
      bool header = false;
      for (const auto &need : NEEDS) {
        if (!(r->body_part_flags[k] & need.bit)) continue;
        // The part's name is written at its first need only, so parts without needs leave no
        // heading.
        if (!header) w.add("[C:7:0:1]" + body_part_name(u, int32_t(k)));
        header = true;
        w.add(need.line);
      }
    }
  }
  if (!w.wrote()) w.add("[C:7:0:0]No treatment scheduled");
}

std::string material_word(int32_t mat_type, int32_t mat_index) {
  std::string word;
  get_material_class_word(world, word, int16_t(mat_type), mat_index, 0, false, 0);
  return word;
}

// The joining words are part of the result. If the building is gone the caller's sentence simply
// ends sooner, as in "Brought to rest".
std::string building_name_after_in(int32_t building_id) {
  buildingst *b = find_building(building_id);
  if (!b) return {};
  std::string name;
  b->get_name(name);
  return " in " + name;
}

// The words after the date for one treatment the unit was given.
std::string treatment_words(const unitst &u, const unit_health_treatmentst &t) {
  const int32_t *v = t.values;
  // What the values mean depends on the job type. Splints, dressings, sutures and casts keep the
  // material in 0 and 1 and the body part in 2; a set bone has its part in 0; resting and traction
  // have a building in 0.
  switch (t.job_type) {
    case 164: return "[C:7:0:1]Brought to rest" + building_name_after_in(v[0]);
    case 165: return "[C:7:0:1]Evaluated";
    case 166: return "[C:6:0:1]Received " + material_word(v[0], v[1]) + " splint on " + body_part_name(u, int16_t(v[2]));
    case 167: return "[C:7:0:1]Received " + material_word(v[0], v[1]) + " dressing on " + body_part_name(u, int16_t(v[2]));
    case 168: return v[0] != -1 ? "[C:3:0:1]Cleaned with " + material_word(v[0], v[1]) : "[C:3:0:1]Cleaned";
    // For surgery the first value selects the operation and the second is the body part. In the
    // third operation, -1 in the last value means tissue was cut away, and anything else that the
    // part was amputated.
    case 169:
      if (v[0] == 1) return "[C:4:0:1]Bleeding stopped";
      if (v[0] == 2) return "[C:4:0:1]Compound fracture of " + body_part_name(u, int16_t(v[1])) + " repaired";
      if (v[0] == 3)
        return v[2] == -1 ? "[C:4:0:1]Rotten tissue excised from " + body_part_name(u, int16_t(v[1]))
                          : "[C:4:0:1]" + body_part_name(u, int16_t(v[1])) + " amputated";
      return {};
    case 170: return "[C:4:0:1]Received " + material_word(v[0], v[1]) + " sutures on " + body_part_name(u, int16_t(v[2]));
    case 171: return "[C:6:0:1]Had " + body_part_name(u, int16_t(v[0])) + " set";
    case 172: return "[C:6:0:1]Placed in traction" + building_name_after_in(v[0]);
    case 207: {
      std::string noun;
      get_item_type_name(noun, int16_t(v[0]), int16_t(v[1]), int16_t(v[2]), v[3], 1, 0, false, nullptr, -1, v[4]);
      return "[C:7:0:1]Received " + noun;
    }
    case 208:
      return "[C:7:0:1:]Received " + material_word(v[0], v[1]) + " " + body_part_name(u, int16_t(v[2])) + " cast";
    default: return {};
  }
}

std::string date_words(int32_t year_of, int32_t tick) {
  // 1200 ticks make a day and 28 days a month, both counted from 0. Tick 100000 is day 83, which
  // is month 2 with 27 days gone, so the date reads "28th".
  const int32_t day = tick / 1200, month = day / 28;
  std::string out = "[C:2:0:1]" + day_with_ordinal(day % 28 + 1) + " ";
  append_month_name(month, out);
  out += ", ";
  append_int(year_of, out);
  out += ": ";
  return out;
}

void write_history(health_writerst &w, const unitst &u) {
  if (const unit_health_recordst *r = u.health_record) {
    // `source` is 0 for a diagnosis and 1 for a treatment, and `index` leads back into that list.
    // The two histories can thus be sorted as one without copying their records.
    struct entryst {
      int32_t source, index, year, tick;
    };
    std::vector<entryst> entries;
    for (size_t i = 0; i < r->identified_syndromes.size(); ++i)
      entries.push_back({0, int32_t(i), r->identified_syndromes[i].year, r->identified_syndromes[i].tick});
    for (size_t i = 0; i < r->second_history.size(); ++i)
      entries.push_back({1, int32_t(i), r->second_history[i].year, r->second_history[i].tick});
    // A stable sort keeps entries of the same year and tick in the order they were gathered,
    // diagnoses ahead of treatments.
    std::stable_sort(entries.begin(), entries.end(), [](const entryst &a, const entryst &b) {
      return a.year != b.year ? a.year < b.year : a.tick < b.tick;
    });
    const std::vector<syndromest *> &syndromes = world.raws.material_registry.syndrome_index.syndromes;
    for (const entryst &e : entries) {
      int32_t carer = -1;
      if (e.source == 0) {
        const unit_health_diagnosisst &d = r->identified_syndromes[size_t(e.index)];
        carer = d.doctor_id;
        // A syndrome no longer in the index, or an empty one, gives no line.
        if (d.value >= 0 && size_t(d.value) < syndromes.size() && syndromes[size_t(d.value)])
          w.add(date_words(e.year, e.tick) + "[C:7:0:0:]Diagnosed with " + syndromes[size_t(d.value)]->name + "[R]");
      } else {
        const unit_health_treatmentst &t = r->second_history[size_t(e.index)];
        carer = t.caregiver_id;
        w.add(date_words(e.year, e.tick) + treatment_words(u, t) + "[R]");
      }
      // An id that finds no unit leaves out the name line.
      if (const unitst *other = find_unit_by_id(world.units_all, carer)) {
        std::string name;
        other->get_name_with_training(name, false);
        w.add("[C:0:0:1]-                       " + name);
      }
    }
  }
  if (!w.wrote()) w.add("[C:7:0:0]No medical history");
}

// Gathers the whole page into one string, with "[B]" between its sections, and adds it as a single
// line. A ghost gets its own description in place of attributes and appearance. If there is
// nothing to say the page stays empty, without a substitute line as on the others.
void write_description(health_writerst &w, const unitst &u) {
  std::string text;
  if (const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste)) text = caste->description;
  if (u.flags3 & UNIT_FLAGS3_GHOST) {
    if (!text.empty()) text += "[B]";
    text += "[C:5:0:1]";
    append_ghost_description(u, text);
  } else {
    if (!text.empty()) text += "[B]";
    u.describe_physical_attributes(text);
    if (!text.empty()) text += "[B]";
    text += "[C:7:0:1]";
    append_unit_appearance_description(u, text);
  }
  if (!text.empty()) w.add(std::move(text));
}

}  // namespace

std::string day_with_ordinal(int32_t day) {
  std::string out;
  int_to_string(day, out);
  const int32_t last = day % 10, tens = day % 100;
  // 11, 12 and 13 must be caught before the last digit is looked at: 11 gives "11th", while 21
  // gives "21st" and 22 gives "22nd".
  if (tens >= 11 && tens <= 13) out += "th";
  else if (last == 1) out += "st";
  else if (last == 2) out += "nd";
  else if (last == 3) out += "rd";
  else out += "th";
  return out;
}

int32_t health_diagnosis_level(const historical_entityst *group) {
  // 15 is above every level asked for on these pages, so outside keepstead play, or without a
  // group, no finding is held back.
  if (gamemode != GAMEMODE_KEEPSTEAD || !group) return 15;
  const auto &seats = group->assignments_by_responsibility[POSITION_RESPONSIBILITY_HEALTH_MANAGEMENT];
  // Seats are walked from the last to the first, passing over those whose holder cannot be traced
  // to a unit with a soul. The first holder found decides the level.
  for (size_t i = seats.size(); i-- > 0;) {
    if (!seats[i]) continue;
    const history_figurest *figure = world.history.find_figure(seats[i]->histfig);
    if (!figure) continue;
    const unitst *unit = find_unit_by_id(world.units_all, figure->unit_id);
    if (!unit || !unit->current_soul) continue;
    // Rust is taken off the rating, so a rating of 6 with rust 2 diagnoses at level 4.
    for (const unit_skill *s : unit->current_soul->skills)
      if (s && s->skill == DIAGNOSE_SKILL_NUMBER) return s->rating - s->rust;
    // A holder without the skill ends the search at level 0; earlier seats are not asked.
    return 0;
  }
  return 0;
}

void write_unit_health_text(const unitst &unit, int32_t page, int32_t level, std::vector<std::string> &lines) {
  // The current length is taken before anything is written, which is what lets wrote() tell this
  // page's lines from older ones.
  health_writerst w{lines, lines.size()};
  switch (page) {
    case 0: write_status(w, unit, level); break;
    case 1: write_wounds(w, unit, level); break;
    case 2: write_treatment(w, unit); break;
    case 3: write_history(w, unit); break;
    case 4: write_description(w, unit); break;
    // An unknown page number leaves the list as it was.
    default: break;
  }
}
