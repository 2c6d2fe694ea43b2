// The paragraph an onlooker reads about a creature's body: group by group, in
// the order they were ranked, its build, whole-body traits, lost parts, the
// shape and colour of its features, its voice and face, its styled hair and
// its old scars.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/tissue.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "units/appearance/appearance_info.h"
#include "units/appearance/appearance_words.h"
#include "world/map_access.h"
#include "world/world.h"

// Turns the ranked groups of an appearance record into sentences, appended one after another to a
// single output string. A group with body modifiers yields its build or trait sentence and nothing
// more; for the others, lost parts come first, then the feature unless it is hidden, then styles,
// then scars. The helpers share only the record, the pronouns and that string, and their lookups
// of parts, layers and tissues are range-checked, with a neutral answer when an index leads
// nowhere. Nothing here ranks or prunes, so the groups have to be built beforehand.
void appearance_infost::get_part_name(std::string &out, int16_t part) const
{
  out = "body part";
  if (!body_parts || part < 0 || size_t(part) >= body_parts->size() || !(*body_parts)[size_t(part)]) return;
  const caste_body_partst &bp = *(*body_parts)[size_t(part)];
  // A part with no singular name keeps the default wording, even if it has a plural one; a number
  // of 2 then gives "body parts".
  if (bp.name_singular.empty()) {
    if (bp.number > 1) out += "s";
    return;
  }
  // Only the first entry of either name list is used. A part with number 2 but no plural name
  // falls back to its singular.
  out = bp.number > 1 && !bp.name_plural.empty() ? bp.name_plural[0] : bp.name_singular[0];
}

namespace {

const caste_body_partst *described_part(const appearance_infost &info, int32_t part)
{
  if (!info.body_parts || part < 0 || size_t(part) >= info.body_parts->size()) return nullptr;
  return (*info.body_parts)[size_t(part)];
}

std::string layer_tissue_name(const appearance_infost &info, int32_t part, int32_t layer)
{
  const caste_body_partst *bp = described_part(info, part);
  // The layer is a place within this part, while the tissue it holds is an index into the
  // creature's own tissue list. A break anywhere in that chain gives an empty string.
  if (!bp || layer < 0 || size_t(layer) >= bp->layers.size() || !info.creature) return {};
  const int32_t tissue = bp->layers[size_t(layer)]->tissue;
  if (tissue < 0 || size_t(tissue) >= info.creature->tissue.size() || !info.creature->tissue[size_t(tissue)]) return {};
  return info.creature->tissue[size_t(tissue)]->tissue_name_singular;
}

bool layer_is_gone(const appearance_infost &info, int32_t part, int32_t layer)
{
  const caste_body_partst *bp = described_part(info, part);
  if (!bp || layer < 0 || size_t(layer) >= bp->layers.size()) return false;
  // Layer status is kept by body-wide number, so the place within the part has to be translated
  // first. A layer that cannot be resolved counts as present.
  const int32_t g = bp->layers[size_t(layer)]->global_index;
  return g >= 0 && size_t(g) < info.layer_status.size() && (info.layer_status[size_t(g)] & APPEARANCE_LAYER_GONE);
}

// Whether the part and layer that lead a group's feature cannot be seen.
bool feature_hidden(const appearance_infost &info, const appearance_groupst &group)
{
  const std::vector<int16_t> *parts = nullptr, *layers = nullptr;
  // The first part modifier decides for the whole group, and a colour is consulted only when no
  // part modifier is left. Voice and face groups holding colours alone are therefore not treated
  // as hidden.
  if (!group.part_modifiers.empty()) {
    const int32_t d = group.part_modifiers[0];
    if (d < 0 || size_t(d) >= info.caste->bp_appearance_modifiers.size()) return false;
    parts = &info.caste->bp_appearance_modifiers[size_t(d)]->body_parts;
    layers = &info.caste->bp_appearance_modifiers[size_t(d)]->layers;
  } else if (group.kind == APPEARANCE_GROUP_PART_FEATURE && !group.colour_modifiers.empty()) {
    const int32_t d = group.colour_modifiers[0];
    if (d < 0 || size_t(d) >= info.caste->color_modifiers.size()) return false;
    parts = &info.caste->color_modifiers[size_t(d)]->body_parts;
    layers = &info.caste->color_modifiers[size_t(d)]->layers;
  }
  if (!parts || parts->empty()) return false;
  const int32_t p = (*parts)[0];
  const int32_t l = layers->empty() ? -1 : (*layers)[0];
  // Shaving hides the feature before any layer or part status is looked at.
  if (p >= 0 && size_t(p) < info.shaved_parts.size() && info.shaved_parts[size_t(p)]) return true;
  if (l != -1 && layer_is_gone(info, p, l)) return true;
  return p >= 0 && size_t(p) < info.part_status.size() && (info.part_status[size_t(p)] & APPEARANCE_PART_MISSING);
}

// T is deduced from both the list and the fallback, so callers reading an int16_t list must cast
// their -1 or the call does not compile.
template <typename T>
T slot_entry(const std::vector<T> &list, int32_t slot, T none)
{
  return slot >= 0 && size_t(slot) < list.size() ? list[size_t(slot)] : none;
}

void write_style_sentence(const appearance_infost &info, int32_t slot, const appearance_pronounsst &words,
                          std::string &out)
{
  const caste_rawst &caste = *info.caste;
  // Civilisation, style and style unit must all resolve, otherwise the slot adds no text at all.
  // Nothing is appended before these checks, so no half sentence can be left behind.
  const historical_entityst *civ = get_entity_by_id(world.entities, slot_entry(info.tissue_style_civ_ids, slot, -1));
  if (!civ || !civ->entity_raw) return;
  const int32_t style = slot_entry(info.tissue_style_ids, slot, -1);
  if (style < 0 || size_t(style) >= civ->entity_raw->tissue_styles.size()) return;
  const int32_t type = slot_entry(info.tissue_style_types, slot, -1);
  if (type < 0 || size_t(type) >= caste.tissue_style_units.size()) return;
  const caste_tissue_style_unitst &unit = *caste.tissue_style_units[size_t(type)];

  const int32_t part = slot_entry(caste.styleable_parts, slot, int16_t(-1));
  const int32_t layer = slot_entry(caste.styleable_layers, slot, int16_t(-1));
  std::string noun;
  bool plural = false;
  // A style unit's own noun wins, with its own plural flag. Without one the noun is built from the
  // part, and a layer makes it singular, since the verb then agrees with the tissue and not with
  // the part.
  if (!unit.noun.empty()) {
    noun = unit.noun;
    plural = unit.noun_number == 1;
  } else {
    info.get_part_name(noun, int16_t(part));
    if (layer != -1) {
      noun += "'s " + layer_tissue_name(info, part, layer);
    } else {
      const caste_body_partst *bp = described_part(info, part);
      plural = bp && bp->number > 1;
    }
  }
  const int32_t instance = slot_entry(caste.styleable_length_slots, slot, -1);
  const bool has_length = instance >= 0 && size_t(instance) < info.part_modifiers.size();
  const int32_t length = has_length ? info.part_modifiers[size_t(instance)] : 0;

  out += words.possessive_capital + " ";
  // Lengths under 10 get no adjective because the ending below tells them instead. With the noun
  // "beard" and style 1, a length of 130 gives "long beard is braided", while a length of 7 gives
  // "beard is stubble" and ignores the style.
  if (has_length && length >= 10) {
    out += length >= 300 ? "extremely long" : length >= 150 ? "very long" : length >= 125 ? "long"
           : length >= 75 ? "medium-length" : length >= 30 ? "short" : "very short";
    out += " ";
  }
  out += noun + " " + (plural ? "are " : "is ");
  if (has_length && length < 10) {
    out += length < 5 ? "clean-shaven" : "stubble";
  } else {
    switch (slot_entry(info.tissue_styles, slot, int16_t(-1))) {
    case 0: out += "neatly combed"; break;
    case 1: out += "braided"; break;
    case 2: out += "arranged in double braids"; break;
    case 3: out += "tied in a pony tail"; break;
    default: out += "unkempt"; break;
    }
  }
  out += ".  ";
}

void write_scar_sentences(const appearance_infost &info, const appearance_groupst &group,
                          const appearance_pronounsst &words, std::string &out)
{
  // The code set here stays in force for all the marks; the one appended after the loop is the
  // same one that closes the lost parts.
  out += "[C:7:0:0]";
  for (const scar_markst *mark : group.scars) {
    std::string name;
    info.get_part_name(name, int16_t(mark->body_part));
    const caste_body_partst *bp = described_part(info, mark->body_part);
    const bool several = bp && bp->number > 1;
    out += words.possessive_capital + " " + name + (several ? " bear" : " bears");
    // The count only chooses the lead-in, and the rest of the sentence describes the single mark
    // kept for the part. A count of 3 gives "the marks of old wounds, including a", and a count of
    // 1 goes straight to "a".
    if (mark->count >= 5) out += " the marks of numerous old wounds, the chief among them";
    else if (mark->count >= 2) out += " the marks of old wounds, including";
    out += " a ";
    const int32_t s = mark->size;
    const bool cut = mark->wound_flags & (1u << 2);
    // A cut takes precedence over a dent when both bits are set, and this choice also selects
    // between the length words and the size words below.
    const bool dent = !cut && (mark->wound_flags & ((1u << 3) | (1u << 20)));
    if (s < 0 || s >= 90) out += dent ? "huge " : "massive ";
    else if (s >= 75) out += dent ? "very large " : "very long ";
    else if (s >= 60) out += dent ? "large " : "long ";
    else if (s >= 41) {
    } else if (s >= 26) out += dent ? "small " : "short ";
    else if (s >= 11) out += dent ? "very small " : "very short ";
    else out += "tiny ";
    if (cut) out += mark->curve >= 50 ? "curving scar.  " : "straight scar.  ";
    else if (dent) out += "dent.  ";
    else out += "jagged scar.  ";
  }
  out += "[C:7:0:1]";
}

}  // namespace

void appearance_infost::write_description(std::string &out) const
{
  // Without these three pointers the output is left untouched; the helpers rely on this test and
  // use the caste without checking it again.
  if (!creature || !caste || !body_parts) return;
  appearance_pronounsst words;
  get_subject_pronoun(sex, words.subject_capital, true);
  get_subject_pronoun(sex, words.subject, false);
  get_possessive_pronoun(sex, words.possessive_capital, true);

  for (const appearance_groupst *group : groups) {
    if (!group->body_modifiers.empty()) {
      if (group->kind == APPEARANCE_GROUP_BUILD) {
        const int32_t kind = select_body_kind(*caste, group->body_modifiers, body_modifiers);
        std::string phrase;
        // The phrase starts empty and stays so when no kind is found, which is what suppresses the
        // sentence.
        if (kind != -1) get_build_phrase(phrase, int16_t(kind), muscle, fat);
        if (!phrase.empty()) out += words.subject_capital + " " + phrase + ".  ";
      } else {
        write_body_trait_sentence(*this, *group, words, out);
      }
      // Body groups end here, so a style, lost part or scar put in such a group would not be
      // written.
      continue;
    }
    if (!group->missing_parts.empty()) {
      out += "[C:5:0:1]";
      for (size_t i = 0; i < group->missing_parts.size(); ++i) {
        std::string name;
        get_part_name(name, int16_t(group->missing_parts[i]));
        // The two lists run in parallel; -1 means the whole part is lost, any other value names
        // one layer of it.
        const int32_t layer = i < group->missing_layers.size() ? group->missing_layers[i] : -1;
        if (layer != -1) name += "'s " + layer_tissue_name(*this, group->missing_parts[i], layer);
        out += words.possessive_capital + " " + name + " is gone.  ";
      }
      out += "[C:7:0:1]";
    }
    // Hiding silences only the feature sentence; the group's lost parts, styles and scars are
    // still told.
    if ((!group->part_modifiers.empty() || !group->colour_modifiers.empty()) && !feature_hidden(*this, *group)) {
      switch (group->kind) {
      case APPEARANCE_GROUP_PART_FEATURE: write_part_feature_sentence(*this, *group, words, out); break;
      case APPEARANCE_GROUP_VOICE: write_voice_sentence(*this, *group, words, out); break;
      case APPEARANCE_GROUP_FACE: write_face_sentence(*this, *group, words, out); break;
      default: break;
      }
    }
    for (int32_t slot : group->tissue_style_slots) write_style_sentence(*this, slot, words, out);
    if (!group->scars.empty()) write_scar_sentences(*this, *group, words, out);
  }
}
