/*
 * Keeps embark profiles as text in a file and carries them to and from the preparation screen.
 * Reading cuts lines into bracketed tokens: parse_embark_profiles finds each one, and read_token
 * checks its fields and adds them to the profile begun last. Saving gathers the screen's skills,
 * goods and animals into a profile, puts it in the screen's list, which owns it, and rewrites the
 * whole file. Applying goes the other way: the present goods and animals are refunded, then the
 * profile's are bought as far as picks and points reach, and each shortfall is noted among the
 * screen's problems.
 */
#include "screens/embark_profiles.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <ostream>

#include "core/errorlog.h"
#include "core/paths.h"
#include "defs/converters/material_reference.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity_outfit_makers.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_type_name.h"
#include "screens/new_game_helpers.h"
#include "screens/profession_from_skills.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// The field that starts at `at`, up to the next ':' or ']' or the line's end;
// `at` moves past its separator (or to the end).
std::string next_field(const std::string &line, size_t &at)
{
  // With no separator left, the field runs to the line's end. In "[SKILL:1:X:3]", starting at 1
  // gives "SKILL" and leaves `at` on the 1 at index 7. `at` does not pass the line's size, so the
  // next substr is valid.
  const size_t end = std::min(line.find_first_of(":]", at), line.size());
  std::string field = line.substr(at, end - at);
  at = end < line.size() ? end + 1 : end;
  return field;
}

// Whether the field ended the token: its separator was ']' or the line ended.
bool token_ended(const std::string &line, size_t at)
{
  // Looks back at the separator next_field has just stepped over, so it is meaningful only right
  // after such a call. A line that breaks off without ']' ends its token too.
  return at == 0 || at >= line.size() || line[at - 1] == ']';
}

// Materials named in full by one word. In an ITEM token any other word must be followed by one
// more field, and CREATURE_MAT and PLANT_MAT by two.
bool whole_material(const std::string &word)
{
  static const char *const whole[] = {"AMBER",  "CORAL", "GLASS_GREEN", "GLASS_CLEAR", "GLASS_CRYSTAL",
                                      "WATER",  "POTASH", "ASH",        "PEARLASH",    "LYE",
                                      "MUD",    "VOMIT", "SALT",        "FILTH_B",     "FILTH_Y",
                                      "UNKNOWN_SUBSTANCE", "GRIME", "ANY_HARD_STONE"};
  return std::find(std::begin(whole), std::end(whole), word) != std::end(whole);
}

// Text that does not start with a number gives 0, which the callers turn away: a position of 0
// becomes -1, and a level or count of 0 drops the token.
int16_t to_int16(const std::string &text) { return int16_t(std::strtol(text.c_str(), nullptr, 10)); }
int32_t to_int32(const std::string &text) { return int32_t(std::strtol(text.c_str(), nullptr, 10)); }

// Checks everything before it touches the profile, so a bad token leaves no trace and the parallel
// vectors keep equal lengths. A repeated skill, item or pet adds to the earlier entry, while a
// repeated RECLAIM_SKILL replaces it.
void read_token(embark_profilest &p, const std::string &name, const std::string &line, size_t &at)
{
  // Reads the needed fields; an empty one (or one past the token's end) drops the token.
  std::vector<std::string> fields;
  // Appends to `fields`, so the indexes run on from one call to the next: for an ITEM, take(4)
  // fills 0 to 3 and the later calls fill 4 and 5.
  auto take = [&](size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (token_ended(line, at)) return false;
      fields.push_back(next_field(line, at));
      if (fields.back().empty()) return false;
    }
    return true;
  };
  if (name == "TITLE") {
    if (take(1)) p.title = fields[0];
  } else if (name == "SKILL") {
    if (!take(3)) return;
    // The text counts positions from 1 and the profile from 0, so position 1 is stored as 0;
    // write_embark_profile adds the 1 back.
    const int16_t unit = int16_t(to_int16(fields[0]) - 1);
    const int16_t skill = skill_table.get_value(fields[1]).value_or(int16_t(-1));
    const int16_t level = to_int16(fields[2]);
    if (unit < 0 || skill < 0 || level <= 0) return;
    for (size_t i = 0; i < p.skill_id.size(); ++i)
      if (p.skill_unit[i] == unit && p.skill_id[i] == skill) {
        // Levels 2 and 3 for the same settler and skill make one entry of level 5.
        p.skill_level[i] = int16_t(p.skill_level[i] + level);
        return;
      }
    p.skill_id.push_back(skill);
    p.skill_unit.push_back(unit);
    p.skill_level.push_back(level);
  } else if (name == "RECLAIM_SKILL") {
    if (!take(3)) return;
    const int16_t unit = int16_t(to_int16(fields[0]) - 1);
    const int16_t first = profession_tokens.get_value(fields[1]).value_or(int16_t(-1));
    const int16_t second = profession_tokens.get_value(fields[2]).value_or(int16_t(-1));
    if (unit < 0 || first < 0 || second < 0) return;
    for (size_t i = p.reclaim_unit.size(); i-- > 0;)
      if (p.reclaim_unit[i] == unit) {
        p.reclaim_profession1[i] = first;
        p.reclaim_profession2[i] = second;
        return;
      }
    p.reclaim_unit.push_back(unit);
    p.reclaim_profession1.push_back(first);
    p.reclaim_profession2.push_back(second);
  } else if (name == "ITEM") {
    if (!take(4)) return;
    if (!whole_material(fields[3]) && !take(1)) return;
    if ((fields[3] == "CREATURE_MAT" || fields[3] == "PLANT_MAT") && !take(1)) return;
    // Materials with fewer words leave the last fields empty, but both must exist for the call
    // below.
    fields.resize(6);
    int16_t type = -1, subtype = -1, mat_type = -1;
    int32_t mat_index = -1;
    // The title is known here only if its TITLE token came before this one; until then the plain
    // word stands in the context.
    const std::string context = p.title.empty() ? std::string("PROFILE") : "PROFILE:" + p.title;
    parse_item_reference(fields[1], fields[2], fields[3], fields[4], fields[5], type, subtype, mat_type, mat_index,
                         -1, context);
    if (type == -1) return;
    const int32_t count = to_int32(fields[0]);
    // A count below one asks for nothing, as a pet's does.
    if (count < 1) return;
    for (size_t i = p.item_type.size(); i-- > 0;)
      if (p.item_type[i] == type && p.item_subtype[i] == subtype && p.item_mat_type[i] == mat_type &&
          p.item_mat_index[i] == mat_index) {
        // Added in 64 bits and capped: 2147483000 and 1000 give 2147483647 instead of wrapping to
        // a negative count.
        p.item_count[i] = int32_t(std::min<int64_t>(INT32_MAX, int64_t(p.item_count[i]) + count));
        return;
      }
    p.item_type.push_back(type);
    p.item_subtype.push_back(subtype);
    p.item_mat_type.push_back(mat_type);
    p.item_mat_index.push_back(mat_index);
    p.item_count.push_back(count);
  } else if (name == "PET") {
    if (!take(4)) return;
    const int32_t count = to_int32(fields[0]);
    int16_t race = -1;
    const creature_rawst *creature = world.raws.creatures.find_creature(fields[1], race);
    if (!creature || count < 1) return;
    int16_t caste = -1;
    // Castes are stored by token and looked up within this creature, and missing entries in its
    // list are passed over.
    for (size_t c = 0; c < creature->caste.size(); ++c)
      if (creature->caste[c] && creature->caste[c]->token == fields[2]) {
        caste = int16_t(c);
        break;
      }
    const int16_t profession = profession_tokens.get_value(fields[3]).value_or(int16_t(-1));
    if (caste < 0 || profession < 0) return;
    for (size_t i = p.pet_race.size(); i-- > 0;)
      if (p.pet_race[i] == race && p.pet_caste[i] == caste && p.pet_profession[i] == profession) {
        p.pet_count[i] += count;
        return;
      }
    p.pet_race.push_back(race);
    p.pet_caste.push_back(caste);
    p.pet_profession.push_back(profession);
    p.pet_count.push_back(count);
  } else {
    // Nothing more is done with an unknown token. Its remaining fields are skipped as the parser
    // looks for the next '['.
    errorlog_write_string("Unrecognized Embark Profile Token: " + name);
  }
}

}  // namespace

// Takes the lowest free number, so gaps are filled: with "Profile 1" and "Profile 3" stored the
// answer is "Profile 2". The search covers 1 to 9998 and falls back on 9999.
std::string next_free_profile_title(const std::vector<embark_profilest *> &profiles)
{
  int32_t n = 1;
  for (; n < 9999; ++n) {
    const std::string title = "Profile " + std::to_string(n);
    if (std::none_of(profiles.begin(), profiles.end(),
                     [&](const embark_profilest *p) { return p && p->title == title; }))
      break;
  }
  return "Profile " + std::to_string(n);
}

// The profiles are allocated here and belong to the caller. Tokens ahead of the first PROFILE have
// nothing to go into and are ignored.
std::vector<embark_profilest *> parse_embark_profiles(const std::vector<std::string> &lines)
{
  std::vector<embark_profilest *> profiles;
  embark_profilest *current = nullptr;
  for (const std::string &line : lines) {
    size_t at = 0;
    // Searches on from where the last token stopped, so one line may hold several tokens, and text
    // between them is skipped. A token cannot run over to the next line.
    while ((at = line.find('[', at)) != std::string::npos) {
      ++at;
      const std::string name = next_field(line, at);
      if (name.empty()) continue;
      if (name == "PROFILE") {
        current = new embark_profilest();
        profiles.push_back(current);
        continue;
      }
      if (current) read_token(*current, name, line, at);
    }
  }
  return profiles;
}

// Writes the tokens read_token understands, with names in place of indexes, since an index holds
// only for the definitions loaded at the moment.
void write_embark_profile(const embark_profilest &p, std::ostream &out)
{
  out << "[PROFILE]\n\t[TITLE:" << p.title << "]\n";
  for (size_t i = 0; i < p.skill_id.size(); ++i)
    out << "\t[SKILL:" << p.skill_unit[i] + 1 << ':' << skill_table.get_token(p.skill_id[i]).value_or("NONE") << ':'
        << uint16_t(p.skill_level[i]) << "]\n";
  for (size_t i = 0; i < p.reclaim_unit.size(); ++i)
    out << "\t[RECLAIM_SKILL:" << p.reclaim_unit[i] + 1 << ':'
        << profession_tokens.get_token(p.reclaim_profession1[i]).value_or("NONE") << ':'
        << profession_tokens.get_token(p.reclaim_profession2[i]).value_or("NONE") << "]\n";
  for (size_t i = 0; i < p.item_type.size(); ++i) {
    std::string kind, subtype, m1, m2, m3;
    item_reference_to_tokens(p.item_type[i], p.item_subtype[i], p.item_mat_type[i], p.item_mat_index[i], kind,
                             subtype, m1, m2, m3);
    out << "\t[ITEM:" << p.item_count[i] << ':' << kind << ':' << subtype << ':' << m1 << ':' << m2;
    // The second material word is written even when empty. For a material that is complete in one
    // word the reader stops before it and skips the rest of the token.
    if (!m3.empty()) out << ':' << m3;
    out << "]\n";
  }
  const auto &creatures = world.raws.creatures.creatures;
  for (size_t i = 0; i < p.pet_race.size(); ++i) {
    std::string creature = "NONE", caste = "NONE";
    // The race and caste are checked against the loaded creatures before use; one that is out of
    // range is written as NONE.
    if (p.pet_race[i] >= 0 && size_t(p.pet_race[i]) < creatures.size() && creatures[size_t(p.pet_race[i])]) {
      const creature_rawst &c = *creatures[size_t(p.pet_race[i])];
      creature = c.token;
      if (p.pet_caste[i] >= 0 && size_t(p.pet_caste[i]) < c.caste.size()) caste = c.caste[size_t(p.pet_caste[i])]->token;
    }
    out << "\t[PET:" << p.pet_count[i] << ':' << creature << ':' << caste << ':'
        << profession_tokens.get_token(p.pet_profession[i]).value_or("NONE") << "]\n";
  }
}

void read_embark_profiles(viewscreen_setupstoutlinggamest &screen)
{
  // The old list goes before the file is opened, so a missing file leaves the screen with no
  // profiles rather than with stale ones.
  for (embark_profilest *p : screen.profiles) delete p;
  screen.profiles.clear();
  std::ifstream in = open_input_file(EMBARK_PROFILES_FILE);
  if (!in.is_open()) return;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  screen.profiles = parse_embark_profiles(lines);
}

void write_embark_profiles_file(const std::vector<embark_profilest *> &profiles)
{
  std::error_code ignored;
  // No profiles means no file: the old one is removed, and that it may not exist is no error.
  if (profiles.empty()) {
    std::filesystem::remove(path_preferred(EMBARK_PROFILES_FILE), ignored);
    return;
  }
  // The stored profiles are replaced only by a whole new file: a write that
  // fails part way leaves the old one as it was.
  const std::string temporary = std::string(EMBARK_PROFILES_FILE) + ".new";
  {
    // The stream lives in a block of its own so that it is closed before the file is moved into
    // place.
    std::ofstream out = open_output_file(temporary);
    if (!out.is_open()) {
      errorlog_write_string("Could not write the embark profiles to " + temporary);
      return;
    }
    for (const embark_profilest *p : profiles) {
      write_embark_profile(*p, out);
      out << '\n';
    }
    // Pushes out what is still buffered, so that a full disk shows in the stream's state before it
    // is tested.
    out.flush();
    if (!out) {
      // Closed first, because some platforms will not remove a file that is open.
      out.close();
      std::filesystem::remove(path_preferred(temporary), ignored);
      errorlog_write_string("Could not write the embark profiles to " + temporary);
      return;
    }
  }
  if (!replace_file(temporary, EMBARK_PROFILES_FILE)) {
    std::filesystem::remove(path_preferred(temporary), ignored);
    errorlog_write_string("Could not replace " + std::string(EMBARK_PROFILES_FILE));
  }
}

void save_embark_profile(viewscreen_setupstoutlinggamest &screen)
{
  // The chosen title is written back to the screen, so a second save under it meets the overwrite
  // question.
  if (screen.profile_name.empty()) screen.profile_name = next_free_profile_title(screen.profiles);
  auto *p = new embark_profilest();
  p->title = screen.profile_name;
  // Levels above zero are kept, with the settler's index from 0. The three vectors grow together
  // and are read by the same index.
  for (size_t i = 0; i < screen.unit_setups.size(); ++i)
    for (int16_t s = 0; s < SETUP_SKILL_COUNT; ++s)
      if (screen.unit_setups[i]->skill_levels[s] > 0) {
        p->skill_id.push_back(s);
        p->skill_unit.push_back(int16_t(i));
        p->skill_level.push_back(int16_t(screen.unit_setups[i]->skill_levels[s]));
      }
  // Each stack gets an entry of its own, even when two hold the same goods; read_token merges them
  // when the file is read again.
  for (const std::vector<itemst *> &list : screen.kit_items)
    for (const itemst *item : list) {
      const int16_t type = item->get_type();
      p->item_type.push_back(type);
      p->item_subtype.push_back(type == ITEM_TYPE_INSTRUMENT || type == ITEM_TYPE_TOY ? int16_t(-1)
                                                                                        : item->get_subtype());
      p->item_mat_type.push_back(item->get_mat_type());
      p->item_mat_index.push_back(item->get_mat_index());
      p->item_count.push_back(item->get_stack_size());
    }
  const kit_optionsst &offered = screen.available_items;
  // The counts run parallel to the offered animals, so both sizes bound the loop.
  for (size_t j = 0; j < screen.animal_counts.size() && j < offered.animal_races.size(); ++j)
    if (screen.animal_counts[j] > 0) {
      p->pet_race.push_back(offered.animal_races[j]);
      p->pet_caste.push_back(offered.animal_castes[j]);
      p->pet_profession.push_back(offered.animal_professions[j]);
      p->pet_count.push_back(screen.animal_counts[j]);
    }
  auto same = std::find_if(screen.profiles.rbegin(), screen.profiles.rend(),
                           [&](const embark_profilest *q) { return q->title == p->title; });
  // A profile of the same title is replaced in its slot, which keeps the list's order. The old
  // object is freed and the list takes over the new one.
  if (same != screen.profiles.rend()) {
    delete *same;
    *same = p;
  } else {
    screen.profiles.push_back(p);
  }
  write_embark_profiles_file(screen.profiles);
}

// The order matters: goods and animals are refunded before anything is bought, so the profile is
// paid for with all the points available. Goods are bought before animals and so have first call
// on them, each in the profile's order.
void viewscreen_setupstoutlinggamest::apply_profile(const embark_profilest &profile)
{
  profile_name = profile.title;
  for (std::vector<itemst *> &list : kit_items) {
    for (size_t i = list.size(); i-- > 0;) {
      itemst *item = list[i];
      // The refund is the unit cost times the stack and must be worked out before the item is
      // destroyed. The list is cleared afterwards, since its pointers are dead by then.
      points += get_embark_item_cost(item->get_type(), item->get_subtype(), item->get_mat_type(),
                                     item->get_mat_index()) *
                item->get_stack_size();
      item_list_remove_and_destroy(item, false);
    }
    list.clear();
  }
  const kit_optionsst &offered = available_items;
  for (size_t j = animal_counts.size(); j-- > 0;) {
    if (animal_counts[j] > 0 && j < offered.animal_races.size())
      points += animal_counts[j] *
                get_embark_animal_cost(offered.animal_professions[j], offered.animal_races[j], offered.animal_castes[j]);
    animal_counts[j] = 0;
  }
  animal_rows.clear();
  animal_row_counts.clear();
  // Remembered so that the end can tell whether this profile added problems of its own.
  const size_t problems_before = problems.size();

  for (size_t e = 0; e < profile.skill_id.size(); ++e) {
    const int16_t unit = profile.skill_unit[e];
    if (unit < 0 || size_t(unit) >= unit_setups.size()) {
      problems.push_back("No stoutling in position " + std::to_string(unit + 1));
      continue;
    }
    int32_t remaining = profile.skill_level[e];
    // Each level costs one pick: level 5 with 3 picks left gives 3 levels, and the message names
    // the 2 missing.
    for (; remaining > 0 && unit_setups[size_t(unit)]->skill_picks_left > 0; --remaining) {
      ++unit_setups[size_t(unit)]->skill_levels[profile.skill_id[e]];
      --unit_setups[size_t(unit)]->skill_picks_left;
    }
    if (remaining > 0)
      problems.push_back("Could not give stoutling " + std::to_string(unit + 1) + " skill: " +
                         skill_table.get_token(profile.skill_id[e]).value_or("?") + " (" + std::to_string(remaining) +
                         ")");
  }
  // Waits until every skill is given, because the profession is worked out from all of a settler's
  // levels together.
  for (size_t k = 0; k < unit_setups.size() && k < units.size(); ++k) {
    units[k]->profession = units[k]->profession2 = profession_from_skill_levels(unit_setups[k]->skill_levels);
    units[k]->flags4 |= (1u << 9) | (1u << 14);
  }

  for (size_t e = 0; e < profile.item_type.size(); ++e) {
    kit_optionst wanted;
    wanted.item_type = profile.item_type[e];
    wanted.item_subtype = profile.item_subtype[e];
    wanted.mat_type = profile.item_mat_type[e];
    wanted.mat_index = profile.item_mat_index[e];
    std::string name;
    get_item_type_name(name, wanted.item_type, wanted.item_subtype, wanted.mat_type, wanted.mat_index, 1);
    // Offered in the first category that takes such goods and lists this
    // very choice; a choice the civilisation lists under another heading
    // (its odd goods among the miscellaneous) is still found there.
    bool on_offer = false;
    for (int32_t pass = 0; pass < 2 && !on_offer; ++pass)
      for (int16_t c = 0; c < EQUIPMENT_CATEGORY_COUNT && !on_offer; ++c) {
        if (pass == 0 &&
            !embark_category_accepts(c, wanted.item_type, wanted.item_subtype, wanted.mat_type, wanted.mat_index))
          continue;
        const kit_option_list &list = offered.categories[c];
        for (auto o = list.rbegin(); o != list.rend() && !on_offer; ++o)
          on_offer = *o && (*o)->item_type == wanted.item_type && (*o)->item_subtype == wanted.item_subtype &&
                     (*o)->mat_type == wanted.mat_type && (*o)->mat_index == wanted.mat_index;
      }
    if (!on_offer) {
      problems.push_back("No " + name + " available");
      continue;
    }
    const int32_t cost = get_embark_item_cost(wanted.item_type, wanted.item_subtype, wanted.mat_type, wanted.mat_index);
    const int32_t wanted_count = profile.item_count[e];
    // Goods costing less than 1 are not limited by points, which also avoids dividing by zero.
    // With 50 points, a cost of 12 and 6 wanted, 4 are bought, 2 points remain and 2 pieces are
    // reported.
    const int32_t bought = cost < 1 ? wanted_count : std::min(wanted_count, std::max(0, points) / cost);
    if (bought > 0) {
      points -= cost * bought;
      itemst *item = item_handlerst_create_item(wanted.item_type, wanted.item_subtype, wanted.mat_type,
                                                wanted.mat_index, plotinfo.civ_id, true);
      if (item) {
        item->flags |= ITEM_FLAG_SITE_FURNISHING;
        if (auto *crafted = dynamic_cast<item_craftedst *>(item)) crafted->maker_race = plotinfo.race_id;
        // The whole purchase is one item with a stack size, not one item a piece.
        item->set_stack_size(bought);
        kit_items[get_equipment_category(*item)].push_back(item);
        if (historical_entityst *civ = find_player_civilisation()) style_item(*civ, item, 0);
      }
    }
    if (bought < wanted_count)
      problems.push_back("Cannot afford " + name + " (" + std::to_string(wanted_count - bought) + ")");
  }

  for (size_t e = 0; e < profile.pet_race.size(); ++e) {
    // One past the last option stands for "not found". The search runs from the back, so of two
    // equal options the later one is used.
    size_t match = offered.animal_races.size();
    for (size_t j = offered.animal_races.size(); j-- > 0;)
      if (offered.animal_professions[j] == profile.pet_profession[e] && offered.animal_races[j] == profile.pet_race[e] &&
          offered.animal_castes[j] == profile.pet_caste[e]) {
        match = j;
        break;
      }
    const auto &creatures = world.raws.creatures.creatures;
    const int32_t race = profile.pet_race[e];
    const std::string name =
        race >= 0 && size_t(race) < creatures.size() && creatures[size_t(race)] ? creatures[size_t(race)]->name[0] : "?";
    if (match == offered.animal_races.size() || match >= animal_counts.size()) {
      problems.push_back("No " + name + " available");
      continue;
    }
    const int32_t cost = get_embark_animal_cost(offered.animal_professions[match], offered.animal_races[match],
                                                offered.animal_castes[match]);
    // Bought in one step, and no more than an option's count can hold: a
    // free animal asked for by the billion would otherwise be counted one
    // at a time past the count's range.
    const int64_t wanted = std::max(0, profile.pet_count[e]);
    const int64_t room = std::max<int64_t>(0, 32767 - animal_counts[match]);
    const int64_t affordable = cost < 1 ? wanted : std::max(0, points) / cost;
    // The smallest of the three limits decides. For a free animal with 40000 wanted and none held,
    // the room of 32767 is bought and 7233 are reported.
    const int64_t bought = std::min({wanted, affordable, room});
    points -= int32_t(bought * cost);
    animal_counts[match] = int16_t(animal_counts[match] + bought);
    const int64_t remaining = wanted - bought;
    if (remaining > 0) problems.push_back("Cannot afford " + name + " (" + std::to_string(remaining) + ")");
    if (animal_counts[match] >= 1) {
      // A row holds the option's index, which feed_animals uses to find the animal behind a click.
      animal_rows.push_back(int32_t(match));
      animal_row_counts.push_back(animal_counts[match]);
    }
  }
  // Opens the list, from its top, only when this profile brought new problems; older ones stay in
  // it but do not open it.
  if (problems.size() > problems_before) {
    problems_open = 1;
    problem_scroll = 0;
    problem_dragging = false;
  }
}
