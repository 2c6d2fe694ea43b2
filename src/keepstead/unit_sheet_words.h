#pragma once
// The words and colours of the unit and item sheets: the state line of a
// unit's mind, its condition lines, age and sex, trait and need words, skill
// rust notes, relation and group labels, knowledge categories and the
// send-away refusals. Kept apart from the drawing so that each rule can be
// read (and checked) on its own.

#include <cstdint>
#include <string>
#include <vector>

struct unitst;

// The unit's state bits the sheet reads.
constexpr uint32_t SHEET_UNIT_FLAGS1_UNDER_WATER = 1u << 5;  // the same bit as "cannot breathe"
constexpr uint32_t SHEET_UNIT_FLAGS1_CRAWLING = 1u << 13;
constexpr uint32_t SHEET_UNIT_FLAGS3_EMOTIONAL_CRISIS = 1u << 22;
constexpr uint32_t SHEET_UNIT_FLAGS3_GELDED = 1u << 28;
constexpr uint32_t SHEET_UNIT_FLAGS4_ARTIFACT_CREATOR = 1u << 20;

// A line with its colour; `keep_color` leaves the colour in use.
struct sheet_linest {
  std::string text;
  int8_t fg = 7;
  bool bright = true;
  bool keep_color = false;
};

// The state line: a soldier's mood, a strange mood, an emotional crisis, a
// pet's owner, a created artifact, else the held office; an empty text draws
// nothing (the row is still used). `owner_name` names the pet's owner
// ("Somebody" when gone), `creation_name` the artifact, `position_title` the
// highest office already worded.
sheet_linest unit_state_line(const unitst &unit, const std::string &owner_name, const std::string &creation_name,
                             const std::string &position_title);
// The soldier-mood and strange-mood texts alone; false when the value shows
// nothing.
bool soldier_mood_line(int16_t mood, sheet_linest &out);
bool strange_mood_line(const unitst &unit, sheet_linest &out);
// The text of an overwhelming emotion in a crisis; empty for a type outside
// the table.
std::string crisis_emotion_text(int32_t emotion, int8_t sex);

// Every condition line in order, before the block's row limit. `keepstead` is
// the game mode; `time` drives the drowning and blinking colours. "Healthy"
// when nothing applies.
std::vector<sheet_linest> unit_condition_lines(const unitst &unit, bool keepstead, uint32_t time);

// "1 Year Old", "2 Years Old" ...; the sex sign follows (", " and code 11 or
// 12, between two "x" when gelded), nothing for a unit of neither sex.
std::string unit_age_text(int32_t years);
std::string unit_sex_sign_text(int8_t sex, bool gelded);

// The trait word of a kind (0-7) and index; empty outside the tables.
std::string trait_word(int32_t kind, int32_t index);
// The trait colour of a kind.
void trait_color(int32_t kind, int8_t &fg, bool &bright);
// The need word of a kind (0-29); kind 2 (prayer) is worded by the caller.
std::string need_word(int32_t kind);
// The prayer words for a deity's name at the half-sheet width W.
std::string prayer_text(const std::string &deity_name, int32_t half_width);

// The rust note of a skill line: " (V Rusty)" red, " (Rusty)" yellow, or
// empty.
std::string skill_rust_note(int32_t level, int32_t current, int8_t &fg);
// The focus line of a focus percentage; false when no line shows.
bool focus_line(int32_t focus, int32_t need_count, sheet_linest &out);

// A relation's label and colour. `strength` counts only with `has_strength`;
// `figure_flags` is -1 without a figure.
bool relation_label(uint16_t kind, uint16_t kinship, int16_t reason, int32_t strength, bool has_strength,
                    int32_t figure_flags, sheet_linest &out);

// The Groups tab's texts: the entity kind, a membership by link kind (the
// position title for kinds 10, 11, 13 and 14 given), a reputation by kind and
// strength.
std::string group_kind_text(int32_t entity_type, const std::string &guild_profession_plural);
std::string group_membership_text(int32_t link_kind, int32_t entity_type, const std::string &position_title);
std::string group_reputation_text(int32_t kind, int32_t strength);

// The knowledge category line of a kind (0-17) and its colour; the written
// work's form for kind 17.
bool knowledge_category(int32_t kind, int32_t written_form, sheet_linest &out);
std::string written_work_form_name(int32_t form);

// The send-away panel's refusal reasons; empty outside the table.
std::string send_away_refusal_text(int32_t code);
