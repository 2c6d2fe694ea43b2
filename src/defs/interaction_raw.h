#pragma once
// Interaction definitions: named pieces of magic or natural ability (a curse,
// a secret, a creature's breath, an item's power) that other definitions name
// by token and the simulation refers to by position in the world's list. Each
// holds three owned lists of polymorphic parts: where it comes from (sources),
// what it acts on (targets) and what it does (effects); the families are in
// defs/interaction/, the reader in defs/interaction/interaction_reader.h.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/graphics/list_icon_graphics.h"
#include "defs/loading/definition_lookups.h"

struct interaction_sourcest;
struct interaction_targetst;
struct interaction_effectst;

// Bits of interactionst::flags.
enum interaction_flag : int32_t {
  INTERACTION_FLAG_GENERATED = 0,        // GENERATED: made by a generator script
  INTERACTION_FLAG_EXPERIMENT_ONLY = 1,  // EXPERIMENT_ONLY
};

struct interactionst {
  std::string token;
  int32_t id = -1;  // its position in the world's list, set when finalised
  // Every tag of the definition as text, in file order (the first pass).
  std::vector<std::string> raw_lines;
  flagarrayst flags;  // interaction_flag bits, one byte
  std::vector<interaction_sourcest *> sources;  // owned, in I_SOURCE order
  std::vector<interaction_targetst *> targets;  // owned, in I_TARGET order
  std::vector<interaction_effectst *> effects;  // owned, in I_EFFECT order
  int32_t source_hfid = -1;  // the figure a generated interaction was made for
  int32_t source_enid = -1;  // the entity a generated interaction was made for
  // The list icon the graphics files attach by the token; the definition
  // files never set it and saves do not keep it.
  list_icon_graphicsst icon_graphics;
  int32_t default_icon = -1;  // I_DEFAULT_ICON: an interface icon number

  interactionst();
  ~interactionst();
  interactionst(const interactionst &) = delete;
  interactionst &operator=(const interactionst &) = delete;

  bool generated() const { return flags.is_set(INTERACTION_FLAG_GENERATED); }
  // Frees every source, then every target, then every effect, the flag bytes
  // (the array is left with none), the raw lines and the token.
  void destroy();
  // Takes `position` as the id and lets every source, target and effect (in
  // that order) resolve the names it holds; the first error line is headed by
  // "*** Error(s) finalizing the interaction <token>".
  void finalize(int32_t position);
};

// Searched from the first definition: the one read first wins.
using interaction_listst = definition_listst<interactionst>;
