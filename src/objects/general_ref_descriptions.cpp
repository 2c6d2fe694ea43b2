// The phrases references give for their targets in the texts of written
// works: creatures and populations with their undead state.

#include <string>

#include "history/link_phrases.h"
#include "objects/general_ref.h"

namespace {

// Bits of `undead_flags`.
constexpr int32_t UNDEAD_ANIMATED = 0x1, UNDEAD_GHOSTLY = 0x2;
// Bit of the description flags that asks for link markup.
constexpr int32_t DESCRIBE_LINKS = 0x2;

void append_undead_words(std::string &out, int32_t undead_flags)
{
  if (undead_flags & UNDEAD_GHOSTLY) out += "ghostly ";
  if (undead_flags & UNDEAD_ANIMATED) out += "animated ";
}

}  // namespace

void general_ref_creaturest::get_description(std::string &out, int32_t)
{
  out = "a ";
  append_undead_words(out, undead_flags);
  append_creature_name(out, race, false, (int16_t)caste, false);
  if (undead_flags & UNDEAD_ANIMATED) out += " corpse";
}

void general_ref_entity_popst::get_description(std::string &out, int32_t flags)
{
  out.clear();
  const bool linked = (flags & DESCRIBE_LINKS) && population_id != -1;
  if (linked) out += "[LPAGE:EPOP:" + std::to_string(population_id) + "]";
  out += "a population of ";
  append_undead_words(out, undead_flags);
  append_creature_name(out, race, false, -1, false);
  if (undead_flags & UNDEAD_ANIMATED) out += " corpses";
  if (linked) out += "[/LPAGE]";
}
