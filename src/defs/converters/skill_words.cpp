/*
 * Supplies the display words for skills: the rating of a level, the name of a skill and the
 * caption of whoever practises it. Ratings and names come straight from fixed lists indexed by
 * number. A caption first goes through the skill's unit type to the creature definitions in the
 * world, and falls back to a fixed list when they offer no name. Each function replaces the
 * caller's string, and a skill number outside its list ends as an empty string instead of an
 * error.
 */
#include "defs/converters/skill_words.h"

#include <array>

#include "defs/converters/unit_type_skills.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Indexed by level, so the order is the ranking. Levels 0 to 14 have an entry here; the rating
// above them is supplied by the lookup.
constexpr std::array<const char *, 15> RATING_NAMES = {
    "Dabbling", "Novice", "Adequate", "Competent", "Skilled", "Proficient", "Talented", "Adept",
    "Expert", "Professional", "Accomplished", "Great", "Master", "High Master", "Grand Master",
};

// Indexed by skill number, so an entry added or dropped in the middle renames every skill after
// it. A list shorter than the declared size would still compile and leave null pointers at its
// end, which must not be appended to a string. The captions below run ten entries further, to
// skill 146.
constexpr std::array<const char *, 137> SKILL_NAMES = {
    "Mining", "Woodcutting", "Carpentry", "Engraving", "Masonry", "Animal Training",
    "Animal Caretaking", "Fish Dissection", "Animal Dissection", "Fish Cleaning", "Butchery",
    "Trapping", "Tanning", "Weaving", "Brewing", "Clothes Making", "Milling", "Threshing",
    "Cheesemaking", "Milking", "Cooking", "Growing", "Herbalism", "Fishing", "Furnace Operation",
    "Strand Extraction", "Weaponsmithing", "Armorsmithing", "Metalsmithing", "Gem Cutting",
    "Gem Setting", "Woodcrafting", "Stone Crafting", "Metal Crafting", "Glassmaking",
    "Leatherworking", "Bone Carving", "Axe", "Sword", "Knife", "Mace", "Hammer", "Spear",
    "Crossbow", "Shield", "Armor", "Siege Engineering", "Siege Operation", "Bowmaking", "Pike",
    "Lash", "Bow", "Blowgun", "Throwing", "Machinery", "Nature", "Ambush", "Wound Dressing",
    "Diagnostics", "Surgery", "Bone Setting", "Suturing", "Crutch-walking", "Wood Burning",
    "Lye Making", "Soap Making", "Potash Making", "Dyeing", "Pump Operation", "Swimming",
    "Persuasion", "Negotiation", "Judging Intent", "Appraisal", "Organization", "Record Keeping",
    "Lying", "Intimidation", "Conversation", "Comedy", "Flattery", "Consoling", "Pacification",
    "Tracking", "Studying", "Concentration", "Discipline", "Observation", "Writing", "Prose",
    "Poetry", "Reading", "Speaking", "Coordination", "Balance", "Leadership", "Teaching",
    "Fighting", "Archery", "Wrestling", "Biting", "Striking", "Kicking", "Dodging", "Misc. Object",
    "Knapping", "Military Tactics", "Shearing", "Spinning", "Pottery", "Glazing", "Pressing",
    "Beekeeping", "Wax Working", "Climbing", "Gelding", "Dance", "Music", "Singing",
    "Keyboard Instrument", "Stringed Instrument", "Wind Instrument", "Percussion Instrument",
    "Critical Thinking", "Logic", "Mathematics", "Astronomy", "Chemistry", "Geography",
    "Optics Engineer", "Fluid Engineer", "Papermaking", "Bookbinding", "Intrigue", "Riding",
    "Stonecutting", "Stone Carving",
};

// Concentration, Discipline, Coordination and Balance name no practitioner,
// so their captions repeat the skill.
constexpr std::array<const char *, 147> SKILL_CAPTIONS = {
    "Miner", "Woodcutter", "Carpenter", "Engraver", "Mason", "Animal Trainer", "Animal Caretaker",
    "Fish Dissector", "Animal Dissector", "Fish Cleaner", "Butcher", "Trapper", "Tanner", "Weaver",
    "Brewer", "Clothier", "Miller", "Thresher", "Cheesemaker", "Milker", "Cook", "Planter",
    "Herbalist", "Fisherman", "Furnace Operator", "Strand Extractor", "Weaponsmith", "Armorsmith",
    "Blacksmith", "Gem Cutter", "Gem Setter", "Woodcrafter", "Stone Crafter", "Metal Crafter",
    "Glassmaker", "Leatherworker", "Bone Carver", "Axeman", "Swordsman", "Knife User", "Maceman",
    "Hammerman", "Spearman", "Crossbowman", "Shield User", "Armor User", "Siege Engineer",
    "Siege Operator", "Bowyer", "Pikeman", "Lasher", "Bowman", "Blowgunner", "Thrower", "Mechanic",
    "Druid", "Ambusher", "Wound Dresser", "Diagnostician", "Surgeon", "Bone Doctor", "Suturer",
    "Crutch-walker", "Wood Burner", "Lye Maker", "Soaper", "Potash Maker", "Dyer", "Pump Operator",
    "Swimmer", "Persuader", "Negotiator", "Judge of Intent", "Appraiser", "Organizer",
    "Record Keeper", "Liar", "Intimidator", "Conversationalist", "Comedian", "Flatterer",
    "Consoler", "Pacifier", "Tracker", "Student", "Concentration", "Discipline", "Observer",
    "Wordsmith", "Writer", "Poet", "Reader", "Speaker", "Coordination", "Balance", "Leader",
    "Teacher", "Fighter", "Archer", "Wrestler", "Biter", "Striker", "Kicker", "Dodger",
    "Misc. Object User", "Knapper", "Tactician", "Shearer", "Spinner", "Potter", "Glazer",
    "Presser", "Beekeeper", "Wax Worker", "Climber", "Gelder", "Dancer", "Musician", "Singer",
    "Keyboardist", "Stringed Instrumentalist", "Wind Instrumentalist", "Percussionist",
    "Critical Thinker", "Logician", "Mathematician", "Astronomer", "Chemist", "Geographer",
    "Optics Engineer", "Fluid Engineer", "Papermaker", "Bookbinder", "Schemer", "Rider",
    "Stonecutter", "Stone Carver", "Skill 1", "Skill 2", "Skill 3", "Skill 4", "Skill 5", "Skill 6",
    "Skill 7", "Skill 8", "Skill 9", "Skill 10",
};

}  // namespace

void get_skill_rating_name(std::string &out, int32_t level) {
  out.clear();
  // Level 14 gives "Grand Master" and 15 or more gives "Legendary". The range test also sends
  // negative levels to "Legendary", so they never index the list.
  out += level >= 0 && level < int32_t(RATING_NAMES.size()) ? RATING_NAMES[size_t(level)] : "Legendary";
}

void get_skill_name(std::string &out, int32_t skill) {
  out.clear();
  // Skills 137 to 146 have a caption but no name, so for them the string stays empty, as it does
  // for -1.
  if (skill >= 0 && skill < int32_t(SKILL_NAMES.size())) out += SKILL_NAMES[size_t(skill)];
}

// Prefers the creature's own word over the general one: skill 0 gives "Miner" unless the race and
// caste name that unit type themselves. A skill outside 0 to 146 gets unit type -1, which skips
// the creature lookup, and then finds no caption either, so the result is empty.
void get_profession_caption(std::string &out, int32_t skill, int32_t race, int32_t caste) {
  // A creature or caste that names its own practitioner of the skill's unit
  // type ("digger" for a miner) is called by that name.
  const int16_t unit_type = skill >= 0 && skill < int32_t(SKILL_CAPTIONS.size()) ? skill_to_unit_type(int16_t(skill)) : -1;
  const creature_handlerst &creatures = world.raws.creatures;
  // The order matters: -1 is ruled out before either lookup sees it, and the name is fetched only
  // once the creature is known to have one. A fetch that returns false still falls through to the
  // general caption.
  if (unit_type != -1 && creatures.has_profession_name(race, caste, unit_type) &&
      creatures.get_profession_name(out, race, caste, unit_type, false, true))
    return;
  // Cleared only after the creature lookup, so nothing that was in the string before or during a
  // failed attempt ends up in front of the caption.
  out.clear();
  if (skill >= 0 && skill < int32_t(SKILL_CAPTIONS.size())) out += SKILL_CAPTIONS[size_t(skill)];
}
