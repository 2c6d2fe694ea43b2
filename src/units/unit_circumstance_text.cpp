// The words for why a unit felt something. Most circumstance kinds have
// fixed words; some name their subject (a skill, a deity, a need, an entity,
// a relation, a quality, a topic, a piece, a death seen, a performance).
#include "units/unit_circumstance_text.h"

#include <algorithm>
#include <cctype>

#include "core/game_mode.h"
#include "defs/converters/kinship_words.h"
#include "defs/converters/skill_words.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/itemdef.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "history/art_forms.h"
#include "history/creature_words.h"
#include "defs/interaction_raw.h"
#include "defs/interaction/interaction_source.h"
#include "history/histfig.h"
#include "history/history_collection.h"
#include "history/history_text_context.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "history/knowledge_topics.h"
#include "history/link_phrases.h"
#include "core/id_vector.h"
#include "objects/building_names.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// One row of the table below. The words are shared by both forms and only the prefix differs: kind
// 46 reads "being drowsy" as a plain phrase and "when drowsy" as a clause. An empty prefix means
// the words stand alone, and a prefix that is not empty carries its own trailing space because the
// two strings are joined directly.
struct fixed_circumstancest {
  int16_t kind;
  const char *plain_prefix, *clause_prefix, *words;
};

// Generated from the fixed wording table: kind, plain prefix, clause prefix, words.
const fixed_circumstancest FIXED_CIRCUMSTANCES[] = {
    {0, "", "while in ", "conflict"},
    {1, "", "after ", "experiencing trauma"},
    {3, "", "at ", "the unexpected death of somebody"},
    {4, "", "at ", "somebody's death"},
    {5, "", "while ", "killing somebody"},
    {7, "", "after ", "being reunited with a loved one"},
    {8, "", "when ", "joining an existing conflict"},
    {9, "", "after ", "producing a masterwork"},
    {10, "", "after ", "creating an artifact"},
    {13, "", "after ", "becoming a parent"},
    {14, "", "", "being near to a conflict"},
    {15, "", "after ", "an agreement was cancelled"},
    {16, "", "upon ", "joining a traveling group"},
    {17, "", "after ", "a site was controlled"},
    {18, "", "after ", "a tribute cancellation"},
    {19, "", "after ", "an incident"},
    {20, "", "after ", "hearing a rumor"},
    {21, "", "after ", "being removed from a military group"},
    {22, "", "", "when a stranger advanced with a weapon"},
    {23, "", "after ", "seeing a stranger sneaking around"},
    {24, "", "after ", "witnessing a night creature drinking blood"},
    {31, "", "after ", "losing a pet"},
    {32, "", "after ", "throwing something"},
    {33, "", "after ", "being released from confinement"},
    {34, "", "after ", "a miscarriage"},
    {36, "", "to be ", "wearing old clothing"},
    {37, "", "to be ", "wearing tattered clothing"},
    {41, "", "after ", "a sparring session"},
    {43, "", "during ", "long patrol duty"},
    {44, "", "after ", "being nauseated by the sun"},
    {45, "", "at ", "being out in the sunshine again"},
    {46, "being ", "when ", "drowsy"},
    {47, "being ", "when ", "utterly sleep-deprived"},
    {48, "being ", "when ", "thirsty"},
    {49, "being ", "when ", "dehydrated"},
    {50, "being ", "when ", "hungry"},
    {51, "being ", "when ", "starving"},
    {52, "", "after ", "suffering a major injury"},
    {53, "", "after ", "suffering a minor injury"},
    {55, "", "after ", "being able to rest and recuperate"},
    {56, "being ", "when ", "caught in freakish weather"},
    {57, "being ", "when ", "caught in the rain"},
    {58, "being ", "when ", "caught in a snow storm"},
    {59, "", "after ", "retching on a miasma"},
    {60, "", "after ", "choking on smoke underground"},
    {61, "", "", "being near to a waterfall"},
    {62, "", "after ", "choking on dust underground"},
    {63, "", "considering ", "the state of demands"},
    {64, "", "", "that a criminal could not be properly punished"},
    {66, "being ", "to be ", "elected"},
    {67, "being ", "to be ", "re-elected"},
    {68, "", "", "having a request approved"},
    {69, "", "", "having a request ignored"},
    {70, "", "", "that nobody could be punished for a failure"},
    {72, "", "after ", "the delayed punishment of a criminal"},
    {73, "", "considering ", "the scarcity of cages and chains"},
    {74, "", "", "having a mandate ignored"},
    {75, "", "", "having a mandate deadline missed"},
    {76, "", "after ", "the lack of work last season"},
    {77, "", "after ", "smashing up a building"},
    {78, "", "after ", "toppling something over"},
    {79, "", "after ", "receiving a higher rank of nobility"},
    {80, "", "after ", "entering the nobility"},
    {81, "", "after ", "being knocked out during a cave-in"},
    {82, "having ", "to have ", "a mandate deadline met"},
    {83, "being ", "when ", "uncovered"},
    {84, "having ", "to have ", "no shirt"},
    {85, "having ", "to have ", "no shoes"},
    {86, "", "after ", "being forced to eat a treasured pet to survive"},
    {87, "", "after ", "being forced to eat a beloved creature to survive"},
    {88, "", "after ", "being forced to eat vermin to survive"},
    {89, "", "after ", "starting a fist fight"},
    {90, "", "after ", "punishing somebody with a beating"},
    {91, "", "after ", "being beaten"},
    {92, "", "after ", "beating somebody with a hammer"},
    {93, "", "after ", "being beaten with a hammer"},
    {94, "", "after ", "being unable to find a hammer"},
    {95, "", "", "eating the same old food"},
    {96, "", "after ", "eating rotten food"},
    {99, "", "", "not having enough chests"},
    {100, "", "", "not having enough cabinets"},
    {101, "", "", "not having enough weapon racks"},
    {102, "", "", "not having enough armor stands"},
    {104, "", "at ", "the lack of dining tables"},
    {105, "", "", "eating at a crowded table"},
    {107, "", "", "eating without a proper dining room"},
    {108, "", "at ", "the lack of chairs"},
    {109, "", "after ", "forming a bond with an animal training partner"},
    {110, "", "after ", "being rescued"},
    {111, "", "after ", "bringing somebody to rest in bed"},
    {113, "", "after ", "losing property to the tax collector's escorts"},
    {114, "", "after ", "being taxed"},
    {115, "", "", "not having adequate protection"},
    {116, "", "after ", "being unable to reach a room for tax collection"},
    {117, "", "after ", "being misinformed about a room for tax collection"},
    {118, "", "", "having pleased a noble"},
    {119, "", "that ", "the tax collection went smoothly"},
    {120, "", "", "having disappointed a noble"},
    {121, "", "that ", "the tax collection didn't go smoothly"},
    {122, "", "after ", "making a friend"},
    {123, "", "after ", "forming a grudge"},
    {127, "", "after ", "a satisfying acquisition"},
    {128, "", "after ", "adopting a new pet"},
    {129, "", "after ", "being confined"},
    {130, "", "after ", "a bath"},
    {131, "", "after ", "a soapy bath"},
    {132, "", "after ", "killing somebody by accident while sparring"},
    {133, "", "after ", "being attacked"},
    {135, "", "", "drinking the same old booze"},
    {136, "being ", "while ", "forced to drink bloody water"},
    {137, "being ", "while ", "forced to drink slime"},
    {138, "being ", "while ", "forced to drink vomit"},
    {139, "being ", "while ", "forced to drink gooey water"},
    {140, "being ", "while ", "forced to drink ichorous water"},
    {141, "being ", "while ", "forced to drink purulent water"},
    {142, "", "", "drinking nasty water"},
    {143, "", "after ", "drinking something spoiled"},
    {144, "", "after ", "drinking water without a well"},
    {147, "", "after ", "sleeping without a proper room"},
    {149, "", "after ", "sleeping on the floor"},
    {150, "", "after ", "sleeping in the mud"},
    {151, "", "after ", "sleeping in the grass"},
    {152, "", "after ", "sleeping on a rough cave floor"},
    {153, "", "after ", "sleeping on rocks"},
    {154, "", "after ", "sleeping on ice"},
    {155, "", "after ", "sleeping in the dirt"},
    {156, "", "after ", "sleeping on a pile of driftwood"},
    {157, "", "after ", "suffering the travesty of art defacement"},
    {158, "", "after ", "being evicted"},
    {161, "", "after ", "receiving water"},
    {162, "", "after ", "giving somebody water"},
    {163, "", "after ", "receiving food"},
    {164, "", "after ", "giving somebody food"},
    {167, "", "", "having to conduct an official meeting in a bedroom"},
    {168, "", "", "having to conduct an official meeting in a dining room"},
    {169, "", "", "not having any rooms"},
    {171, "", "about ", "not having a tomb after gaining another year"},
    {172, "", "", "after talking to a pillar of society"},
    {173, "", "after ", "interacting with a pet"},
    {174, "", "after ", "a long-dead corpse was convicted of a crime"},
    {175, "", "after ", "an animal was convicted of a crime"},
    {176, "", "after ", "the bizarre conviction against all reason of the victim of a crime"},
    {177, "", "upon ", "receiving justice through a criminal's conviction"},
    {178, "", "", "when a family member received justice through a criminal's conviction"},
    {182, "", "after ", "having a drink without using a goblet, cup or mug"},
    {190, "", "after ", "being removed from a performance troupe"},
    {202, "", "after ", "being granted residency"},
    {203, "", "after ", "being granted citizenship"},
    {204, "", "after ", "being denied residency"},
    {205, "", "after ", "being denied citizenship"},
    {206, "", "after ", "leaving a performance troupe"},
    {207, "", "after ", "playing make believe"},
    {212, "", "after ", "getting into an argument"},
    {213, "", "after ", "combat drills"},
    {214, "", "after ", "practicing at the archery target"},
    {229, "", "after ", "defeating somebody"},
    {232, "", "after ", "murdering somebody"},
    {237, "", "after ", "a child was turned away from sanctuary"},
    {238, "", "after ", "being caught sneaking"},
    {241, "", "after ", "being expelled"},
    {243, "", "after ", "preying on the blood of civilized creatures"},
    {244, "", "", "being unnaturally ageless"},
    {247, "", "after ", "accepting bribes in exchange for leniency"},
    {248, "", "after ", "embezzling funds"},
    {249, "", "after ", "receiving a cut of corruptly-obtained funds"},
    {250, "", "after ", "abducting somebody"},
    {263, "", "during ", "an infiltration mission"},
    {264, "", "after ", "a break up"},
    {265, "", "after ", "getting divorced"},
};

// Finds the row of a kind by binary search, so the table must stay in ascending order of kind with
// no kind listed twice; a row out of order could make its neighbours unfindable. The result is
// null for a kind without a row, which is how append_circumstance_phrase knows to try
// subject_words instead.
const fixed_circumstancest *fixed_words(int32_t kind) {
  // Gives the first row whose kind is not below the one asked for. For kind 2, which has no row,
  // that is the row of kind 3.
  auto at = std::lower_bound(std::begin(FIXED_CIRCUMSTANCES), std::end(FIXED_CIRCUMSTANCES), kind,
                             [](const fixed_circumstancest &row, int32_t k) { return row.kind < k; });
  // The end test has to come first: a kind above the last row (265) gives the end position, which
  // must not be dereferenced. The equality test then turns away a neighbouring row, as when kind 2
  // lands on 3.
  return at != std::end(FIXED_CIRCUMSTANCES) && at->kind == kind ? at : nullptr;
}

// "your" for the adventurer, else the unit's possessive.
std::string owner(const unitst &unit) {
  // The unit is recognised by its address, so this must be the very object the world points to as
  // adventurer, not a copy of it. Outside adventure mode the adventurer pointer is not looked at.
  if (gamemode == GAMEMODE_ADVENTURE && world.adventurer == &unit) return "your";
  std::string p;
  get_possessive_pronoun(unit.sex, p, false);
  return p;
}

// The skill's name in lower case throughout, so that it can stand in the middle of a phrase such
// as "after teaching ...". Capitals inside the name are lowered too, not just the first letter.
std::string lower_skill_name(int32_t skill) {
  std::string name;
  get_skill_name(name, skill);
  // The cast to unsigned char matters where char is signed: std::tolower is undefined for negative
  // values other than EOF, which bytes above 127 would become.
  for (char &c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// A historical figure's name in the form without race, built with a fresh text context on each
// call so nothing carries over from earlier text. It serves the phrases about praying and
// communing, where the subject is a figure's id.
std::string figure_name(int32_t id) {
  std::string name;
  history_text_contextst context;
  append_figure_name(name, id, context, 0, FIGURE_FORM_NO_RACE);
  return name;
}

// Asks for the creature name with the flag set to true, where the phrases naming a single creature
// pass false, and with -1 in the place where victim_words gives a caste. The result therefore
// follows "by" or "near" with no article.
std::string creature_plural(int32_t race) {
  std::string name;
  get_creature_name(race, name, true, -1);
  return name;
}

// The dead one of a nightmare or haunting, by relationship.
std::string dead_relation(const unitst &unit, int32_t relation) {
  // These relation numbers are the ones used by kinds 165 and 179 and by conversation_relation, so
  // a new relation has to be considered in all of them. Parents and children go through owner(),
  // giving "your own dead mother" for the adventurer; the others take a plain article. Any number
  // not listed, such as 16 or 17, reads "the dead".
  switch (relation) {
    case 1: return "a dead spouse";
    case 2: return owner(unit) + " own dead mother";
    case 3: return owner(unit) + " own dead father";
    case 10: return "a dead lover";
    case 11: return "a dead sibling";
    case 12: return owner(unit) + " own dead child";
    case 13: return "a dead friend";
    case 14: return "a dead and still annoying acquaintance";
    case 18: return "a dead animal training partner";
    case 51: return "a dead pet";
    default: return "the dead";
  }
}

// One row for each use: 0 dining room, 1 bedroom, 2 meeting place, 3 tomb. The columns run from
// quality -5 to 5, with ordinary quality 0 in the empty middle column. The article is part of each
// entry because it changes between "a" and "an". Row 3 stops at the adjective, and kind 170 adds "
// tomb" itself.
const char *ROOM_QUALITY[4][11] = {
    {"a horribly substandard dining room", "a horrible dining room", "an awful dining room", "a very poor dining room",
     "a poor dining room", "", "a good dining room", "a very good dining room", "a great dining room",
     "a fantastic dining room", "a legendary dining room"},
    {"a horribly substandard bedroom", "a horrible bedroom", "an awful bedroom", "a very poor bedroom", "a poor bedroom",
     "", "a good bedroom", "a very good bedroom", "a great bedroom", "a fantastic bedroom",
     "a bedroom like a personal palace"},
    {"a horribly substandard setting", "a horrible setting", "an awful setting", "a very poor setting", "a poor setting",
     "", "a good setting", "a very good setting", "a great setting", "a fantastic setting",
     "a setting worthy of legends"},
    {"a horribly substandard", "a horrible", "an awful", "a very poor", "a poor", "", "a good", "a very good",
     "a great", "a fantastic", "a legendary"},
};
// Shifts the quality by 5 to get the column: -5 reads column 0, 3 reads column 8. A quality
// outside -5 to 5 gives empty text, as quality 0 does. The row is not checked, so callers must
// pass 0 to 3.
const char *room_quality(int32_t row, int32_t quality) {
  return quality >= -5 && quality <= 5 ? ROOM_QUALITY[row][quality + 5] : "";
}

// Indexed by the need number that kind 180 carries as its subject. Entry 2 is blank because that
// need is prayer, which kind 180 words itself so it can name the deity. Order and length matter:
// the range check there uses 30, and an entry left out at the end would be a null pointer added to
// a string.
const char *const NEED_TOO_LONG[30] = {
    "being away from people for too long", "being kept from alcohol for too long", "",
    "being unoccupied for too long", "doing nothing creative for so long", "leading an unexciting life for so long",
    "not learning anything for so long", "being away from family for too long", "being away from friends for too long",
    "being unable to hear eloquent speech for so long", "being away from traditions for too long",
    "a lack of introspection for too long", "being unable to make merry for so long",
    "being unable to practice a craft for too long", "being unable to practice a martial art for too long",
    "being unable to practice a skill for too long", "being unable to take it easy for so long",
    "being unable to make romance for so long", "being away from animals for so long",
    "being away from great beasts for so long", "being unable to acquire something for too long",
    "a lack of decent meals for too long", "being unable to fight for too long", "a lack of trouble-making for too long",
    "being unable to argue for too long", "being unable to be extravagant for so long",
    "being unable to wander for too long", "being unable to help anybody for too long",
    "a lack of abstract thinking for too long", "being unable to admire art for so long",
};

// This table and the two after it are indexed by the result of conversation_relation, 0 to 8, and
// must keep the same order. This one gives the person spoken with, for kinds 271, 272 and 274.
const char *const RELATION_WITH[9] = {"the spouse", "mother", "father", "a lover", "a sibling",
                                      "a child", "a friend", "an acquaintance", "somebody"};
// The form used by kind 273 alone, where the insight belongs to the other person.
const char *const RELATION_OF[9] = {"one of the spouse's", "one of mother's", "one of father's", "a lover's",
                                    "a sibling's", "a child's", "a friend's", "an acquaintance's", "somebody's"};
// The plain possessive, used by kind 275 for the other person's problems.
const char *const RELATION_POSSESSIVE[9] = {"the spouse's", "mother's", "father's", "a lover's", "a sibling's",
                                            "a child's", "a friend's", "an acquaintance's", "somebody's"};

// Looks through a list of art forms for an id and returns the translated name. It is a template
// because poetic, musical and dance forms sit in separate lists of different types; a type needs
// only an id and a name that can be translated. The search is linear, so the list need not be
// sorted, and null entries are skipped.
template <class Form>
std::string form_name(const std::vector<Form *> &forms, int32_t id, bool &found) {
  for (const Form *form : forms)
    if (form && form->id == id) {
      // Reported apart from the name, so that a form whose name comes out empty is not mistaken
      // for a form that does not exist.
      found = true;
      std::string name;
      form->name.get_translated_name(name, true, false);
      return name;
    }
  // Set on a miss as well, so the caller's variable is valid whatever it held before the call.
  found = false;
  return {};
}

// The one whose death the unit saw, by the incident: the figure (with its
// race when it is not the unit's own), else the race, else "somebody"; in
// the possessive for a dead body.
std::string victim_words(const unitst &unit, int32_t incident_id, bool possessive) {
  // The lookup can fail, and then the death is still worded, with "somebody" in place of the
  // victim. Kinds 2 and 240 therefore have words even when the incident is not in the list.
  const incidentst *incident = find_in_id_vector_or_null(world.incidents, incident_id);
  if (!incident) return possessive ? "somebody's" : "somebody";
  // The first participant of the incident is taken as the one who died; the other participants are
  // not looked at.
  const incident_participantst &victim = incident->participants[0];
  if (const history_figurest *figure = world.history.find_figure(victim.figure)) {
    std::string out;
    // A victim of the unit's own race is given by name alone. For another race the text starts
    // with "the", the race name for the figure's caste and a space, and the figure's name is then
    // appended to it.
    if (figure->race != unit.race) {
      std::string race;
      get_creature_name(figure->race, race, false, figure->caste);
      out = "the " + race + " ";
    }
    history_text_contextst context;
    // The grammatical case is left to the name function here, while the race-only wording further
    // down adds "'s" by hand.
    append_figure_name(out, victim.figure, context, possessive ? FIGURE_CASE_POSSESSIVE : FIGURE_CASE_OBJECT,
                       FIGURE_FORM_NO_RACE);
    return out;
  }
  // Reached when the participant has no known historical figure. A race of -1 means there is no
  // race to name either, and the text falls through to "somebody".
  if (victim.race != -1) {
    std::string race;
    get_creature_name(victim.race, race, false, victim.caste);
    return "a " + race + (possessive ? "'s" : "");
  }
  return possessive ? "somebody's" : "somebody";
}

// The words of a kind that names its subject; false when the kind has no
// words for it (then nothing at all is written).
bool subject_words(const unitst &unit, int32_t kind, int32_t subject, int32_t subject2, bool clause, std::string &out) {
  // The prefix shared by most kinds below, empty for the plain form. Kinds that need another
  // clause word ("upon", "while", "to have", "near") build their own. Each case that has words
  // assigns to the output rather than adding to what it held, so the caller has to pass a string
  // of its own.
  const std::string after = clause ? "after " : "";
  switch (kind) {
    // The std::string around the second part is needed: the choice before it yields a plain
    // character pointer, and two pointers cannot be joined with +. The same pattern recurs in the
    // cases below.
    case 11: out = (clause ? "upon " : "") + std::string("mastering ") + lower_skill_name(subject); return true;
    case 215: out = (clause ? "upon " : "") + std::string("improving ") + lower_skill_name(subject); return true;
    case 192: out = after + "learning about " + lower_skill_name(subject); return true;
    case 199: out = after + "teaching " + lower_skill_name(subject); return true;
    case 12:
      // The clause form is a whole sentence part with its own subject and verb, so the verb must
      // agree: "as you were caught up" for the adventurer, otherwise the unit's subject pronoun
      // followed by "was". The plain form needs neither.
      if (!clause) {
        out = "a new romance";
      } else {
        std::string who;
        if (gamemode == GAMEMODE_ADVENTURE && world.adventurer == &unit) {
          who = "you were";
        } else {
          get_subject_pronoun(unit.sex, who, false);
          who += " was";
        }
        out = "as " + who + " caught up in a new romance";
      }
      return true;
    case 25:
    case 26: {
      // Kinds 25 and 26 are the two sides of one meeting, 25 the one who speaks up and 26 the one
      // who listens; the subject says what it was about.
      const bool asked = kind == 25;
      const char *yell = nullptr;
      switch (subject) {
        // Subjects 25, 26, 27 and 48 have words for the speaker only. For the listener the output
        // is left alone and false is returned, so nothing is written.
        case 25: if (asked) out = after + "bringing up job scarcity in a meeting"; return asked;
        case 26: if (asked) out = after + "making suggestions about work allocations"; return asked;
        case 27: if (asked) out = after + "requesting weapon production"; return asked;
        case 48: if (asked) out = after + "petitioning for citizenship"; return asked;
        case 53:
          out = after + (asked ? "telling somebody about being trapped here"
                               : "hearing somebody was being prevented from leaving");
          return true;
        // The outbursts only choose their words here and leave the switch, because they share the
        // "while" prefix added after it. The cases above return directly with "after".
        case 28: yell = asked ? "yelling at somebody in charge" : "being yelled at by an unhappy citizen"; break;
        case 29: yell = asked ? "crying on somebody in charge" : "being cried on by an unhappy citizen"; break;
        case 92: yell = asked ? "yelling at a priest" : "being yelled at by an unhappy worshipper"; break;
        case 93: yell = asked ? "crying on a priest" : "being cried on by an unhappy worshipper"; break;
        default: return false;
      }
      out = (clause ? "while " : "") + std::string(yell);
      return true;
    }
    case 42: {
      // The same subject numbers as in kinds 25 and 26, for a meeting that could not be had.
      // Subject 53 has no wording here and gives false like any other unlisted number.
      const char *w = nullptr;
      switch (subject) {
        case 25: w = "being unable to find somebody to complain to about job scarcity"; break;
        case 26: w = "being unable to make suggestions about work allocations"; break;
        case 27: w = "being unable to request weapon production"; break;
        case 28: w = "being unable to find somebody in charge to yell at"; break;
        case 29: w = "being unable to find somebody in charge to cry on"; break;
        case 48: w = "being unable to petition for citizenship"; break;
        case 92: w = "being unable to find a priest to complain to"; break;
        case 93: w = "being unable to find a priest to cry on"; break;
        default: return false;
      }
      out = after + w;
      return true;
    }
    case 35: out = after + owner(unit) + " spouse's miscarriage"; return true;
    case 38: out = (clause ? "to have " : "") + std::string("clothes rot off of ") + owner(unit) + " body"; return true;
    case 39: out = after + "being tormented in nightmares by " + dead_relation(unit, subject); return true;
    // The first subject is the relation of the dead one and the second picks the verb: relation 11
    // with 1 gives "being tormented by a dead sibling". The bounds test also covers negative
    // values before the array is read.
    case 40: {
      static const char *const HAUNTING[4] = {"haunted", "tormented", "possessed", "tortured"};
      out = after + "being " + (subject2 >= 0 && subject2 < 4 ? HAUNTING[subject2] : "") + " by " +
            dead_relation(unit, subject);
      return true;
    }
    // Only the second subject counts, as the degree of disturbance from 1 to 3. Any other value
    // has no words, and the whole phrase is dropped.
    case 54:
      if (subject2 == 1) out = after + "sleeping uneasily due to noise";
      else if (subject2 == 2) out = after + "being disturbed during sleep by loud noises";
      else if (subject2 == 3) out = after + "loud noises made it impossible to sleep";
      else return false;
      return true;
    case 65: out = (clause ? "to have " : "having ") + owner(unit) + " punishment reduced"; return true;
    case 71: out = (clause ? "to have " : "having ") + owner(unit) + " punishment delayed"; return true;
    // The second subject is the quality of the meal, 0 to 5, so 3 gives "eating a wonderful dish".
    // Values outside that range fall back to the plain "a meal".
    case 97: {
      static const char *const MEALS[6] = {"a meal", "a pretty decent meal", "a fine dish", "a wonderful dish",
                                           "a truly decadent dish", "a legendary meal"};
      out = after + "eating " + (subject2 >= 0 && subject2 <= 5 ? MEALS[subject2] : "a meal");
      return true;
    }
    case 98: {
      static const char *const DRINKS[6] = {"a drink", "a pretty decent drink", "a fine drink", "a wonderful drink",
                                            "a truly decadent drink", "a legendary drink"};
      out = after + "having " + (subject2 >= 0 && subject2 <= 5 ? DRINKS[subject2] : "");
      return true;
    }
    // The subject picks which kind of room the lesser was pretentious about, 0 to 3 in the order
    // of the list.
    case 103: {
      static const char *const ROOMS[4] = {"office", "sleeping", "dining", "burial"};
      out = (clause ? "by " : "") + std::string("a lesser's pretentious ") +
            (subject >= 0 && subject < 4 ? ROOMS[subject] : "") + " arrangements";
      return true;
    }
    // The four room kinds differ in the row they pass and take the quality from the second
    // subject. Kind 148 with quality 3 reads column 8 of row 1: "after sleeping in a great
    // bedroom". Kinds 106 and 170 read the same as a phrase and as a clause.
    case 106: out = std::string("dining in ") + room_quality(0, subject2); return true;
    case 148: out = after + "sleeping in " + room_quality(1, subject2); return true;
    case 166: out = after + "conducting a meeting in " + room_quality(2, subject2); return true;
    case 170: out = std::string("having ") + room_quality(3, subject2) + " tomb after gaining another year"; return true;
    // The subject tells which work was done. Only a few have wording of their own; every other
    // value becomes plain "work", or "at work" as a clause, so this kind does not fail.
    case 112:
      switch (subject) {
        case 11: out = after + "felling a tree"; return true;
        case 104: out = after + "slaughtering an animal"; return true;
        case 154: out = after + "chaining up a creature"; return true;
        case 160: case 161: case 162: case 163: out = after + "caging a creature"; return true;
        case 229: out = after + "gelding a creature"; return true;
        case 238: out = after + "putting a piece on display"; return true;
        default: out = (clause ? "at " : "") + std::string("work"); return true;
      }
    // The subject is narrowed to 16 bits before the race lookup, here and in the next two kinds,
    // so only values that fit in an int16_t arrive unchanged.
    case 124: out = after + "being accosted by " + creature_plural(int16_t(subject)); return true;
    case 125: out = after + "being near " + creature_plural(int16_t(subject)); return true;
    case 126: out = after + "being pestered by " + creature_plural(int16_t(subject)); return true;
    // Both kinds give the same words, and name the creature in the singular to fit after "a".
    case 145:
    case 146: {
      std::string name;
      get_creature_name(int16_t(subject), name, false, -1);
      out = after + "being near to a " + name + " in a cage";
      return true;
    }
    case 134:
    case 242: {
      std::string word;
      // A subject of -1 stands for no relationship, and no kinship word is looked up for it. Kind
      // 134 then says "the dead" instead of "own dead" with a relative.
      if (subject != -1) get_kinship_word(int16_t(subject), word, false, false);
      if (kind == 242) out = after + owner(unit) + " " + word + " was expelled";
      else if (subject == -1) out = after + "being attacked by the dead";
      else out = after + "being attacked by " + owner(unit) + " own dead " + word;
      return true;
    }
    // Unlisted relations become "somebody", so this kind has words for any subject. Only relation
    // 14 changes between phrase and clause, since "forced to talk" needs "being" or "when" before
    // it.
    case 165:
      switch (subject) {
        case 1: out = "talking with the spouse"; return true;
        case 2: out = "talking with mother"; return true;
        case 3: out = "talking with father"; return true;
        case 10: out = "talking with a lover"; return true;
        case 11: out = "talking with a sibling"; return true;
        case 12: out = "talking with a child"; return true;
        case 13: out = "talking with a friend"; return true;
        case 14: out = std::string(clause ? "when " : "being ") + "forced to talk to somebody annoying"; return true;
        case 16: case 17: out = "talking with an acquaintance"; return true;
        case 18: out = "visiting with an animal training partner"; return true;
        case 51: out = "visiting with a pet"; return true;
        default: out = "talking with somebody"; return true;
      }
    case 179: {
      static const std::pair<int32_t, const char *> DECAY[] = {
          {1, "a spouse"}, {2, "a mother"}, {3, "a father"}, {10, "a lover"}, {11, "a sibling"}, {12, "a child"},
          {13, "a friend"}, {14, "an annoying acquaintance"}, {18, "an animal training partner"}, {51, "a pet"}};
      // The default stands unless a row matches, so relations 16 and 17, which have no row, and
      // any unknown number read "an acquaintance". Only relation 14 is called annoying.
      const char *who = "an acquaintance";
      for (const auto &[r, w] : DECAY)
        if (r == subject) who = w;
      out = after + "being forced to endure the decay of " + who;
      return true;
    }
    case 180:
      // Need 2 is prayer. The second subject is then the figure prayed to, or -1 when there is no
      // particular one: "being unable to pray for too long". The other needs ignore the second
      // subject.
      if (subject == 2) {
        out = after + "being unable to pray";
        if (subject2 != -1) out += " to " + figure_name(subject2);
        out += " for too long";
        return true;
      }
      // Keeps the index inside the 30 entries of the table. The blank entry 2 cannot be reached,
      // as prayer has returned by now.
      if (subject < 0 || subject >= 30) return false;
      out = after + NEED_TOO_LONG[subject];
      return true;
    case 181: out = after + "communing with " + figure_name(subject); return true;
    case 279: out = after + "communing with " + figure_name(subject) + " in a dedicated temple"; return true;
    // The subject is a position in the syndrome list, not an id to search for. A position out of
    // range or an empty place gives no words.
    case 187: {
      const auto &syndromes = world.raws.material_registry.syndrome_index.syndromes;
      if (subject < 0 || size_t(subject) >= syndromes.size() || !syndromes[size_t(subject)]) return false;
      out = (clause ? "due to " : "") + syndromes[size_t(subject)]->name;
      return true;
    }
    // Learning, reading and writing a composition share one search by id and differ in the verb. A
    // work without a title is still worded, as "an untitled composition"; an id that matches no
    // work gives no words at all.
    case 193:
    case 200:
    case 201:
      for (const written_contentst *work : world.written_contents)
        if (work && work->id == subject) {
          out = after + (kind == 193 ? "learning " : kind == 200 ? "reading " : "writing ") +
                (work->title.empty() ? std::string("an untitled composition") : work->title);
          return true;
        }
      return false;
    // Here the kind chooses the list to search, since an id belongs to one sort of form. Without a
    // match there is nothing to name, so the phrase is dropped.
    case 195:
    case 196:
    case 197: {
      bool found = false;
      const std::string name = kind == 195   ? form_name(world.poetic_forms, subject, found)
                               : kind == 196 ? form_name(world.musical_forms, subject, found)
                                             : form_name(world.dance_forms, subject, found);
      if (!found) return false;
      out = after + "learning " + name;
      return true;
    }
    // Each entry is glued straight onto "putting on a", so it brings its own space; entry 4 starts
    // with "n" to turn the article into "an exceptional". Entry 0 doubles as the fallback: a
    // second subject of 3 reads "a superior item", while 0, 5 or a negative value reads "a truly
    // splendid item".
    case 216: {
      static const char *const QUALITY[5] = {" truly splendid", " well-crafted", " finely-crafted", " superior",
                                             "n exceptional"};
      out = after + "putting on a" + (subject2 >= 1 && subject2 <= 4 ? QUALITY[subject2] : QUALITY[0]) + " item";
      return true;
    }
    case 236: {
      std::string name;
      append_artifact_name(name, subject, 0);
      out = after + "acquiring " + name;
      return true;
    }
    case 239: {
      std::string name;
      append_artifact_name(name, subject, 0);
      out = after + name + " was given away";
      return true;
    }
    // The subject is the site here, not the lecture or performance itself.
    case 245:
    case 246: {
      std::string site;
      append_site_name(site, subject, 0);
      out = after + (kind == 245 ? "a scholarly lecture in " : "a performance in ") + site;
      return true;
    }
    case 251: out = clause ? "from afar" : "being far away"; return true;
    case 188:
    case 189: {
      // A sermon is a performance of the kinds 4 to 7.
      const incidentst *incident = find_in_id_vector_or_null(world.incidents, subject);
      // Stays false when the incident is not found or holds no performance, so the wording falls
      // back to "performing" or "watching a performance".
      bool sermon = false;
      if (incident && incident->performance)
        for (const incident_performer_entryst *p : incident->performance->performers)
          if (p) {
            // The first performer entry that is not null decides for the whole performance; the
            // break keeps later entries from changing the answer.
            sermon = p->value2 >= 4 && p->value2 <= 7;
            break;
          }
      // Kind 188 is the performer's side and takes "while"; kind 189 is the audience's side and
      // takes "after".
      if (kind == 188) out = (clause ? "while " : "") + std::string(sermon ? "giving a sermon" : "performing");
      else out = after + (sermon ? "attending a sermon" : "watching a performance");
      return true;
    }
    case 194: {
      const auto &all = world.raws.interactions.definitions;
      // The subject is used as a position in the list. The sign is tested first because a negative
      // number converted to size_t would be huge. Out of range becomes null, treated just like an
      // empty place in the list.
      const interactionst *interaction = subject >= 0 && size_t(subject) < all.size() ? all[size_t(subject)] : nullptr;
      if (!interaction) return false;
      // An interaction is known by the name of its first source. Without sources, or when the
      // first one is null, the text is "powerful knowledge", so only a missing interaction leaves
      // this kind without words.
      out = after + "learning " +
            (interaction->sources.empty() || !interaction->sources.front() ? std::string("powerful knowledge")
                                                                           : interaction->sources.front()->name);
      return true;
    }
    case 233: {
      out = clause ? "during " : "";
      if (const history_event_collectionst *c = find_in_id_vector_or_null(world.history.collections, subject))
        c->get_name(out);
      return true;
    }
    // Seeing a death and seeing the body share victim_words; the flag asks for the possessive that
    // " dead body" needs.
    case 2: out = after + "seeing " + victim_words(unit, subject, false) + " die"; return true;
    case 240: out = after + "seeing " + victim_words(unit, subject, true) + " dead body"; return true;
    // Four kinds from two choices: 27 and 29 speak of any building, 28 and 30 of the unit's own,
    // while 29 and 30 add that it was tastefully arranged. The subject is the building type and
    // the second subject its worth.
    case 27: case 28: case 29: case 30: {
      out = clause ? "near " : "";
      out += kind == 27 || kind == 29 ? "a" : owner(unit) + " own";
      out += " ";
      if (subject2 >= 0) {
        static const char *const WORTH[5] = {"fine", "very fine", "splendid", "wonderful", "completely sublime"};
        // Each step of worth spans 128 points: 0 to 127 is "fine", 300 gives 300 / 128 = 2 and so
        // "splendid", and 512 or more is held at the last entry by the minimum. The sign test
        // before it keeps the index from going negative.
        out += WORTH[std::min(subject2 / 128, 4)];
      }
      out += " ";
      if (kind == 29 || kind == 30) out += "tastefully arranged ";
      std::string building;
      get_building_type_name(building, int16_t(subject), -1, int16_t(unit.race), -1);
      out += building;
      return true;
    }
    case 159: {
      std::string born;
      // The last argument is true for any second subject but 1. Kind 160, which asks for this text
      // only when more than one was born, passes true outright.
      world.raws.creatures.get_birth_text(born, unit.race, int16_t(subject), subject2, subject2 != 1);
      out = after + "giving birth to " + born;
      return true;
    }
    // The subject uses the relation numbers seen above: 1 for a spouse, 11 for siblings, 12 for
    // children. The second subject is how many, so 11 with 3 gives "gaining siblings". The
    // children are described only when there are several; one child is just "becoming a parent".
    // Any other relation has no words.
    case 160:
      if (subject == 1) {
        out = (clause ? "while " : "") + std::string("getting married");
      } else if (subject == 11) {
        out = after + (subject2 < 2 ? "gaining a sibling" : "gaining siblings");
      } else if (subject == 12) {
        out = after + "becoming a parent";
        if (subject2 > 1) {
          std::string born;
          world.raws.creatures.get_birth_text(born, unit.race, -1, subject2, true);
          out += " of " + born;
        }
      } else {
        return false;
      }
      return true;
    case 183: case 191: case 198: case 184: case 185: case 186: {
      // The second subject is a bit number within the group of topics that the subject picks.
      // Converting to unsigned before the remainder keeps the shift between 0 and 31 even for a
      // negative number; 35 would give bit 3.
      const uint32_t mask = 1u << (uint32_t(subject2) % 32);
      // Breakthroughs, learning and teaching take the topic's description; the other three kinds
      // take its name.
      const char *topic = kind == 183 || kind == 191 || kind == 198 ? knowledge_topic_description(subject, mask)
                                                                    : knowledge_topic_name(subject, mask);
      static const std::pair<int32_t, const char *> LEAD[] = {
          {183, "making a breakthrough concerning "}, {191, "learning about "}, {198, "teaching "},
          {184, "being unable to advance the study of "}, {185, "pondering "}, {186, "discussing "}};
      // Each of the six kinds of this case has a row in the list, so the output is set here before
      // the topic is added. A kind added to the case labels needs a row as well.
      for (const auto &[k, lead] : LEAD)
        if (k == kind) out = after + lead;
      // The topic may be null, and adding a null pointer to a string is undefined.
      if (topic) out += topic;
      return true;
    }
    case 208: {
      const auto &toys = world.raws.itemdefs.toys;
      const itemdefst *toy = subject >= 0 && size_t(subject) < toys.size() ? toys[size_t(subject)] : nullptr;
      // The cast is not checked at run time, so it relies on the toy list holding nothing but toy
      // definitions. A toy that cannot be found is worded as "a toy".
      out = after + "playing with " +
            (toy ? "a " + static_cast<const itemdef_toyst *>(toy)->name : std::string("a toy"));
      return true;
    }
    case 217: {
      // A temporary reference is filled in only to borrow its description of a value and its
      // level. It lives on the stack and is not attached to anything.
      general_ref_value_levelst level;
      level.value = subject;
      level.level = subject2;
      std::string text;
      level.get_description(text, 0);
      out = after + "realizing " + text;
      return true;
    }
    case 234:
    case 235: {
      // This wording remains when no item with that id is in the world's list, so the phrase
      // survives the loss of the piece.
      std::string piece = "a piece";
      if (const itemst *item = find_in_id_vector_or_null(world.items.all_items, subject)) item->get_full_name(piece, 0, 0);
      out = after + "viewing " + piece + (kind == 234 ? " in a personal museum" : " on display");
      return true;
    }
    case 271: case 272: case 273: case 274: case 275: {
      // The result is between 0 and 8 whatever the subject, which is what lets the three relation
      // tables be read without a bounds test. These five kinds read the same as a phrase and as a
      // clause.
      const int32_t r = conversation_relation(subject);
      switch (kind) {
        case 271: out = std::string("having an intellectual discussion with ") + RELATION_WITH[r]; break;
        case 272: out = std::string("sharing a personal insight with ") + RELATION_WITH[r]; break;
        case 273: out = std::string("sharing ") + RELATION_OF[r] + " personal insight"; break;
        case 274: out = "discussing " + owner(unit) + " problems with " + RELATION_WITH[r]; break;
        default: out = std::string("discussing ") + RELATION_POSSESSIVE[r] + " problems"; break;
      }
      return true;
    }
    default: break;
  }
  // The temples, guildhalls and rites of an entity.
  std::string entity;
  // Every kind not settled by the first switch gets here, even one without any words, and its
  // subject is read as an entity id. A new kind whose subject is something else belongs in the
  // first switch.
  append_entity_name(entity, subject, 0);
  // Kinds 252 to 256 for temples and 258 to 262 for guildhalls run in parallel, six apart, so each
  // pair shares one wording. The kinds from 276 on do not use this word.
  const char *place = kind >= 252 && kind <= 256 ? "temple" : "guildhall";
  switch (kind) {
    case 252: case 258: out = after + "the acceptance of a petition for a " + place + " for " + entity; return true;
    case 253: case 259: out = after + "the establishment of a " + place + " for " + entity; return true;
    case 254: case 260: out = after + "the rejection of a petition for a " + place + " for " + entity; return true;
    case 255: case 261:
      // The verb changes with the form: "after a petition for a temple for ... was ignored" as a
      // clause, "a petition for a temple for ... being ignored" as a phrase. The abandoned
      // agreement below follows the same pattern.
      out = after + "a petition for a " + place + " for " + entity + (clause ? " was ignored" : " being ignored");
      return true;
    case 256: case 262:
      out = after + "an agreement to construct a " + place + " for " + entity +
            (clause ? " was abandoned" : " being abandoned");
      return true;
    case 276: out = after + "performing the rites of " + entity + " in a dedicated temple"; return true;
    case 277: out = after + "incompletely performing the rites of " + entity + " in an improperly dedicated temple"; return true;
    case 278: out = after + "incompletely performing the rites of " + entity + " in an undedicated temple"; return true;
    // Here the second subject is a site, the place where the entity's forces were defeated.
    case 280: {
      std::string site;
      append_site_name(site, subject2, 0);
      out = after + "the forces of " + entity + " were defeated at " + site;
      return true;
    }
    // Kinds such as 6 or 257, which have neither a table row nor a case, end here and leave no
    // text.
    default: return false;
  }
}

}  // namespace

// The relation named in a conversation: 0 the spouse ... 7 an acquaintance,
// 8 somebody.
int32_t conversation_relation(int32_t relation) {
  // Folds the relation numbers into the nine slots of the RELATION_ tables. Three kinds of
  // acquaintance share slot 7, and relations with no slot of their own, such as 18 and 51, fall to
  // 8. A new slot needs an entry in all three tables at the same position.
  switch (relation) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 10: return 3;
    case 11: return 4;
    case 12: return 5;
    case 13: return 6;
    case 14: case 16: case 17: return 7;
    default: return 8;
  }
}

// Adds the words of one circumstance to the text, trying the fixed table first and the subject
// wording second. Because the table goes first, a kind given a row there no longer reaches its
// case in subject_words. A kind without words leaves the text as it was, so a caller that writes a
// lead-in beforehand has to allow for nothing following it.
void append_circumstance_phrase(const unitst &unit, std::string &out, int32_t kind, int32_t subject, int32_t subject2,
                                bool as_clause) {
  // 280 is the highest kind worded here; a new kind above it needs this limit raised, or its words
  // will not be reached.
  if (kind < 0 || kind > 280) return;
  if (const fixed_circumstancest *row = fixed_words(kind)) {
    // The subjects play no part in this branch. Kind 66 gives "to be elected" as a clause and
    // "being elected" as a phrase; kind 0 gives "while in conflict" and "conflict".
    out += as_clause ? row->clause_prefix : row->plain_prefix;
    out += row->words;
    return;
  }
  // A separate string is needed because subject_words assigns to its output: handing it the
  // caller's text would erase what was already written. It also means that nothing is added when
  // the answer is false.
  std::string words;
  if (subject_words(unit, kind, subject, subject2, as_clause, words)) out += words;
}
