// The words of the 135 professions and the titles they make.
#include "units/profession_names.h"

#include <cctype>

#include "core/game_mode.h"
#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// The singular noun, an irregular plural (empty: add "s") and the label.
struct profession_wordsst {
  // Nouns are stored in lower case except for ranks such as "Hammer Lord", which carry their
  // capitals here too and so stay capitalised even when the caller does not ask for it.
  const char *noun, *plural, *label;
};

// Indexed directly by profession number, so a row's position is its meaning and the order must not
// change. The blank rows 98, 99 and 102 to 104 are answered by their own cases in
// get_profession_name. A longer table also needs the 134 bound there raised.
const profession_wordsst PROFESSION_WORDS[135] = {
    {"miner", "", "Miner"},  // 0
    {"woodworker", "", "Woodworker"},  // 1
    {"carpenter", "", "Carpenter"},  // 2
    {"bowyer", "", "Bowyer"},  // 3
    {"woodcutter", "", "Woodcutter"},  // 4
    {"stoneworker", "", "Stoneworker"},  // 5
    {"stonecutter", "", "Stonecutter"},  // 6
    {"stone carver", "", "Stone Carver"},  // 7
    {"engraver", "", "Engraver"},  // 8
    {"mason", "", "Mason"},  // 9
    {"ranger", "", "Ranger"},  // 10
    {"animal caretaker", "", "Animal Caretaker"},  // 11
    {"animal trainer", "", "Animal Trainer"},  // 12
    {"hunter", "", "Hunter"},  // 13
    {"trapper", "", "Trapper"},  // 14
    {"animal dissector", "", "Animal Dissector"},  // 15
    {"metalsmith", "", "Metalsmith"},  // 16
    {"furnace operator", "", "Furnace Operator"},  // 17
    {"weaponsmith", "", "Weaponsmith"},  // 18
    {"armorer", "", "Armorer"},  // 19
    {"blacksmith", "", "Blacksmith"},  // 20
    {"metalcrafter", "", "Metalcrafter"},  // 21
    {"jeweler", "", "Jeweler"},  // 22
    {"gem cutter", "", "Gem Cutter"},  // 23
    {"gem setter", "", "Gem Setter"},  // 24
    {"craftsman", "craftsmen", "Craftsman"},  // 25
    {"woodcrafter", "", "Woodcrafter"},  // 26
    {"stonecrafter", "", "Stonecrafter"},  // 27
    {"leatherworker", "", "Leatherworker"},  // 28
    {"bone carver", "", "Bone Carver"},  // 29
    {"weaver", "", "Weaver"},  // 30
    {"clothier", "", "Clothier"},  // 31
    {"glassmaker", "", "Glassmaker"},  // 32
    {"potter", "", "Potter"},  // 33
    {"glazer", "", "Glazer"},  // 34
    {"wax worker", "", "Wax Worker"},  // 35
    {"strand extractor", "", "Strand Extractor"},  // 36
    {"fishery worker", "", "Fishery Worker"},  // 37
    {"fisherman", "fishermen", "Fisherman"},  // 38
    {"fish dissector", "", "Fish Dissector"},  // 39
    {"fish cleaner", "", "Fish Cleaner"},  // 40
    {"farmer", "", "Farmer"},  // 41
    {"cheesemaker", "", "Cheesemaker"},  // 42
    {"milker", "", "Milker"},  // 43
    {"cook", "", "Cook"},  // 44
    {"thresher", "", "Thresher"},  // 45
    {"miller", "", "Miller"},  // 46
    {"butcher", "", "Butcher"},  // 47
    {"tanner", "", "Tanner"},  // 48
    {"dyer", "", "Dyer"},  // 49
    {"planter", "", "Planter"},  // 50
    {"herbalist", "", "Herbalist"},  // 51
    {"brewer", "", "Brewer"},  // 52
    {"soap maker", "", "Soap Maker"},  // 53
    {"potash maker", "", "Potash Maker"},  // 54
    {"lye maker", "", "Lye Maker"},  // 55
    {"wood burner", "", "Wood Burner"},  // 56
    {"shearer", "", "Shearer"},  // 57
    {"spinner", "", "Spinner"},  // 58
    {"presser", "", "Presser"},  // 59
    {"beekeeper", "", "Beekeeper"},  // 60
    {"engineer", "", "Engineer"},  // 61
    {"mechanic", "", "Mechanic"},  // 62
    {"siege engineer", "", "Siege Engineer"},  // 63
    {"siege operator", "", "Siege Operator"},  // 64
    {"pump operator", "", "Pump Operator"},  // 65
    {"clerk", "", "Clerk"},  // 66
    {"administrator", "", "Administrator"},  // 67
    {"trader", "", "Trader"},  // 68
    {"doctor", "", "Doctor"},  // 69
    {"diagnostician", "", "Diagnostician"},  // 70
    {"bone doctor", "", "Bone Doctor"},  // 71
    {"suturer", "", "Suturer"},  // 72
    {"surgeon", "", "Surgeon"},  // 73
    {"merchant", "", "Merchant"},  // 74
    {"hammerman", "hammermen", "Hammerman"},  // 75
    {"Hammer Lord", "", "Hammer Lord"},  // 76
    {"spearman", "spearmen", "Spearman"},  // 77
    {"Spearmaster", "", "Spearmaster"},  // 78
    {"crossbowman", "crossbowmen", "Crossbowman"},  // 79
    {"Elite Crossbowman", "Elite Crossbowmen", "Elite Crossbowman"},  // 80
    {"wrestler", "", "Wrestler"},  // 81
    {"Elite Wrestler", "", "Elite Wrestler"},  // 82
    {"axeman", "axemen", "Axeman"},  // 83
    {"Axe Lord", "", "Axe Lord"},  // 84
    {"swordsman", "swordsmen", "Swordsman"},  // 85
    {"Swordmaster", "", "Swordmaster"},  // 86
    {"maceman", "macemen", "Maceman"},  // 87
    {"Mace Lord", "", "Mace Lord"},  // 88
    {"pikeman", "pikemen", "Pikeman"},  // 89
    {"Pikemaster", "", "Pikemaster"},  // 90
    {"bowman", "bowmen", "Bowman"},  // 91
    {"Elite Bowman", "Elite Bowmen", "Elite Bowman"},  // 92
    {"blowgunner", "", "Blowgunner"},  // 93
    {"Master Blowgunner", "", "Master Blowgunner"},  // 94
    {"lasher", "", "Lasher"},  // 95
    {"Master Lasher", "", "Master Lasher"},  // 96
    {"recruit", "", "Recruit"},  // 97
    {"", "", ""},  // 98
    {"", "", ""},  // 99
    {"Master Thief", "", "Master Thief"},  // 100
    {"thief", "", "Thief"},  // 101
    {"", "", ""},  // 102
    {"", "", ""},  // 103
    {"", "", ""},  // 104
    {"drunk", "", "Drunk"},  // 105
    {"monster slayer", "", "Monster Slayer"},  // 106
    {"scout", "", "Scout"},  // 107
    {"beast hunter", "", "Beast Hunter"},  // 108
    {"snatcher", "", "Snatcher"},  // 109
    {"mercenary", "mercenaries", "Mercenary"},  // 110
    {"gelder", "", "Gelder"},  // 111
    {"performer", "", "Performer"},  // 112
    {"poet", "", "Poet"},  // 113
    {"bard", "", "Bard"},  // 114
    {"dancer", "", "Dancer"},  // 115
    {"sage", "", "Sage"},  // 116
    {"scholar", "", "Scholar"},  // 117
    {"philosopher", "", "Philosopher"},  // 118
    {"mathematician", "", "Mathematician"},  // 119
    {"historian", "", "Historian"},  // 120
    {"astronomer", "", "Astronomer"},  // 121
    {"naturalist", "", "Naturalist"},  // 122
    {"chemist", "", "Chemist"},  // 123
    {"geographer", "", "Geographer"},  // 124
    {"scribe", "", "Scribe"},  // 125
    {"papermaker", "", "Papermaker"},  // 126
    {"bookbinder", "", "Bookbinder"},  // 127
    {"tavern keeper", "", "Tavern Keeper"},  // 128
    {"criminal", "", "Criminal"},  // 129
    {"peddler", "", "Peddler"},  // 130
    {"prophet", "", "Prophet"},  // 131
    {"pilgrim", "", "Pilgrim"},  // 132
    {"monk", "", "Monk"},  // 133
    {"messenger", "", "Messenger"},  // 134
};

void raise_first(std::string &text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
}

}  // namespace

int32_t current_viewer_race() {
  // The adventurer's race counts only while there are active units and an adventurer is set;
  // otherwise the viewer has no race.
  if (gamemode == GAMEMODE_ADVENTURE) return !world.units_active.empty() && world.adventurer ? world.adventurer->race : -1;
  if (gamemode == GAMEMODE_KEEPSTEAD) return plotinfo.race_id;
  // No real creature has race -1, so outside both modes a known race is treated as foreign in
  // titles.
  return -1;
}

// Words are sought from the most specific source to the most general: a profession name from the
// raws, then the special cases, then the table. The prefix is never cleared here, so the caller
// must pass it in empty, as get_profession_title does. A negative profession leaves the noun
// empty, which the title later reads as having no profession.
void get_profession_name(std::string &noun, std::string &prefix, int32_t profession, int32_t race, bool &omit_race,
                         int32_t caste, bool plural, bool capitalise) {
  // Keeps the table read below in range at the upper end; negative numbers go on and are stopped
  // in the default case.
  if (profession > 134) return;
  omit_race = false;
  noun.clear();
  const creature_handlerst &creatures = world.raws.creatures;
  const creature_rawst *creature = race >= 0 ? creatures.get_creature(race) : nullptr;
  // A name from the raws wins outright, even over the hunting, war, baby and child cases, because
  // of the early return. omit_race stays false on this path, so the title still puts the race word
  // before a foreign creature's noun.
  if (creature && profession >= 0 && creatures.has_profession_name(race, caste, profession)) {
    creatures.get_profession_name(noun, race, caste, profession, plural, capitalise);
    return;
  }
  // A caste of -1 stands for no particular caste: c stays null and the creature-wide words are
  // tried instead.
  const caste_rawst *c = creature && caste != -1 ? creatures.get_caste(race, caste) : nullptr;
  switch (profession) {
    case 98: prefix = "hunting"; break;
    case 99: prefix = "war"; break;
    case 102:
      if (plural) noun = "s";  // the title turns it into a plural race word
      break;
    case 103:
    case 104: {
      const bool baby = profession == 104;
      // Baby and child words come first from the caste, then from the creature, and last from
      // plain English. The singular form alone decides which source is taken, and the plural then
      // comes from that same source. With no caste word and a creature child word of "puppy", the
      // noun is "puppy" and the race word is dropped; with neither, the noun is "child" and the
      // race is still named.
      const std::string &own = c ? (baby ? c->baby : c->child) : std::string();
      const std::string &own_plural = c ? (baby ? c->baby_plural : c->child_plural) : std::string();
      const std::string &general = creature ? (baby ? creature->baby_name : creature->child_name) : std::string();
      const std::string &general_plural =
          creature ? (baby ? creature->baby_name_plural : creature->child_name_plural) : std::string();
      if (!own.empty()) {
        noun = plural ? own_plural : own;
        omit_race = true;
      } else if (!general.empty()) {
        noun = plural ? general_plural : general;
        omit_race = true;
      } else {
        noun = baby ? (plural ? "babies" : "baby") : (plural ? "children" : "child");
      }
      if (omit_race && capitalise) raise_first(noun);
      break;
    }
    default:
      // A negative number must not reach the table, where it would index before the first row.
      if (profession < 0) break;
      noun = PROFESSION_WORDS[profession].noun;
      if (plural && !noun.empty()) {
        // Row 25 turns "craftsman" into its stored "craftsmen", while row 0 has an empty plural,
        // so "miner" becomes "miners".
        if (*PROFESSION_WORDS[profession].plural) noun = PROFESSION_WORDS[profession].plural;
        else noun += "s";
      }
      break;
  }
  // The lone "s" must stay lower case, since get_profession_title compares against exactly that
  // text to recognise the plural race marker.
  if (capitalise && noun != "s") capitalize_string_words(noun);
}

// Builds the title as prefix, race word and noun, each only where it applies. A single war animal
// (99) of a foreign race named "dog" gets "war ", then "dog", and no noun. A foreign miner gets
// the race name, a space and "miner", while a miner of the viewer's race is just "miner".
bool get_profession_title(std::string &out, int32_t profession, int32_t race, int32_t caste, bool plural,
                          bool capitalise, int32_t viewer_race) {
  out.clear();
  if (viewer_race == VIEWER_RACE_CURRENT) viewer_race = current_viewer_race();
  std::string noun, prefix;
  bool omit_race = false;
  get_profession_name(noun, prefix, profession, race, omit_race, caste, plural, capitalise);
  bool plural_race = false;
  // For a plural profession 102 the marker is removed so that it is not appended as a word, and
  // the race name is asked for in the plural instead.
  if (plural && noun == "s") {
    noun.clear();
    plural_race = true;
  }
  if (!prefix.empty()) out += prefix + " ";
  if (race != viewer_race && !omit_race) {
    std::string name;
    get_creature_name(race, name, plural_race, caste);
    if (capitalise) capitalize_string_words(name);
    out += name;
    // The space goes in only when a noun follows, so a title ending in the race word has no
    // trailing blank.
    if (!noun.empty()) out += " ";
  }
  out += noun;
  if (race == viewer_race && noun.empty()) {
    // Must be read before the fallback word goes in. No race word was written for the viewer's own
    // race, so out can hold only a prefix here: an empty one gives "peasant" and true, while a war
    // animal gives "war peasant" and false.
    const bool bare = out.empty();
    out += capitalise ? "Peasant" : "peasant";
    if (plural) out += "s";
    return bare;
  }
  return false;
}
