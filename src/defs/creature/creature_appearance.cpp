// Genes and appearance of a new creature: the genes it inherits from its
// parents or draws without them, and the concrete appearance values and
// colours that its genes (or draws) give at its age. Seeded runs repeat
// them, so the draws come in a fixed number and order.

#include <algorithm>
#include <optional>
#include <vector>

#include "core/errorlog.h"
#include "core/random.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/draw_in_range.h"
#include "defs/creature_genes.h"
#include "defs/creature_raw.h"

namespace {

// The models that store genes. An appearance modifier uses one byte when mixed and two
// neighbouring bytes when dominant, while colours use two slots in all three models. Other model
// values count as not genetic.
constexpr int16_t MODEL_MIX = 0, MODEL_DOMINANT_LESS = 1, MODEL_DOMINANT_MORE = 2;
constexpr uint32_t COIN_DRAW = 1073741824;  // 2^30: half of the draws lie below
// Draws lie below 2^31, so dividing by this gives 0 to 11999, the whole span of a modifier's
// curve.
constexpr uint32_t BAND_POINT_DIVISOR = 178957;
// Length in days of one growth period, indexed by rate_scale.
constexpr int32_t AGE_PERIOD_DAYS[APPEARANCE_RATE_SCALE_COUNT] = {1, 7, 28, 336};

bool is_genetic(int16_t model) { return model >= MODEL_MIX && model <= MODEL_DOMINANT_MORE; }

// Keeps the top eight bits of a 31-bit draw, giving 0 to 255.
uint8_t draw_byte() { return uint8_t(random_draw() >> 23); }
bool draw_coin() { return random_draw() < COIN_DRAW; }

// The result points into the list, so it holds only while the list is unchanged. With duplicate
// ids the first entry wins.
template <class T>
const T *find_by_id(const std::vector<T> &list, int32_t id)
{
  auto at = std::find_if(list.begin(), list.end(), [&](const T &entry) { return entry.id == id; });
  return at == list.end() ? nullptr : &*at;
}

// A byte for a modifier no parent decides: inside the caller's range for it,
// else any byte.
uint8_t draw_gene_byte(const std::vector<appearance_rangest> *ranges, int32_t gene_index)
{
  const appearance_rangest *range = ranges ? find_by_id(*ranges, gene_index) : nullptr;
  if (!range) return draw_byte();
  // The caller's range may reach outside a byte, so the draw is held to 0 to 255 before it is
  // narrowed.
  return uint8_t(std::clamp(draw_in_range(range->min, range->max), 0, 255));
}

// A colour choice for a modifier no parent decides: the caller's fixed value
// walked through the weights from the last, else a weighted pick; a pick
// outside the colours is replaced by a uniform one.
int32_t draw_color_choice(const caste_color_modifierst &modifier, const std::vector<appearance_color_pickst> *picks)
{
  const appearance_color_pickst *pick = picks ? find_by_id(*picks, modifier.gene_index) : nullptr;
  int32_t choice;
  // With weights 10, 20 and 30, a value of 35 passes the last one, leaving 5, and stops at index
  // 1. A value at or beyond the sum of the weights leaves index 0.
  if (pick && pick->value >= 0) {
    int64_t v = pick->value;
    choice = 0;
    for (size_t j = modifier.color_weights.size(); j-- > 0;) {
      if (v < modifier.color_weights[j]) {
        choice = int32_t(j);
        break;
      }
      v -= modifier.color_weights[j];
    }
  } else {
    choice = weighted_random_index(modifier.color_weights);
  }
  const int32_t count = int32_t(modifier.color_ids.size());
  // The uniform pick needs at least one colour, so callers must deal with an empty color_ids
  // before they come here.
  if (choice < 0 || choice >= count) choice = int32_t(random_below(uint32_t(count)));
  return choice;
}

// The modifier of a parent's caste that answers to the child's modifier:
// the same record for the same caste, else the one with the same gene.
template <class T>
const T *parent_modifier(const owned_listst<T> &parent_list, const T &child, bool same_caste)
{
  // A parent of the same caste shares the child's record and with it the slot numbers, so no
  // search is needed. Another caste may keep the same gene in a different slot, which is why the
  // record is returned and not just a match.
  if (same_caste) return &child;
  for (const T *modifier : parent_list)
    if (modifier->gene_index == child.gene_index) return modifier;
  return nullptr;
}

// Either both pointers are set or neither is, so code that has checked genes may use caste.
struct parentst {
  const unit_genesst *genes = nullptr;
  const caste_rawst *caste = nullptr;
  bool same_caste = false;
};

// The appearance allele a parent passes on, or none.
std::optional<uint8_t> appearance_allele(const parentst &parent, const caste_appearance_modifierst *modifier)
{
  // No genes, no matching modifier, or a slot outside the parent's bytes all count as a parent
  // that passes nothing on, and the child then relies on the other parent or a draw.
  if (!parent.genes || !modifier) return std::nullopt;
  const std::vector<uint8_t> &bytes = parent.genes->app_mod_selection;
  const int32_t slot = modifier->gene_slot;
  if (modifier->genetic_model == MODEL_MIX) {
    if (slot < 0 || size_t(slot) >= bytes.size()) return std::nullopt;
    return bytes[size_t(slot)];
  }
  if (modifier->genetic_model == MODEL_DOMINANT_LESS || modifier->genetic_model == MODEL_DOMINANT_MORE) {
    if (slot < 0 || size_t(slot) + 1 >= bytes.size()) return std::nullopt;
    // A dominant gene is a pair of bytes, and a coin decides which of the two is passed on. The
    // mixed case above makes no draw.
    return draw_coin() ? bytes[size_t(slot) + 1] : bytes[size_t(slot)];
  }
  return std::nullopt;
}

// Fills the gene bytes of one modifier of the child.
void inherit_appearance_gene(std::vector<uint8_t> &bytes, const caste_appearance_modifierst &child,
                             const caste_appearance_modifierst *from_mother,
                             const caste_appearance_modifierst *from_father, const parentst &mother,
                             const parentst &father, const std::vector<appearance_rangest> *ranges)
{
  const size_t slot = size_t(child.gene_slot);
  // The mother's allele is drawn before the father's, and both before the child's model is looked
  // at. Swapping these lines would change the results of seeded runs.
  const std::optional<uint8_t> m = appearance_allele(mother, from_mother);
  const std::optional<uint8_t> f = appearance_allele(father, from_father);
  if (child.genetic_model == MODEL_MIX) {
    if (slot >= bytes.size()) return;
    if (m && f) {
      const int32_t noise = draw_byte();
      // Gives the share of noise, from 0 to 100 percent. The mother's share then comes out of what
      // is left and the father gets the remainder.
      const int32_t l = int32_t(random_draw() / 21262215);
      const int32_t w = l == 100 ? 0 : int32_t(random_below(uint32_t(101 - l)));
      // The three shares add up to 100, so the result stays within a byte. With 10 percent noise
      // of 50, 30 percent of a mother's 200 and 60 percent of a father's 100, it is (6000 + 6000 +
      // 500) / 100 = 125.
      bytes[slot] = uint8_t((w * *m + (100 - w - l) * *f + l * noise) / 100);
    } else if (m || f) {
      bytes[slot] = m ? *m : *f;
    } else {
      bytes[slot] = draw_gene_byte(ranges, child.gene_index);
    }
    return;
  }
  if (!is_genetic(child.genetic_model) || slot + 1 >= bytes.size()) return;
  if (m) {
    // The pair holds the mother's allele first and the father's second. With only one parent
    // known, its allele fills both places, so the child shows that value under either dominance.
    bytes[slot] = *m;
    bytes[slot + 1] = f ? *f : *m;
  } else if (f) {
    bytes[slot] = bytes[slot + 1] = *f;
  } else {
    bytes[slot] = draw_gene_byte(ranges, child.gene_index);
    bytes[slot + 1] = draw_gene_byte(ranges, child.gene_index);
  }
}

// The position 0 to 11999 of a modifier on its seven-point curve.
int32_t modifier_position(const caste_appearance_modifierst &modifier, const unit_genesst *genes,
                          const std::vector<appearance_rangest> *ranges)
{
  // Genes decide before the caller's ranges, which matter only for a modifier without genes or a
  // creature without them.
  if (genes && is_genetic(modifier.genetic_model)) {
    const std::vector<uint8_t> &bytes = genes->app_mod_selection;
    if (bytes.empty()) {
      errorlog_write("null app_mod_selection");
      return 0;
    }
    // Genes shorter than the caste's slots read 1 past their end.
    auto byte_at = [&](int32_t slot) { return slot >= 0 && size_t(slot) < bytes.size() ? bytes[size_t(slot)] : 1; };
    int32_t byte = byte_at(modifier.gene_slot);
    // The pair is settled here, not at inheritance: bytes 40 and 200 show as 40 when the lesser
    // dominates and as 200 when the greater does.
    if (modifier.genetic_model == MODEL_DOMINANT_LESS) byte = std::min<int32_t>(byte, byte_at(modifier.gene_slot + 1));
    if (modifier.genetic_model == MODEL_DOMINANT_MORE) byte = std::max<int32_t>(byte, byte_at(modifier.gene_slot + 1));
    // Stretches the byte over the curve: 0 stays 0, 128 becomes 6023 and 255 becomes 11999.
    return byte * 11999 / 255;
  }
  if (const appearance_rangest *range = ranges ? find_by_id(*ranges, modifier.gene_index) : nullptr)
    return std::clamp(draw_in_range(range->min, range->max), 0, 255) * 11999 / 255;
  return int32_t(random_draw() / BAND_POINT_DIVISOR);
}

// Within each band of 2000 the value runs from R[k+1] down to R[k].
int32_t value_at_position(const int32_t ranges[7], int32_t f)
{
  // The position must be 0 to 11999, which keeps k within 0 to 5 and k + 1 within the seven
  // points. Position 2500 gives k = 1 and g = 500, so points of 100 and 200 give (1499 * 200 + 500
  // * 100) / 1999 = 174.
  const int32_t k = f / 2000, g = f - 2000 * k;
  return int32_t((int64_t(1999 - g) * ranges[k + 1] + int64_t(g) * ranges[k]) / 1999);
}

// Counts the whole periods from rate_start to the age, or to rate_end if that came earlier; a
// rate_end of -1 means growth does not stop. With 7-day periods, a start at day 10 and an age of
// 40 days it gives 30 / 7 = 4. Callers add 1, so the period under way counts as well.
int32_t age_periods(const caste_appearance_modifierst &modifier, int32_t age_days)
{
  const int32_t end = modifier.rate_end == -1 || modifier.rate_end >= age_days ? age_days : modifier.rate_end;
  const int16_t scale = modifier.rate_scale;
  const int32_t period = scale >= 0 && scale < APPEARANCE_RATE_SCALE_COUNT ? AGE_PERIOD_DAYS[scale] : 336;
  return (end - modifier.rate_start) / period;
}

// The upper limit is applied last and wins if the two limits cross.
int32_t grown(int32_t value, int32_t growth, const caste_appearance_modifierst &modifier)
{
  return std::min(std::max(value + growth, modifier.rate_min), modifier.rate_max);
}

}  // namespace

void creature_rawst::inherit_genes(unit_genesst &genes, int16_t caste_index, const unit_genesst *mother_genes,
                                   int16_t mother_caste, const unit_genesst *father_genes, int16_t father_caste,
                                   const forced_appearancest *forced) const
{
  // Starts from empty genes, so an invalid caste leaves none behind. The target must not be one of
  // the parents' own records, which this would erase before they are read.
  genes = unit_genesst();
  if (caste_index < 0 || size_t(caste_index) >= caste.size()) return;
  const caste_rawst &child = *caste[size_t(caste_index)];
  // A parent counts only with both genes and a caste index valid for this creature; otherwise the
  // empty record stands for an unknown parent.
  auto parent = [&](const unit_genesst *parent_genes, int16_t parent_caste) {
    parentst p;
    if (!parent_genes || parent_caste < 0 || size_t(parent_caste) >= caste.size()) return p;
    p.genes = parent_genes;
    p.caste = caste[size_t(parent_caste)];
    p.same_caste = parent_caste == caste_index;
    return p;
  };
  const parentst mother = parent(mother_genes, mother_caste), father = parent(father_genes, father_caste);

  if (child.appearance_slot_count > 0) {
    // Slots that no modifier fills keep this 0.
    genes.app_mod_selection.assign(size_t(child.appearance_slot_count), 0);
    // Body modifiers first, then part modifiers, each against the parents'
    // list of the same kind.
    auto inherit_list = [&](auto list, const std::vector<appearance_rangest> *ranges) {
      // The member pointer names the same list in the child and in each parent, so body modifiers
      // are not matched against part modifiers that share a gene index.
      for (const auto *modifier : child.*list) {
        if (modifier->gene_slot == -1) continue;
        auto from = [&](const parentst &p) {
          return p.caste ? parent_modifier(p.caste->*list, *modifier, p.same_caste) : nullptr;
        };
        inherit_appearance_gene(genes.app_mod_selection, *modifier, from(mother), from(father), mother, father,
                                ranges);
      }
    };
    inherit_list(&caste_rawst::body_appearance_modifiers, forced ? &forced->body_ranges : nullptr);
    inherit_list(&caste_rawst::bp_appearance_modifiers, forced ? &forced->part_ranges : nullptr);
  }

  // The appearance genes are already complete here, so a caste without colour slots keeps them.
  if (child.color_slot_count < 1) return;
  genes.color_selection.assign(size_t(child.color_slot_count), 0);
  // The colour a parent passes on, or none; a parent without colour genes is
  // reported for each modifier it cannot serve.
  auto color_allele = [&](const parentst &p, const caste_color_modifierst &modifier) -> std::optional<int16_t> {
    if (!p.genes) return std::nullopt;
    const std::vector<int16_t> &slots = p.genes->color_selection;
    if (slots.empty()) {
      errorlog_write_string("Null color selection at pregnancy start, creature " + token + ":" + p.caste->token);
      return std::nullopt;
    }
    const caste_color_modifierst *own = parent_modifier(p.caste->color_modifiers, modifier, p.same_caste);
    // The slot is the parent's own, since its caste may lay out the genes differently, and both
    // entries of the pair must exist.
    if (!own || !is_genetic(own->genetic_model) || own->gene_slot < 0 || size_t(own->gene_slot) + 1 >= slots.size())
      return std::nullopt;
    return draw_coin() ? slots[size_t(own->gene_slot) + 1] : slots[size_t(own->gene_slot)];
  };
  std::vector<int16_t> &slots = genes.color_selection;
  for (const caste_color_modifierst *modifier : child.color_modifiers) {
    const int32_t g = modifier->gene_slot;
    if (g == -1) continue;
    // The parents' coins are tossed before the child's slot and colours are checked, so a modifier
    // that ends up skipped or without colours still uses its draws.
    const std::optional<int16_t> m = color_allele(mother, *modifier);
    const std::optional<int16_t> f = color_allele(father, *modifier);
    if (g < 0 || size_t(g) + 1 >= slots.size()) continue;
    if (modifier->color_ids.empty()) {
      // With no colours to choose from, both entries are marked -1, and the pick below, which
      // needs a colour, is avoided.
      slots[size_t(g)] = slots[size_t(g) + 1] = -1;
    } else if (m) {
      slots[size_t(g)] = *m;
      slots[size_t(g) + 1] = f ? *f : *m;
    } else if (f) {
      slots[size_t(g)] = slots[size_t(g) + 1] = *f;
    } else {
      const std::vector<appearance_color_pickst> *picks = forced ? &forced->color_picks : nullptr;
      // The two entries are picked separately, so without a fixed value a creature with no parents
      // can carry two different colours.
      slots[size_t(g)] = int16_t(draw_color_choice(*modifier, picks));
      slots[size_t(g) + 1] = int16_t(draw_color_choice(*modifier, picks));
    }
  }
}

// Fills the three lists in step with the caste's body modifiers, part modifier slots and colour
// modifiers. Base values come first and growth for the age is added on top. An unknown race or
// caste leaves the lists untouched.
void creature_handlerst::select_appearance(int32_t race, int32_t caste_index, std::vector<int32_t> &out_body,
                                           std::vector<int32_t> &out_parts, std::vector<int32_t> &out_colors,
                                           unit_genesst *genes, int32_t age_days,
                                           const forced_appearancest *forced) const
{
  const creature_rawst *creature = get_creature(race);
  const caste_rawst *caste = get_caste(race, caste_index);
  if (!creature || !caste) return;
  const auto &body_mods = caste->body_appearance_modifiers;
  const auto &part_mods = caste->bp_appearance_modifiers;
  out_body.resize(body_mods.size());
  out_parts.resize(caste->bp_mod_slot_modifier.size());
  // Genes that are wholly empty are drawn here without parents and stay with the caller, so a
  // later call with the same record builds on the same genes.
  if (genes && genes->app_mod_selection.empty() && genes->color_selection.empty())
    creature->inherit_genes(*genes, int16_t(caste_index), nullptr, -1, nullptr, -1, forced);

  const std::vector<appearance_rangest> *body_ranges = forced ? &forced->body_ranges : nullptr;
  // Without genes each of these makes its own draw, so walking from last to first is part of what
  // seeded runs repeat.
  for (size_t i = body_mods.size(); i-- > 0;)
    out_body[i] = value_at_position(body_mods[i]->ranges, modifier_position(*body_mods[i], genes, body_ranges));
  for (int32_t scale = 0; scale < APPEARANCE_RATE_SCALE_COUNT; ++scale) {
    const std::vector<int32_t> &list = caste->body_mods_by_rate_scale[scale];
    for (size_t j = list.size(); j-- > 0;) {
      const int32_t i = list[j];
      if (i < 0 || size_t(i) >= body_mods.size()) continue;
      const caste_appearance_modifierst &modifier = *body_mods[size_t(i)];
      // A modifier whose growth has not begun keeps its base value, without being held to the rate
      // limits.
      if (age_days < modifier.rate_start) continue;
      // With a rate of 3 and 4 whole periods passed, (4 + 1) * 3 = 15 is added.
      out_body[size_t(i)] = grown(out_body[size_t(i)], (age_periods(modifier, age_days) + 1) * modifier.rate, modifier);
    }
  }

  const std::vector<appearance_rangest> *part_ranges = forced ? &forced->part_ranges : nullptr;
  std::vector<int32_t> positions(part_mods.size());
  // One position is found per modifier, not per slot, so all slots that name the same modifier get
  // the same base value and the number of draws does not depend on the number of slots.
  for (size_t m = part_mods.size(); m-- > 0;) positions[m] = modifier_position(*part_mods[m], genes, part_ranges);
  std::vector<int32_t> growth(part_mods.size());
  for (size_t m = 0; m < part_mods.size(); ++m)
    growth[m] = part_mods[m]->rate == 0 ? 0 : part_mods[m]->rate * (age_periods(*part_mods[m], age_days) + 1);
  for (size_t i = out_parts.size(); i-- > 0;) {
    const int32_t m = caste->bp_mod_slot_modifier[i];
    // A slot that names no valid modifier is left as it is, so it keeps what the caller's list
    // held, or 0 if the resize added it.
    if (m < 0 || size_t(m) >= part_mods.size()) continue;
    out_parts[i] = value_at_position(part_mods[size_t(m)]->ranges, positions[size_t(m)]);
  }
  for (size_t i = 0; i < out_parts.size(); ++i) {
    const int32_t m = caste->bp_mod_slot_modifier[i];
    // Zero growth skips the step entirely, so such a part is not held to rate_min and rate_max.
    if (m >= 0 && size_t(m) < part_mods.size() && growth[size_t(m)] != 0)
      out_parts[i] = grown(out_parts[i], growth[size_t(m)], *part_mods[size_t(m)]);
  }

  const auto &color_mods = caste->color_modifiers;
  out_colors.resize(color_mods.size());
  const std::vector<appearance_color_pickst> *picks = forced ? &forced->color_picks : nullptr;
  for (size_t i = color_mods.size(); i-- > 0;) {
    const caste_color_modifierst &modifier = *color_mods[i];
    if (modifier.color_ids.empty()) {
      // The colour results are indexes into the modifier's color_ids, with -1 for a modifier that
      // has none.
      out_colors[i] = -1;
      continue;
    }
    const int32_t g = modifier.gene_slot;
    const std::vector<int16_t> *slots = genes ? &genes->color_selection : nullptr;
    if (slots && is_genetic(modifier.genetic_model) && g >= 0 && size_t(g) + 1 < slots->size()) {
      const int32_t first = (*slots)[size_t(g)], second = (*slots)[size_t(g) + 1];
      // A mixed colour is not blended: a coin picks one of the two entries. For entries 2 and 5,
      // the dominant models give 2 or 5 by comparing the indexes.
      int32_t choice = modifier.genetic_model == MODEL_MIX ? (draw_coin() ? second : first)
                       : modifier.genetic_model == MODEL_DOMINANT_LESS ? std::min(first, second)
                                                                       : std::max(first, second);
      // An inherited index can come from another caste's modifier with more colours, so one that
      // does not fit here is replaced by a uniform pick.
      if (choice < 0 || size_t(choice) >= modifier.color_ids.size())
        choice = int32_t(random_below(uint32_t(modifier.color_ids.size())));
      out_colors[i] = choice;
    } else {
      out_colors[i] = draw_color_choice(modifier, picks);
    }
  }
}
