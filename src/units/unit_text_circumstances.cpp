/*
 * Turns the kind of a circumstance and its two subject numbers into the sentence a unit says about
 * it, appended to the caller's string. The kinds are tried in stages: a table of fixed lines,
 * sentences drawn at random, sentences that name a thing of the world, and finally a switch over
 * relationships, needs and other numbered choices. Helpers that return bool claim a kind by
 * returning true, sometimes without adding any text, and that ends the search. What a subject
 * number means depends wholly on the kind: a figure, a site, a skill, a race or a relationship.
 */
#include "units/unit_text_circumstances.h"

#include <algorithm>
#include <iterator>

#include "core/random.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/name.h"
#include "units/unit_circumstance_text.h"
#include "units/unit_text_incident.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/converters/kinship_words.h"
#include "defs/converters/skill_words.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/world_raws.h"
#include "history/art_forms.h"
#include "history/creature_words.h"
#include "history/history_collection.h"
#include "history/incident.h"
#include "history/knowledge_topics.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "objects/building_names.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// A kind whose sentence needs no subject at all.
struct fixed_statementst {
  int32_t kind;
  const char *line;
};

// Must stay sorted by rising kind, because append_circumstance_statement finds its row by binary
// search. A kind listed here is answered at once, so any handling of it further down would never
// be reached.
constexpr fixed_statementst FIXED[] = {
#include "units/unit_text_circumstance_fixed.inc"
};

// The three lines for one kind of request. A null line means nothing is said in that case.
struct request_statementst {
  int32_t request;
  const char *made, *received, *failed;
};

// Searched from the front, so its order is free, but only the first row for a request counts.
constexpr request_statementst REQUESTS[] = {
#include "units/unit_text_circumstance_requests.inc"
};

// Indexed by the need's number. A null entry gets the general sentence, and entry 2 is never read
// because need_statement treats prayer separately.
constexpr const char *NEEDS[30] = {
#include "units/unit_text_circumstance_needs.inc"
};

// One row for each result of person_row, 0 to 8, and one column for each circumstance from 271 to
// 275.
constexpr const char *TALKS[9][5] = {
#include "units/unit_text_circumstance_talks.inc"
};

// The row of the people tables a relationship kind takes: spouse, mother,
// father, lover, sibling, child, friend, acquaintance, then 8 for anybody
// else; 16 and 17 count as acquaintances only where `acquainted`.
int32_t person_row(int32_t relationship, bool acquainted) {
  // Caught before the general conversion, so that in sentences about the dead these two kinds
  // count as anybody else.
  if (!acquainted && (relationship == 16 || relationship == 17)) return 8;
  return conversation_relation(relationship);
}

// The order must match the rows that person_row returns. Row 8 has no word here, so callers must
// test the row before they index.
constexpr const char *PEOPLE[8] = {"spouse", "mother", "father", "lover", "sibling", "child", "friend", "acquaintance"};

void append_figure(std::string &out, int32_t figure_id) {
  history_text_contextst context;
  // The context is set up before the name is written, as append_figure_name reads it.
  init_history_text_context(context);
  append_figure_name(out, figure_id, context, FIGURE_CASE_OBJECT, FIGURE_FORM_NO_RACE);
}

// Returns false, with nothing added and no number drawn, for a kind it does not know, so the
// caller can go on to the next stage.
bool random_statement(int32_t kind, std::string &out) {
  // Each line has the same chance, since random_below gives an index from 0 up to one less than
  // the number of lines.
  auto pick = [&out](std::initializer_list<const char *> lines) {
    out += *(lines.begin() + random_below(uint32_t(lines.size())));
  };
  switch (kind) {
    case 0: pick({"The battle rages...", "This is a fight!", "In the midst of conflict...", "Has the tide turned?"}); return true;
    case 1: {
      // Seven outcomes for six stored lines: a draw of 6 builds the last sentence from the name of
      // the world, which cannot be a constant.
      const uint32_t draw = random_below(7);
      static const char *const LINES[] = {"How fragile we are...", "How fleeting life is...", "Gruesome wounds!",
                                          "So easily broken...", "Those injuries...", "Can it all end so quickly?"};
      if (draw < 6) {
        out += LINES[draw];
      } else {
        std::string name;
        if (world.world_data) world.world_data->name.get_translated_name(name, true, false);
        out += "Our time in " + name + " is so brief...";
      }
      return true;
    }
    case 2:
    case 240: pick({"Death is all around us.", "Death..."}); return true;
    case 8: pick({"This is my fight too.", "I cannot just stand by.", "I have a part in this."}); return true;
    case 13: pick({"I am a parent.", "Children."}); return true;
    case 14: pick({"A battle!", "There's fighting!"}); return true;
    case 22: pick({"Is that a weapon?", "Is this an attack?"}); return true;
    case 23: pick({"Who's skulking around there?", "Somebody up to no good..."}); return true;
    case 24: pick({"It feeds on blood.", "It is drinking the blood of the living."}); return true;
    case 57: pick({"I was out in the rain.", "I've been rained on.", "It was raining on me."}); return true;
    case 58: pick({"I was in a snow storm.", "I was out in a blizzard.", "It was snowing on me."}); return true;
    case 238: pick({"I won't go down without a fight!", "You can't take me alive!"}); return true;
    default: return false;
  }
}

void request_statement(int32_t kind, int32_t subject, std::string &out) {
  // Kind 25 takes the line for a request made, 26 the one received, and the remaining caller's
  // kind, 42, the one that failed. A request missing from the table says nothing.
  for (const request_statementst &r : REQUESTS) {
    if (r.request != subject) continue;
    const char *line = kind == 25 ? r.made : kind == 26 ? r.received : r.failed;
    if (line) out += line;
    return;
  }
}

void people_statement(int32_t kind, int32_t subject, std::string &out) {
  // Handles 39 and 165 by name and takes whatever else it is given for 179, so a new kind sent
  // here needs a branch of its own.
  if (kind == 39) {
    const int32_t row = person_row(subject, false);
    // Relationships 18 and 51 are tested on the raw number before the row, because the table of
    // people has no words for a training partner or a pet.
    if (subject == 18) out += "I had a nightmare about my deceased animal training partner.";
    else if (subject == 51) out += "I had a nightmare about my deceased pet.";
    else if (row < 8) out += std::string("I had a nightmare about my deceased ") + PEOPLE[row] + ".";
    else out += "I had a nightmare about the dead.";
  } else if (kind == 165) {
    // Here 16 and 17 do count as acquaintances, unlike in the nightmare and burial sentences.
    const int32_t row = person_row(subject, true);
    if (subject == 18) out += "I visited with my animal training partner.";
    else if (subject == 51) out += "I visited with my pet.";
    else if (row < 7) out += std::string("I talked to my ") + PEOPLE[row] + ".";
    else if (row == 7) out += "I talked to an acquaintance.";
    else out += "I talked to somebody.";
  } else {  // 179
    const int32_t row = person_row(subject, false);
    out += "The body of ";
    if (subject == 18) out += "my animal training partner";
    else if (subject == 51) out += "my pet";
    else if (row < 8) out += std::string("my ") + PEOPLE[row];
    out += " decayed without burial.";
  }
}

void haunting_statement(int32_t subject, int32_t subject2, std::string &out) {
  // Picked by the second subject, 0 to 3, from haunted to tortured.
  static const char *const HOW[] = {"haunted", "tormented", "possessed", "tortured"};
  out += "I was ";
  if (subject2 >= 0 && subject2 < 4) out += HOW[subject2];
  out += " by ";
  // Row 7 has its own branch so that it reads "an acquaintance" instead of "my acquaintance".
  const int32_t row = person_row(subject, false);
  if (subject == 18) out += "the ghost of my animal training partner";
  else if (subject == 51) out += "the ghost of a pet";
  else if (row < 7) out += std::string("the ghost of my ") + PEOPLE[row];
  else if (row == 7) out += "the ghost of an acquaintance";
  else out += "a ghost";
  out += ".";
}

void need_statement(int32_t need, int32_t deity, std::string &out) {
  // Need 2 is the only one that uses the deity: -1 means no particular one, which turns prayer
  // into contemplation.
  if (need == 2) {
    if (deity == -1) {
      out += "I need time to contemplate.";
    } else {
      out += "I must pray to ";
      append_figure(out, deity);
      out += ".";
    }
    return;
  }
  // Covers numbers outside the table as well as gaps within it, so the index below is valid and
  // its line not null.
  if (need < 0 || need >= 30 || !NEEDS[need]) {
    out += "I have unmet needs.";
    return;
  }
  out += NEEDS[need];
}

// Here the subjects are plain numbers that choose words, not ids to look up. As the last stage it
// adds nothing for a kind it does not know.
void numbered_statement(int32_t kind, int32_t subject, int32_t subject2, std::string &out) {
  switch (kind) {
    case 54: {
      static const char *const NOISE[] = {"I didn't sleep soundly due to the noise.",
                                          "It was very hard to sleep with the noise.",
                                          "I couldn't sleep at all with all the noise."};
      // The levels run from 1 to 3 and the table from 0, so level 2 gives "It was very hard to
      // sleep with the noise."
      if (subject2 >= 1 && subject2 <= 3) out += NOISE[subject2 - 1];
      return;
    }
    case 103: {
      static const char *const ROOMS[] = {"office", "sleeping", "dining", "burial"};
      out += "Somebody has better ";
      if (subject >= 0 && subject < 4) out += ROOMS[subject];
      out += " arrangements than I do.";
      return;
    }
    case 112:
      if (subject == 11) out += "I felled a tree.";
      else if (subject == 104) out += "I slaughtered an animal.";
      else if (subject == 154) out += "I chained up a creature.";
      else if (subject >= 160 && subject <= 163) out += "I put a creature in a cage.";
      else if (subject == 229) out += "I gelded a creature.";
      else if (subject == 238) out += "I put a piece on display.";
      else out += "I finished up some work.";
      return;
    case 166: {
      // Eleven steps for values from -5 to 5, shifted by 5 to index the table: -3 becomes index 2,
      // "an awful setting", and 5 becomes index 10, "a setting worthy of legends".
      static const char *const SETTINGS[] = {"a horribly substandard setting", "a horrible setting", "an awful setting",
                                             "a very poor setting", "a poor setting", "", "a good setting",
                                             "a very good setting", "a great setting", "a fantastic setting",
                                             "a setting worthy of legends"};
      out += "I conducted a meeting in ";
      if (subject2 >= -5 && subject2 <= 5) out += SETTINGS[subject2 + 5];
      out += ".";
      return;
    }
    case 216: {
      static const char *const QUALITY[] = {" well-crafted", " finely-crafted", " superior", "n exceptional"};
      out += "I put on a";
      out += subject2 >= 1 && subject2 <= 4 ? QUALITY[subject2 - 1] : " truly splendid";
      out += " item.";
      return;
    }
    default: return;
  }
}

// Draws one of two sentences.
bool draw_first() { return random_below(2) == 0; }

// The figure said as in every statement: its name alone, "an unknown
// creature" when it is missing.
std::string figure_text(int32_t figure_id) {
  std::string text;
  append_figure(text, figure_id);
  return text;
}

// Returns the name as a string of its own, so that it can stand inside a longer sentence.
std::string site_text(int32_t site_id) {
  std::string text;
  append_site_name(text, site_id, 0);
  return text;
}

// Ask for a capital when the name opens the sentence. It is applied while the text holds only the
// name, so words already in the caller's string are not touched.
std::string entity_text(int32_t entity_id, bool capital = false) {
  std::string text;
  append_entity_name(text, entity_id, 0);
  if (capital) capitalize_string_first_word(text);
  return text;
}

std::string artifact_text(int32_t artifact_id, bool capital = false) {
  std::string text;
  append_artifact_name(text, artifact_id, 0);
  if (capital) capitalize_string_first_word(text);
  return text;
}

// Claims a kind by returning true. Every branch that offers two wordings makes a single draw,
// whichever one is chosen.
bool figure_statement(int32_t kind, int32_t subject, std::string &out) {
  switch (kind) {
    case 3:
      out += draw_first() ? figure_text(subject) + " is dead?" : "I can't believe " + figure_text(subject) + " is dead.";
      return true;
    case 4:
      out += figure_text(subject) + (draw_first() ? " is dead." : " is really dead.");
      return true;
    case 6:
      out += draw_first() ? "I am separated from " + figure_text(subject) + "." : "Oh, where is " + figure_text(subject) + "?";
      return true;
    case 7:
      out += (draw_first() ? "I am together with my " : "I am reunited with my ") + figure_text(subject) + ".";
      return true;
    case 12:
      out += draw_first() ? "I have fallen for " + figure_text(subject) + "." : "Oh, " + figure_text(subject) + "...";
      return true;
    // For new friends, grudges and arguments -1 is an expected value and has wording of its own,
    // such as "a new friend".
    case 122: out += "I made " + (subject == -1 ? std::string("a new friend") : "friends with " + figure_text(subject)) + "."; return true;
    case 123: out += "I am forming a grudge against " + (subject == -1 ? std::string("somebody") : figure_text(subject)) + "."; return true;
    case 212: out += "I got into an argument" + (subject == -1 ? std::string() : " with " + figure_text(subject)) + "."; return true;
    case 229: out += "I defeated " + figure_text(subject) + "."; return true;
    case 232: out += "I murdered " + figure_text(subject) + "."; return true;
    case 250: out += "I abducted " + figure_text(subject) + "."; return true;
    case 264: out += figure_text(subject) + " and I broke up."; return true;
    case 265: out += figure_text(subject) + " and I are divorced."; return true;
    case 181:
    // Both kinds share the sentence, and only 279 adds the holy place.
    case 279:
      out += "I have communed with " + figure_text(subject) + (kind == 279 ? " in this holy place" : "") + ".";
      return true;
    default: return false;
  }
}

const incidentst *find_incident(int32_t id) { return find_in_id_vector(world.incidents, id); }

// A slaying: the doer is the incident's second party, the slain its first.
void slayer_statement(int32_t incident_id, std::string &out) {
  const incidentst *incident = find_incident(incident_id);
  // A missing incident and an unknown killer are treated alike, and both end in the single word
  // "Slayer."
  const int32_t actor = incident ? incident->participants[1].figure : -1;
  if (actor == -1) {
    out += "Slayer.";
    return;
  }
  // The incident is certainly there at this point, since without it the actor would have been -1
  // and the function would have returned.
  const int32_t victim = incident->participants[0].figure;
  // With no known victim the sentence leaves out the name, so it still reads whole.
  if (victim == -1) out += figure_text(actor) + (draw_first() ? ", slayer." : " has killed.");
  else if (draw_first()) out += figure_text(actor) + ", slayer of " + figure_text(victim) + ".";
  else out += figure_text(actor) + " killed " + figure_text(victim) + ".";
}

// The name of the form with that id, or false when there is none.
template <class Form>
bool form_name(const std::vector<Form *> &forms, int32_t id, std::string &out) {
  // Works for any form type with an id and a translated name, which lets poetic, musical and dance
  // forms share it.
  const Form *form = find_in_id_vector(forms, id);
  if (!form) return false;
  std::string name;
  form->name.get_translated_name(name, true, false);
  out += name;
  return true;
}

// Tries names from the most particular to the most general: the artifact's own name, then the
// item's full name. An item that has gone, or an id of -1, is just "a piece".
std::string displayed_item_text(int32_t item_id) {
  const itemst *item = item_id == -1 ? nullptr : find_item_by_id(world.items.all_items, item_id);
  if (!item) return "a piece";
  if (const artifact_recordst *artifact = find_artifact_by_item_id(item_id)) {
    std::string native;
    artifact->name.get_native_name(native);
    // An artifact may have no name yet, in which case the item's description is used below.
    if (!native.empty()) return native;
  }
  std::string name;
  item->get_full_name(name, 0, 0);
  return name;
}

// Claims its kinds even when the thing named can no longer be found; some branches then say
// something general and others stay silent.
bool work_statement(int32_t kind, int32_t subject, std::string &out) {
  switch (kind) {
    case 10:
      if (const artifact_recordst *artifact = find_artifact_by_id(world.artifacts, subject)) {
        std::string name;
        artifact->name.get_translated_name(name, true, false);
        out += "I shall name you " + name + ".";
      } else {
        out += "This is a true masterpiece.";
      }
      return true;
    case 236: out += "I acquired " + artifact_text(subject) + "."; return true;
    case 239: out += artifact_text(subject, true) + " was given away."; return true;
    case 193:
    case 200:
    case 201:
      // A work that is not found adds no text, but the kind still counts as handled, so no later
      // stage tries it.
      if (const written_contentst *work = find_in_id_vector(world.written_contents, subject)) {
        out += kind == 193 ? "I learned " : kind == 200 ? "I read " : "I wrote ";
        out += work->title.empty() ? std::string("an untitled composition") : work->title;
        out += ".";
      }
      return true;
    case 195:
    case 196:
    case 197: {
      std::string name;
      // The kind selects the list to search: 195 poetic, 196 musical and 197 dance forms. An
      // unknown id leaves the sentence out.
      const bool found = kind == 195   ? form_name(world.poetic_forms, subject, name)
                         : kind == 196 ? form_name(world.musical_forms, subject, name)
                                       : form_name(world.dance_forms, subject, name);
      if (found) out += "I learned " + name + ".";
      return true;
    }
    case 194: {
      // An index outside the definitions is said as knowledge without a source.
      std::string source = "powerful knowledge";
      const auto &all = world.raws.interactions.definitions;
      // The order of the tests matters: the index must be in range before the definition is read,
      // the definition must exist before its sources are, and there must be a first source before
      // its name is used.
      if (subject >= 0 && size_t(subject) < all.size() && all[size_t(subject)] && !all[size_t(subject)]->sources.empty() &&
          all[size_t(subject)]->sources.front())
        source = all[size_t(subject)]->sources.front()->name;
      out += "I learned " + source + ".";
      return true;
    }
    case 233: {
      out += "It was";
      if (const history_event_collectionst *c = find_event_collection_by_id(world.history.collections, subject)) {
        std::string name;
        c->get_name(name);
        // The space comes with the name, so an unnamed or missing collection still gives a proper
        // "It was."
        out += " " + name;
      }
      out += ".";
      return true;
    }
    case 234:
    case 235:
      out += "I saw " + displayed_item_text(subject) + " on display" + (kind == 234 ? " in my personal museum" : "") + ".";
      return true;
    case 208: {
      const auto &toys = world.raws.itemdefs.toys;
      // Kept when the index is out of range or the definition is missing.
      std::string toy = "a toy";
      if (subject >= 0 && size_t(subject) < toys.size() && toys[size_t(subject)])
        toy = "a " + static_cast<const itemdef_toyst *>(toys[size_t(subject)])->name;
      out += "I played with " + toy + ".";
      return true;
    }
    default: return false;
  }
}

bool knowledge_statement(int32_t kind, int32_t subject, int32_t subject2, std::string &out) {
  switch (kind) {
    case 11:
    case 192:
    case 199:
    case 215: {
      std::string skill;
      get_skill_name(skill, subject);
      // The skill stands in the middle of a sentence, so its name is put in lower case.
      string_to_lower_keep_accents(skill);
      out += kind == 11 ? "I have mastered " : kind == 192 ? "I learned about " : kind == 199 ? "I taught " : "I have improved my ";
      out += skill + ".";
      return true;
    }
    case 183:
    case 191:
    case 198:
    case 184:
    case 185:
    case 186: {
      // Brings the second subject into 0 to 31 before shifting, since shifting by a negative
      // number or by 32 and more is undefined: 35 gives bit 3 and -1 gives bit 31.
      const uint32_t bit = 1u << uint32_t(((subject2 % 32) + 32) % 32);
      // Breakthroughs, learning and teaching are told with the full description of the topic, the
      // other three with its short name.
      const bool long_phrase = kind == 183 || kind == 191 || kind == 198;
      const char *topic =
          long_phrase ? knowledge_topic_description(subject, bit) : knowledge_topic_name(subject, bit);
      static const struct {
        int32_t kind;
        const char *opening;
      } OPENINGS[] = {{183, "I've made a breakthrough regarding "}, {191, "I learned about "},
                      {198, "I taught "},                           {184, "I just don't understand "},
                      {185, "I've been mulling over "},             {186, "I've been discussing "}};
      for (const auto &o : OPENINGS)
        if (o.kind == kind) out += o.opening;
      if (topic) out += topic;
      out += ".";
      return true;
    }
    case 217: {
      // The order is fixed by the value numbers given as subject, so new entries belong at the
      // end, with both the size and the check below raised.
      static const char *const VALUES[33] = {
          "law",          "loyalty",        "family",     "friendship",    "power",       "truth",     "cunning",
          "eloquence",    "fairness",       "decorum",    "tradition",     "artwork",     "cooperation",
          "independence", "stoicism",       "introspection", "self-control", "tranquility", "harmony",
          "merriment",    "craftsmanship",  "martial prowess", "skill",     "hard work",   "sacrifice",
          "competition",  "perseverance",   "leisure time", "commerce",    "romance",     "nature",    "peace",
          "knowledge"};
      out += draw_first() ? "I realized " : "I am awoken to ";
      // The middle range includes both ends: -11 is "the worthlessness", -10 to 10 are "nuances"
      // and 11 is "the value".
      out += subject2 < -10 ? "the worthlessness" : subject2 <= 10 ? "nuances" : "the value";
      out += " of ";
      if (subject >= 0 && subject < 33) out += VALUES[subject];
      out += ".";
      return true;
    }
    default: return false;
  }
}

// Chiefly sites and entities. The subject is an entity in some kinds and a site in others, and
// only kind 280 uses both subjects.
bool place_statement(int32_t kind, int32_t subject, int32_t subject2, std::string &out) {
  switch (kind) {
    case 202: out += "I can now reside in " + site_text(subject) + "."; return true;
    case 204: out += "I was denied residency in " + site_text(subject) + "."; return true;
    case 245: out += "There was a scholarly lecture in " + site_text(subject) + "."; return true;
    case 246: out += "There was a performance in " + site_text(subject) + "."; return true;
    case 203: out += "I am now part of " + entity_text(subject) + "."; return true;
    case 205: out += "I was rejected by " + entity_text(subject) + "."; return true;
    // Two kinds share each of these sentences, because the wording does not say whether a temple
    // or a guildhall was asked for.
    case 252:
    case 258: out += entity_text(subject, true) + " will be recognized."; return true;
    case 253:
    case 259: out += entity_text(subject, true) + " has been recognized."; return true;
    case 254: out += "The temple petition for " + entity_text(subject) + " was rejected."; return true;
    case 255: out += "The temple petition for " + entity_text(subject) + " was ignored."; return true;
    case 256: out += "The agreement to establish a temple for " + entity_text(subject) + " was abandoned."; return true;
    case 260: out += "The guildhall petition for " + entity_text(subject) + " was rejected."; return true;
    case 261: out += "The guildhall petition for " + entity_text(subject) + " was ignored."; return true;
    case 262: out += "The agreement to establish a guildhall for " + entity_text(subject) + " was abandoned."; return true;
    case 276:
    case 277:
    case 278:
      // Kind 278 names no place, so its sentence ends right after the entity.
      out += "I have performed the rites of " + entity_text(subject) +
             (kind == 276 ? " in this holy place" : kind == 277 ? " in this dubious place" : "") + ".";
      return true;
    case 280:
      // The first subject is the entity whose forces attacked, the second the site that held.
      out += "The forces of " + entity_text(subject) + " have shattered against " + site_text(subject2) + ".";
      return true;
    default: return false;
  }
}

bool creature_statement(const unitst *speaker, int32_t kind, int32_t subject, int32_t subject2, std::string &out) {
  const creature_handlerst &creatures = world.raws.creatures;
  // A race outside the list gives an empty string, so the creature lookup never sees a bad index.
  auto creature_words = [&creatures](int32_t race, bool plural) {
    std::string text;
    if (race >= 0 && size_t(race) < creatures.creatures.size()) get_creature_name(race, text, plural, -1);
    return text;
  };
  auto kin = [](int32_t kinship) {
    std::string text;
    get_kinship_word(int16_t(kinship), text, false, false);
    return text;
  };
  // The speaker may be null; -1 then stands for no race, and the branches that need birth words
  // test for it.
  const int32_t race = speaker ? speaker->race : -1;
  switch (kind) {
    case 124: out += "I was accosted by " + creature_words(subject, true) + "."; return true;
    case 125: out += "I was near to " + creature_words(subject, true) + "."; return true;
    case 126: out += "I was pestered by " + creature_words(subject, true) + "."; return true;
    case 145:
    case 146: out += "I was near to a caged " + creature_words(subject, false) + "."; return true;
    case 134:
      // A subject of -1 means the attacker was no relative; otherwise it is the kinship to the
      // speaker.
      out += subject == -1 ? std::string("I was attacked by the dead.") : "I was attacked by my own dead " + kin(subject) + ".";
      return true;
    case 242: out += "My " + kin(subject) + " was expelled."; return true;
    case 27:
    case 28:
    case 29:
    case 30: {
      std::string building;
      get_building_type_name(building, int16_t(subject), -1, int16_t(race), -1);
      // Two independent choices packed into four kinds: 28 and 30 say "my own", 29 and 30 add
      // "arranged", so 30 has both and 27 neither.
      out += std::string("I was near to ") + (kind == 28 || kind == 30 ? "my own" : "a") + " " +
             (kind == 29 || kind == 30 ? "arranged " : "") + building + ".";
      return true;
    }
    case 159: {
      std::string words;
      if (race >= 0) creatures.get_birth_text(words, race, subject, subject2, false);
      out += "I gave birth to " + words + ".";
      return true;
    }
    case 160:
      // The subject tells which family event it was: 1 a marriage, 11 a sibling, 12 a child. Other
      // values add nothing but still count as handled.
      if (subject == 1) {
        out += "I got married.";
      } else if (subject == 11) {
        // The second subject is the number of children born, so 0 and 1 both take the singular.
        out += subject2 < 2 ? "I have a new sibling." : "I have new siblings.";
      } else if (subject == 12) {
        out += "I have become a parent";
        // Only a multiple birth is described further; with a single child the sentence ends at
        // "parent".
        if (subject2 > 1) {
          std::string words;
          if (race >= 0) creatures.get_birth_text(words, race, -1, subject2, false);
          out += " of " + words;
        }
        out += ".";
      }
      return true;
    default: return false;
  }
}

// The circumstances whose sentence names a thing of the world.
bool naming_statement(const unitst *speaker, const unitst *listener, int32_t kind, int32_t subject, int32_t subject2,
                      std::string &out) {
  if (kind == 5) {
    slayer_statement(subject, out);
    return true;
  }
  if (kind == 19 || kind == 188 || kind == 189) {
    const incidentst *incident = kind == 19 ? find_incident(subject)
                                            : find_in_id_vector_bisect(world.incidents, subject);
    // The incident is told from the speaker's side, so a speaker is required as well as the
    // incident. Without either, kind 19 has a general sentence, while 188 and 189 say nothing and
    // are still handled.
    if (incident && speaker) append_incident_statement(*speaker, listener, out, incident, nullptr, true);
    else if (kind == 19) out += "There was an incident.";
    return true;
  }
  // Stops at the first helper that claims the kind. A helper that returns false has added nothing,
  // so no half-finished text is left behind by those that passed.
  return figure_statement(kind, subject, out) || work_statement(kind, subject, out) ||
         knowledge_statement(kind, subject, subject2, out) || place_statement(kind, subject, subject2, out) ||
         creature_statement(speaker, kind, subject, subject2, out);
}

}  // namespace

// The entry point for all of the above. Text is only ever added to `out`, never cleared, and an
// unknown kind leaves it as it was. Both units may be null for most kinds; the speaker matters for
// incidents, births and buildings.
void append_circumstance_statement(const unitst *speaker, const unitst *listener, std::string &out, int32_t circumstance,
                                   int32_t subject, int32_t subject2) {
  const auto fixed = std::lower_bound(std::begin(FIXED), std::end(FIXED), circumstance,
                                      [](const fixed_statementst &f, int32_t k) { return f.kind < k; });
  // The search gives the first row not below the wanted kind, which may be a later kind or the end
  // of the table, so both must be ruled out.
  if (fixed != std::end(FIXED) && fixed->kind == circumstance) {
    out += fixed->line;
    return;
  }
  if (random_statement(circumstance, out)) return;
  if (naming_statement(speaker, listener, circumstance, subject, subject2, out)) return;
  switch (circumstance) {
    case 25:
    case 26:
    case 42: request_statement(circumstance, subject, out); return;
    case 39:
    case 165:
    case 179: people_statement(circumstance, subject, out); return;
    case 40: haunting_statement(subject, subject2, out); return;
    case 180: need_statement(subject, subject2, out); return;
    case 271:
    case 272:
    case 273:
    case 274:
    // The circumstance less 271 is the column, so 273 reads column 2. Row 8, for anybody else,
    // exists in this table, so the row needs no test as it does with PEOPLE.
    case 275: out += TALKS[person_row(subject, true)][circumstance - 271]; return;
    // Everything left over ends here, including kinds that no stage knows, for which nothing is
    // said.
    default: numbered_statement(circumstance, subject, subject2, out); return;
  }
}
