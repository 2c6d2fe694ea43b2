/*
 * Applies one syndrome tag to all selected owners at once. add_target registers each owner's
 * syndrome list, a SYNDROME tag then creates one syndrome per owner and makes it current, and the
 * SYN_ tags that follow write to those current syndromes. Tokens missing from the table are handed
 * to the effect parser with the same target lists.
 */
#include "units/syndrome_tokens.h"

#include <algorithm>

#include "defs/loading/tag_text.h"
#include "defs/material.h"
#include "defs/token_table.h"
#include "units/syndromes/effect_tokens.h"

namespace {

enum syndrome_token : int32_t {
  SYN_TOKEN_SYNDROME,
  SYN_TOKEN_NAME,
  SYN_TOKEN_INJECTED,
  SYN_TOKEN_CONTACT,
  SYN_TOKEN_INHALED,
  SYN_TOKEN_INGESTED,
  SYN_TOKEN_NO_HOSPITAL,
  SYN_TOKEN_AFFECTED_CLASS,
  SYN_TOKEN_IMMUNE_CLASS,
  SYN_TOKEN_AFFECTED_CREATURE,
  SYN_TOKEN_CLASS,
  SYN_TOKEN_IDENTIFIER,
  SYN_TOKEN_IMMUNE_CREATURE,
  SYN_TOKEN_CONCENTRATION_ADDED,
};

const token_table32 syndrome_tokens = {
    {"SYNDROME", SYN_TOKEN_SYNDROME},
    {"SYN_NAME", SYN_TOKEN_NAME},
    {"SYN_INJECTED", SYN_TOKEN_INJECTED},
    {"SYN_CONTACT", SYN_TOKEN_CONTACT},
    {"SYN_INHALED", SYN_TOKEN_INHALED},
    {"SYN_INGESTED", SYN_TOKEN_INGESTED},
    {"SYN_NO_HOSPITAL", SYN_TOKEN_NO_HOSPITAL},
    {"SYN_AFFECTED_CLASS", SYN_TOKEN_AFFECTED_CLASS},
    {"SYN_IMMUNE_CLASS", SYN_TOKEN_IMMUNE_CLASS},
    {"SYN_AFFECTED_CREATURE", SYN_TOKEN_AFFECTED_CREATURE},
    {"SYN_CLASS", SYN_TOKEN_CLASS},
    {"SYN_IDENTIFIER", SYN_TOKEN_IDENTIFIER},
    {"SYN_IMMUNE_CREATURE", SYN_TOKEN_IMMUNE_CREATURE},
    {"SYN_CONCENTRATION_ADDED", SYN_TOKEN_CONCENTRATION_ADDED},
};

// Owners with no syndrome opened yet hold a null entry and are skipped, so a SYN_ tag ahead of the
// first SYNDROME changes nothing.
template <class F>
void for_current(syndrome_targetsst &targets, F &&apply)
{
  for (syndromest *syndrome : targets.current_syndromes)
    if (syndrome) apply(*syndrome);
}

}  // namespace

// Only the pointers are dropped. Syndromes already created stay in their owners' lists.
void syndrome_targetsst::clear()
{
  targets.clear();
  current_syndromes.clear();
  current_effects.clear();
  current_usable_interactions.clear();
}

// Keeps the address of the list, not a copy, so the owner must stay where it is in memory until
// clear() is called.
void syndrome_targetsst::add_target(std::vector<syndromest *> &syndromes)
{
  targets.push_back(&syndromes);
  current_syndromes.push_back(nullptr);
  current_effects.push_back(nullptr);
  // The usable interactions stay empty until the first effect tag, which is
  // how a CDI tag tells that it came too early.
}

bool parse_syndrome_token(const std::string &token, tag_cursorst &tag, syndrome_targetsst &targets)
{
  auto kind = syndrome_tokens.get_value(token);
  // The effect parser's answer is passed on, which is how a token known to neither side comes back
  // as false.
  if (!kind) return parse_effect_token(token, tag, targets);
  std::string a, b;
  switch (*kind) {
  case SYN_TOKEN_SYNDROME:
    // Brings both lists to the length of targets, because the loop below writes to them by index.
    targets.current_syndromes.resize(targets.targets.size(), nullptr);
    targets.current_effects.resize(targets.targets.size(), nullptr);
    for (size_t i = 0; i < targets.targets.size(); ++i) {
      // Each owner gets an object of its own, so no two owners share a syndrome. The owner's list
      // and current_syndromes point to the same object.
      auto *syndrome = new syndromest();
      targets.targets[i]->push_back(syndrome);
      targets.current_syndromes[i] = syndrome;
      // Forgets the effect of the previous syndrome, which would otherwise still be current for
      // the tags that follow.
      targets.current_effects[i] = nullptr;
    }
    break;
  case SYN_TOKEN_NAME:
    // When the argument cannot be read the name stays as it was, and the tag still counts as
    // recognised.
    if (tag.arg(a)) for_current(targets, [&](syndromest &s) { s.name = a; });
    break;
  case SYN_TOKEN_INJECTED:
    for_current(targets, [](syndromest &s) { s.flags |= SYNDROME_FLAG_INJECTED; });
    break;
  case SYN_TOKEN_CONTACT:
    for_current(targets, [](syndromest &s) { s.flags |= SYNDROME_FLAG_CONTACT; });
    break;
  case SYN_TOKEN_INHALED:
    for_current(targets, [](syndromest &s) { s.flags |= SYNDROME_FLAG_INHALED; });
    break;
  case SYN_TOKEN_INGESTED:
    for_current(targets, [](syndromest &s) { s.flags |= SYNDROME_FLAG_INGESTED; });
    break;
  case SYN_TOKEN_NO_HOSPITAL:
    for_current(targets, [](syndromest &s) { s.flags |= SYNDROME_FLAG_NO_HOSPITAL; });
    break;
  case SYN_TOKEN_AFFECTED_CLASS:
    if (tag.arg(a)) for_current(targets, [&](syndromest &s) { s.affected_classes.push_back(a); });
    break;
  case SYN_TOKEN_IMMUNE_CLASS:
    if (tag.arg(a)) for_current(targets, [&](syndromest &s) { s.immune_classes.push_back(a); });
    break;
  case SYN_TOKEN_CLASS:
    if (tag.arg(a)) for_current(targets, [&](syndromest &s) { s.syndrome_classes.push_back(a); });
    break;
  case SYN_TOKEN_IDENTIFIER:
    if (tag.arg(a)) for_current(targets, [&](syndromest &s) { s.identifier = a; });
    break;
  case SYN_TOKEN_AFFECTED_CREATURE:
    // Creature and caste are stored only when both were read, so the two lists stay equal in
    // length and an index means the same pair in each.
    if (tag.arg(a) && tag.arg(b))
      for_current(targets, [&](syndromest &s) {
        s.affected_creatures.push_back(a);
        s.affected_castes.push_back(b);
      });
    break;
  case SYN_TOKEN_IMMUNE_CREATURE:
    if (tag.arg(a) && tag.arg(b))
      for_current(targets, [&](syndromest &s) {
        s.immune_creatures.push_back(a);
        s.immune_castes.push_back(b);
      });
    break;
  case SYN_TOKEN_CONCENTRATION_ADDED: {
    int32_t first = 0, second = 0;
    // Both numbers are needed, or neither is stored. They are capped at 1000 from above only: 1500
    // and 200 become 1000 and 200, while a negative number is kept.
    if (tag.int_arg(first) && tag.int_arg(second))
      for_current(targets, [&](syndromest &s) {
        s.concentration_added[0] = std::min(first, 1000);
        s.concentration_added[1] = std::min(second, 1000);
      });
    break;
  }
  default:
    break;
  }
  return true;
}
