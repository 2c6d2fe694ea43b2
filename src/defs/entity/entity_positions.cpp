// Entity positions: POSITION opens an office and the tags after it describe
// its titles, holders, succession, duties, demands and colour; the finaliser
// turns the creatures, castes and position names into numbers and fills the
// default titles.

#include <algorithm>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/converters/entity_converters.h"
#include "defs/converters/skill_converters.h"
#include "defs/creature_raw.h"
#include "defs/entity/entity_reader.h"
#include "defs/entity/entity_token_groups.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// One number encodes both what to do and, for three families, which item it concerns. Values below
// PT_GENDER (64) are flag bits, the 32 values from PT_TITLES (77) are title slots, and everything
// from PT_RANGED (115) is a row of RANGED_FIELDS. parse_position_token tests these ranges, so
// PT_RANGED must stay last and the gaps must stay wide enough for the flags and titles.
enum position_token : int32_t {
  PT_FLAG,  // + the position flag bit
  PT_GENDER = PT_FLAG + 0x40,
  PT_SUCCESSION,
  PT_APPOINTED_BY,
  PT_REPLACED_BY,
  PT_COMMANDER,
  PT_RESPONSIBILITY,
  PT_EXECUTION_SKILL,
  PT_REQUIRES_POPULATION,
  PT_LAND_HOLDER,
  PT_NUMBER,
  PT_PRECEDENCE,
  PT_SQUAD,
  PT_LAND_NAME,
  PT_TITLES,  // + the first title slot of the pair
  PT_DESCRIPTION = PT_TITLES + 0x20,
  PT_ALLOWED_CREATURE,
  PT_ALLOWED_CLASS,
  PT_REJECTED_CREATURE,
  PT_REJECTED_CLASS,
  PT_COLOR,
  PT_RANGED,  // + the row of RANGED_FIELDS
};

// The numbers that are corrected into a range, each with a line.
struct ranged_fieldst {
  const char *token;
  // A pointer to member lets parse_ranged handle all these fields with the same code.
  int32_t entity_position_rawst::*field;
  // Highest value accepted, inclusive; the lowest is 0 for all rows.
  int32_t top;
};

// Rows can be added or moved freely, since position_tokens derives each token's number from its
// place here. MANDATE_MAX in row 8, for example, becomes PT_RANGED + 8, and the parser subtracts
// PT_RANGED to get back to row 8.
const ranged_fieldst RANGED_FIELDS[] = {
    {"REQUIRED_BOXES", &entity_position_rawst::required_box, 100},
    {"REQUIRED_CABINETS", &entity_position_rawst::required_cabinet, 100},
    {"REQUIRED_RACKS", &entity_position_rawst::required_rack, 100},
    {"REQUIRED_STANDS", &entity_position_rawst::required_stand, 100},
    {"REQUIRED_OFFICE", &entity_position_rawst::req_throne, 1000000},
    {"REQUIRED_BEDROOM", &entity_position_rawst::req_bedroom, 1000000},
    {"REQUIRED_DINING", &entity_position_rawst::req_dining, 1000000},
    {"REQUIRED_TOMB", &entity_position_rawst::req_tomb, 1000000},
    {"MANDATE_MAX", &entity_position_rawst::mandate_max, 100},
    {"DEMAND_MAX", &entity_position_rawst::demand_max, 100},
};

// Built on first use and kept for the rest of the run. Tokens for titles map to the singular slot;
// the parser puts the plural in the slot after it.
const token_table32 &position_tokens()
{
  static const token_table32 table = [] {
    std::vector<token_table_entryst<int32_t>> rows = {
        {"SITE", PT_FLAG + int32_t(POSITION_RAW_SITE)},
        {"CONQUERED_SITE", PT_FLAG + int32_t(POSITION_RAW_CONQUERED_SITE)},
        {"REQUIRES_MARKET", PT_FLAG + int32_t(POSITION_RAW_REQUIRES_MARKET)},
        {"ELECTED", PT_FLAG + int32_t(POSITION_RAW_ELECTED)},
        {"SPECIAL_BURIAL", PT_FLAG + int32_t(POSITION_RAW_SPECIAL_BURIAL)},
        {"FLASHES", PT_FLAG + int32_t(POSITION_RAW_FLASHES)},
        {"BRAG_ON_KILL", PT_FLAG + int32_t(POSITION_RAW_BRAG_ON_KILL)},
        {"CHAT_WORTHY", PT_FLAG + int32_t(POSITION_RAW_CHAT_WORTHY)},
        {"DO_NOT_CULL", PT_FLAG + int32_t(POSITION_RAW_DO_NOT_CULL)},
        {"RULES_FROM_LOCATION", PT_FLAG + int32_t(POSITION_RAW_RULES_FROM_LOCATION)},
        {"MENIAL_WORK_EXEMPTION", PT_FLAG + int32_t(POSITION_RAW_MENIAL_WORK_EXEMPTION)},
        {"MENIAL_WORK_EXEMPTION_SPOUSE", PT_FLAG + int32_t(POSITION_RAW_MENIAL_WORK_EXEMPTION_SPOUSE)},
        {"SLEEP_PRETENSION", PT_FLAG + int32_t(POSITION_RAW_SLEEP_PRETENSION)},
        {"PUNISHMENT_EXEMPTION", PT_FLAG + int32_t(POSITION_RAW_PUNISHMENT_EXEMPTION)},
        {"KILL_QUEST", PT_FLAG + int32_t(POSITION_RAW_KILL_QUEST)},
        {"QUEST_GIVER", PT_FLAG + int32_t(POSITION_RAW_QUEST_GIVER)},
        {"MILITARY_SCREEN_ONLY", PT_FLAG + int32_t(POSITION_RAW_MILITARY_SCREEN_ONLY)},
        {"EXPORTED_IN_LEGENDS", PT_FLAG + int32_t(POSITION_RAW_EXPORTED_IN_LEGENDS)},
        {"DETERMINES_COIN_DESIGN", PT_FLAG + int32_t(POSITION_RAW_DETERMINES_COIN_DESIGN)},
        {"ACCOUNT_EXEMPT", PT_FLAG + int32_t(POSITION_RAW_ACCOUNT_EXEMPT)},
        {"DUTY_BOUND", PT_FLAG + int32_t(POSITION_RAW_DUTY_BOUND)},
        {"GENDER", PT_GENDER},
        {"SUCCESSION", PT_SUCCESSION},
        {"APPOINTED_BY", PT_APPOINTED_BY},
        {"REPLACED_BY", PT_REPLACED_BY},
        {"COMMANDER", PT_COMMANDER},
        {"RESPONSIBILITY", PT_RESPONSIBILITY},
        {"EXECUTION_SKILL", PT_EXECUTION_SKILL},
        {"REQUIRES_POPULATION", PT_REQUIRES_POPULATION},
        {"LAND_HOLDER", PT_LAND_HOLDER},
        {"NUMBER", PT_NUMBER},
        {"PRECEDENCE", PT_PRECEDENCE},
        {"SQUAD", PT_SQUAD},
        {"LAND_NAME", PT_LAND_NAME},
        {"NAME", PT_TITLES + int32_t(ENTITY_POSITION_NAME_SINGULAR)},
        {"NAME_MALE", PT_TITLES + int32_t(ENTITY_POSITION_NAME_MALE_SINGULAR)},
        {"NAME_FEMALE", PT_TITLES + int32_t(ENTITY_POSITION_NAME_FEMALE_SINGULAR)},
        {"SPOUSE", PT_TITLES + int32_t(ENTITY_POSITION_NAME_SPOUSE_SINGULAR)},
        {"SPOUSE_MALE", PT_TITLES + int32_t(ENTITY_POSITION_NAME_SPOUSE_MALE_SINGULAR)},
        {"SPOUSE_FEMALE", PT_TITLES + int32_t(ENTITY_POSITION_NAME_SPOUSE_FEMALE_SINGULAR)},
        {"DESCRIPTION", PT_DESCRIPTION},
        {"ALLOWED_CREATURE", PT_ALLOWED_CREATURE},
        {"ALLOWED_CLASS", PT_ALLOWED_CLASS},
        {"REJECTED_CREATURE", PT_REJECTED_CREATURE},
        {"REJECTED_CLASS", PT_REJECTED_CLASS},
        {"COLOR", PT_COLOR},
    };
    // Adds the ranged tokens from their own table, so their names are written in one place.
    for (size_t i = 0; i < std::size(RANGED_FIELDS); ++i)
      rows.push_back({RANGED_FIELDS[i].token, PT_RANGED + int32_t(i)});
    return token_table32(rows.data(), rows.data() + rows.size());
  }();
  return table;
}

// "<entity>:<position>" + ending, the head of every correction line.
void correction(const entity_rawst &entity, const entity_position_rawst &position, const std::string &ending)
{
  errorlog_write_string(entity.token + ":" + position.token + ending);
}

// Stores the colour first and then corrects it step by step, with one line per correction. One tag
// can therefore cause several lines.
void parse_color(const entity_rawst &entity, entity_position_rawst &p, tag_cursorst &tag)
{
  int32_t f, b, br;
  // All three numbers are read before anything changes, so an incomplete tag leaves the old colour
  // and the colour flag alone.
  if (!tag.int_arg(f) || !tag.int_arg(b) || !tag.int_arg(br)) return;
  p.flags.set_flag(POSITION_RAW_COLOR);
  p.screen_f = int16_t(f);
  p.screen_b = int16_t(b);
  p.screen_br = int16_t(br);
  auto line = [&](const char *text) { correction(entity, p, std::string(": ") + text); };
  if (p.screen_f < 0) {
    p.screen_f = 7;
    line("has negative foreground color, set to 7");
  }
  if (p.screen_f > 7) {
    p.screen_f = 7;
    line("has foreground color > 7, set to 7");
  }
  if (p.screen_b < 0) {
    p.screen_b = 0;
    line("has negative background color, set to 0");
  }
  // A background that is too high falls back to 0, whereas a foreground that is too high becomes
  // 7.
  if (p.screen_b > 7) {
    p.screen_b = 0;
    line("has background color > 7, set to 0");
  }
  if (p.screen_br != 0 && p.screen_br != 1) {
    p.screen_br = 0;
    line("has invalid brightness value (must be 0 or 1), set to 0");
  }
  // This must come after the range corrections, because they can create the clash. For 9:7:0 the
  // foreground is first set to 7, which now equals the background, so the background becomes 0.
  if (p.screen_b == p.screen_f && p.screen_br == 0) {
    p.screen_b = 0;
    line("has equal foreground/background colors without brightness, background set to 0");
  }
}

// The word NONE is handled before the number conversion, because a negative number is not another
// way to ask for it: -5 becomes 0 with a line. Values up to and including 30000 are kept, and
// 40000 becomes 30000.
void parse_precedence(const entity_rawst &entity, entity_position_rawst &p, tag_cursorst &tag)
{
  std::string text;
  if (!tag.arg(text)) return;
  if (text == "NONE") {
    p.precedence = POSITION_PRECEDENCE_NONE;
    return;
  }
  p.precedence = string_to_int(text);
  if (p.precedence < 0) {
    p.precedence = 0;
    correction(entity, p, ": Negative precedence changed to zero");
  } else if (p.precedence > 30000) {
    p.precedence = 30000;
    correction(entity, p, ": Precedence exceeding 30000 capped");
  }
}

// Stores the number and pulls it into 0 to row.top, reporting any change. REQUIRED_BOXES with 150
// ends as 100, with -3 as 0, and with 100 it stays unreported. A missing or unreadable number
// leaves the field as it was.
void parse_ranged(const entity_rawst &entity, entity_position_rawst &p, const ranged_fieldst &row, tag_cursorst &tag)
{
  int32_t value;
  if (!tag.int_arg(value)) return;
  int32_t &field = p.*row.field;
  field = value;
  if (field < 0) {
    field = 0;
    correction(entity, p, std::string(": ") + row.token + " negative, set to 0");
  } else if (field > row.top) {
    field = row.top;
    correction(entity, p, std::string(": ") + row.token + " exceeds " + std::to_string(row.top) + ", capped");
  }
}

// Keeps the order in which texts were first given and ignores repeats.
void add_unique_text(std::vector<std::string> &list, const std::string &text)
{
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

// The global_id of the last position named `token`, or -1.
int32_t last_position_named(const entity_rawst &entity, const std::string &token)
{
  // Searching from the end makes the later of two positions with one name win. The result is only
  // meaningful once finalize_entity_positions has numbered the positions.
  for (size_t i = entity.position.size(); i-- > 0;)
    if (entity.position[i] && entity.position[i]->token == token) return entity.position[i]->global_id;
  return -1;
}

// Produces one id per name, in the same order. A name without a position keeps its -1 entry
// instead of being removed, so the ids stay aligned with lists filled beside the names, such as
// commander_number.
void resolve_position_names(const entity_rawst &entity, std::vector<std::string> &tokens, std::vector<int32_t> &ids)
{
  ids.assign(tokens.size(), -1);
  for (size_t i = 0; i < tokens.size(); ++i) ids[i] = last_position_named(entity, tokens[i]);
  tokens.clear();
}

// ALLOWED_CREATURE or REJECTED_CREATURE pairs into global caste numbers.
void resolve_castes(std::vector<std::string> &creatures, std::vector<std::string> &castes,
                    std::vector<int32_t> &numbers, const char *kind)
{
  // Creature and caste texts form pairs by index, so only indices present in both lists are used.
  for (size_t i = std::min(creatures.size(), castes.size()); i-- > 0;) {
    const int32_t found = find_definition_index(world.raws.creatures.creatures, creatures[i]);
    if (found < 0) {
      errorlog_write_string(std::string("Unrecognized entity position ") + kind + " creature token: " + creatures[i]);
      // An unknown creature ends the work on this pair, so its caste gets no line of its own.
      continue;
    }
    const creature_rawst &creature = *world.raws.creatures.creatures[size_t(found)];
    bool matched = false;
    for (const caste_rawst *caste : creature.caste) {
      // The caste text ALL accepts every caste of the creature; any other text must match a caste
      // token exactly.
      if (!caste || (castes[i] != "ALL" && caste->token != castes[i])) continue;
      // Numbers already present are not added again, so naming a caste both by itself and through
      // ALL gives one entry.
      add_unique_to_binary_vector(caste->combined_id, numbers);
      matched = true;
      // A named caste ends at its first match, while ALL goes on through the remaining castes.
      if (castes[i] != "ALL") break;
    }
    // ALL is left out of this check because it names no particular caste that could be missing.
    if (!matched && castes[i] != "ALL")
      errorlog_write_string(std::string("Unrecognized entity position ") + kind + " caste token: " + creatures[i] +
                            ", " + castes[i]);
  }
  creatures.clear();
  castes.clear();
}

// An empty general (or spouse) title pair takes the male one, else the
// female one.
void default_titles(std::string *names, int32_t general, int32_t male, int32_t female)
{
  // Only the singular decides whether the pair counts as given. If it is empty, singular and
  // plural are copied together, so the two always come from the same source.
  if (!names[general].empty()) return;
  // With male titles "king" and "kings" and no general ones, the general pair becomes "king" and
  // "kings". Female titles are taken only if the male singular is empty; if that is empty too, the
  // general singular stays empty.
  const int32_t from = !names[male].empty() ? male : female;
  names[general] = names[from];
  names[general + 1] = names[from + 1];
}

}  // namespace

// Looks the token up and then sorts it by number range: flag, title pair, ranged number, or one of
// the individual cases. It returns false only for a token missing from the table; a known tag with
// missing arguments still returns true. An open POSITION block in state.position is required.
bool parse_position_token(const std::string &token, tag_cursorst &tag, entity_parse_statest &state)
{
  auto found = position_tokens().get_value(token);
  if (!found) return false;
  const entity_rawst &entity = *state.entity;
  entity_position_rawst &p = *state.position;
  const int32_t k = *found;
  std::string a, b, c;
  int32_t n;
  if (k < PT_GENDER) {
    // Flag tags take no argument and only ever set their bit.
    p.flags.set_flag(k - PT_FLAG);
  } else if (k >= PT_TITLES && k < PT_DESCRIPTION) {
    // Singular and plural are stored only when both are given, so a short tag cannot leave a mixed
    // pair.
    if (tag.arg(a) && tag.arg(b)) {
      p.name[k - PT_TITLES] = a;
      p.name[k - PT_TITLES + 1] = b;
    }
  } else if (k >= PT_RANGED) {
    parse_ranged(entity, p, RANGED_FIELDS[k - PT_RANGED], tag);
  } else {
    switch (k) {
    case PT_GENDER:
      if (!tag.arg(a)) break;
      // Any word other than MALE or FEMALE is accepted without effect.
      if (a == "MALE") p.flags.set_flag(POSITION_RAW_MALE);
      else if (a == "FEMALE") p.flags.set_flag(POSITION_RAW_FEMALE);
      break;
    case PT_SUCCESSION:
      if (!tag.arg(a)) break;
      if (a == "BY_HEIR") p.flags.set_flag(POSITION_RAW_SUCCESSION_BY_HEIR);
      else if (a == "BY_POSITION" && tag.arg(b)) p.succession_tokens.push_back(b);
      break;
    case PT_APPOINTED_BY:
      if (tag.arg(a)) p.appointed_by_tokens.push_back(a);
      break;
    case PT_REPLACED_BY:
      if (tag.arg(a)) p.replaced_by_token = a;
      break;
    case PT_COMMANDER:
      if (!tag.arg(a) || !tag.arg(b)) break;
      p.commander_tokens.push_back(a);
      // Pushed together with the commander's name so that both lists keep the same length. ALL is
      // stored as -1 and any other word as 0.
      p.commander_number.push_back(b == "ALL" ? -1 : 0);
      break;
    case PT_RESPONSIBILITY:
      if (!tag.arg(a)) break;
      n = position_responsibility_from_token(a);
      // The converted number is used as a subscript, so a word that yields a number outside the
      // array is passed over.
      if (n >= 0 && n < POSITION_RESPONSIBILITY_COUNT) p.responsibilities[n] = 1;
      break;
    case PT_EXECUTION_SKILL:
      if (tag.arg(a)) p.execution_skill = int16_t(skill_from_token(a, true));
      break;
    case PT_REQUIRES_POPULATION:
      if (tag.int_arg(n)) p.population_requirement = int16_t(n);
      break;
    case PT_LAND_HOLDER:
      if (tag.int_arg(n)) p.land_holder = int16_t(n);
      break;
    case PT_NUMBER:
      if (!tag.arg(a)) break;
      // AS_NEEDED is stored as -1, which no number can produce because numbers are clamped to 1 to
      // 10000. So 0 becomes 1 and 20000 becomes 10000, without the correction line that ranged
      // fields write.
      p.number = a == "AS_NEEDED" ? int16_t(-1) : int16_t(std::clamp(string_to_int(a), 1, 10000));
      break;
    case PT_PRECEDENCE: parse_precedence(entity, p, tag); break;
    case PT_SQUAD:
      // The size and both names are read first, so an incomplete SQUAD tag changes none of the
      // three fields.
      if (!tag.int_arg(n) || !tag.arg(a) || !tag.arg(b)) break;
      p.squad_number = int16_t(n);
      p.name[ENTITY_POSITION_SQUAD_SINGULAR] = a;
      p.name[ENTITY_POSITION_SQUAD_PLURAL] = b;
      break;
    case PT_LAND_NAME:
      if (tag.arg(a)) p.name[ENTITY_POSITION_LAND_NAME] = a;
      break;
    case PT_DESCRIPTION:
      if (tag.arg(a)) p.description = a;
      break;
    case PT_ALLOWED_CREATURE:
    case PT_REJECTED_CREATURE:
      // Creature and caste go into parallel lists that resolve_castes later pairs by index, so
      // neither may be stored without the other.
      if (!tag.arg(a) || !tag.arg(b)) break;
      (k == PT_ALLOWED_CREATURE ? p.allowed_creature_str : p.rejected_creature_str).push_back(a);
      (k == PT_ALLOWED_CREATURE ? p.allowed_caste_str : p.rejected_caste_str).push_back(b);
      break;
    case PT_ALLOWED_CLASS:
      if (tag.arg(a)) add_unique_text(p.allowed_class, a);
      break;
    case PT_REJECTED_CLASS:
      if (tag.arg(a)) add_unique_text(p.rejected_class, a);
      break;
    // Only PT_COLOR can arrive here, since the other numbers are handled by the cases above or by
    // the range tests before the switch. A new individual token needs its own case, or it would be
    // read as a colour.
    default: parse_color(entity, p, tag); break;
    }
  }
  return true;
}

// Numbers all positions first and only then resolves names, because a position may name one that
// comes after it in the list.
void finalize_entity_positions(entity_rawst &entity)
{
  // The number is the place in the list, with empty slots counted, so a global_id can be used
  // directly as an index into entity.position.
  for (size_t i = 0; i < entity.position.size(); ++i)
    if (entity.position[i]) entity.position[i]->global_id = int32_t(i);
  for (entity_position_rawst *p : entity.position) {
    if (!p) continue;
    // One position with a land_holder above 0 is enough to mark the whole entity.
    if (p->land_holder > 0) entity.flags.set_flag(ENTITY_RAW_FLAG_HAS_LAND_HOLDER);
    resolve_castes(p->allowed_creature_str, p->allowed_caste_str, p->allowed_castes, "allowed");
    resolve_castes(p->rejected_creature_str, p->rejected_caste_str, p->rejected_castes, "rejected");
    resolve_position_names(entity, p->commander_tokens, p->commander_id);
    resolve_position_names(entity, p->succession_tokens, p->succession_id);
    resolve_position_names(entity, p->appointed_by_tokens, p->appointed_by_id);
    // A single name instead of a list; it yields -1 when no position carries it.
    p->replaced_by_id = last_position_named(entity, p->replaced_by_token);
    p->replaced_by_token.clear();
    // The general and the spouse titles are filled independently, each from its own male and
    // female pairs.
    default_titles(p->name, ENTITY_POSITION_NAME_SINGULAR, ENTITY_POSITION_NAME_MALE_SINGULAR,
                   ENTITY_POSITION_NAME_FEMALE_SINGULAR);
    default_titles(p->name, ENTITY_POSITION_NAME_SPOUSE_SINGULAR, ENTITY_POSITION_NAME_SPOUSE_MALE_SINGULAR,
                   ENTITY_POSITION_NAME_SPOUSE_FEMALE_SINGULAR);
  }
}
