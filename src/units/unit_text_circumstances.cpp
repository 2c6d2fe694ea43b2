#include "units/unit_text_circumstances.h"

#include <algorithm>
#include <iterator>

#include "core/random.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/name.h"
#include "units/unit_circumstance_text.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

struct fixed_statementst {
  int32_t kind;
  const char *line;
};

constexpr fixed_statementst FIXED[] = {
#include "units/unit_text_circumstance_fixed.inc"
};

struct request_statementst {
  int32_t request;
  const char *made, *received, *failed;
};

constexpr request_statementst REQUESTS[] = {
#include "units/unit_text_circumstance_requests.inc"
};

constexpr const char *NEEDS[30] = {
#include "units/unit_text_circumstance_needs.inc"
};

constexpr const char *TALKS[9][5] = {
#include "units/unit_text_circumstance_talks.inc"
};

// The row of the people tables a relationship kind takes: spouse, mother,
// father, lover, sibling, child, friend, acquaintance, then 8 for anybody
// else; 16 and 17 count as acquaintances only where `acquainted`.
int32_t person_row(int32_t relationship, bool acquainted) {
  if (!acquainted && (relationship == 16 || relationship == 17)) return 8;
  return conversation_relation(relationship);
}

constexpr const char *PEOPLE[8] = {"spouse", "mother", "father", "lover", "sibling", "child", "friend", "acquaintance"};

void append_figure(std::string &out, int32_t figure_id) {
  history_text_contextst context;
  init_history_text_context(context);
  append_figure_name(out, figure_id, context, FIGURE_CASE_OBJECT, FIGURE_FORM_NO_RACE);
}

bool random_statement(int32_t kind, std::string &out) {
  auto pick = [&out](std::initializer_list<const char *> lines) {
    out += *(lines.begin() + random_below(uint32_t(lines.size())));
  };
  switch (kind) {
    case 0: pick({"The battle rages...", "This is a fight!", "In the midst of conflict...", "Has the tide turned?"}); return true;
    case 1: {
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
  for (const request_statementst &r : REQUESTS) {
    if (r.request != subject) continue;
    const char *line = kind == 25 ? r.made : kind == 26 ? r.received : r.failed;
    if (line) out += line;
    return;
  }
}

void people_statement(int32_t kind, int32_t subject, std::string &out) {
  if (kind == 39) {
    const int32_t row = person_row(subject, false);
    if (subject == 18) out += "I had a nightmare about my deceased animal training partner.";
    else if (subject == 51) out += "I had a nightmare about my deceased pet.";
    else if (row < 8) out += std::string("I had a nightmare about my deceased ") + PEOPLE[row] + ".";
    else out += "I had a nightmare about the dead.";
  } else if (kind == 165) {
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
  static const char *const HOW[] = {"haunted", "tormented", "possessed", "tortured"};
  out += "I was ";
  if (subject2 >= 0 && subject2 < 4) out += HOW[subject2];
  out += " by ";
  const int32_t row = person_row(subject, false);
  if (subject == 18) out += "the ghost of my animal training partner";
  else if (subject == 51) out += "the ghost of a pet";
  else if (row < 7) out += std::string("the ghost of my ") + PEOPLE[row];
  else if (row == 7) out += "the ghost of an acquaintance";
  else out += "a ghost";
  out += ".";
}

void need_statement(int32_t need, int32_t deity, std::string &out) {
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
  if (need < 0 || need >= 30 || !NEEDS[need]) {
    out += "I have unmet needs.";
    return;
  }
  out += NEEDS[need];
}

void numbered_statement(int32_t kind, int32_t subject, int32_t subject2, std::string &out) {
  switch (kind) {
    case 54: {
      static const char *const NOISE[] = {"I didn't sleep soundly due to the noise.",
                                          "It was very hard to sleep with the noise.",
                                          "I couldn't sleep at all with all the noise."};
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

}  // namespace

void append_circumstance_statement(const unitst *, const unitst *, std::string &out, int32_t circumstance,
                                   int32_t subject, int32_t subject2) {
  const auto fixed = std::lower_bound(std::begin(FIXED), std::end(FIXED), circumstance,
                                      [](const fixed_statementst &f, int32_t k) { return f.kind < k; });
  if (fixed != std::end(FIXED) && fixed->kind == circumstance) {
    out += fixed->line;
    return;
  }
  if (random_statement(circumstance, out)) return;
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
    case 275: out += TALKS[person_row(subject, true)][circumstance - 271]; return;
    default: numbered_statement(circumstance, subject, subject2, out); return;
  }
}
