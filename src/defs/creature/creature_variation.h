#pragma once
// Creature variations: named, reusable edits of a creature's stored tag texts
// (tags to add, tags to remove, text conversions inside tags), each entry
// optionally conditional on an argument of the APPLY_CREATURE_VARIATION that
// applies it. They are read from CREATURE_VARIATION files; the same CV_ tags
// written inside a creature build an unnamed variation that
// APPLY_CURRENT_CREATURE_VARIATION applies. Variations work on text only,
// before any tag of the creature is interpreted.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "defs/loading/definition_lookups.h"

class tag_cursorst;

// A text conversion. A condition (cond_arg, cond_value) holds when cond_arg is
// not the index of a supplied argument (-1, or at or past their number), or
// when that argument equals cond_value exactly.
struct cv_conversionst {
  std::string master;  // when set, only lines of this tag (name and leading arguments)
  std::string target;
  std::string replacement;
  int32_t cond_arg = -1;  // 0-based argument index
  std::string cond_value;
};

struct creature_variationst {
  std::string token;
  std::vector<std::unique_ptr<cv_conversionst>> conversions;  // in declared order
  // Tag texts without brackets, each with its condition.
  std::vector<std::string> add_tags;
  std::vector<int32_t> add_tag_arg;
  std::vector<std::string> add_tag_value;
  // Tag names with optional leading arguments, each with its condition.
  std::vector<std::string> remove_tags;
  std::vector<int32_t> remove_tag_arg;
  std::vector<std::string> remove_tag_value;

  // One CV_ or CVCT_ tag; false for any other tag. `conversion` is the
  // conversion the CVCT_ tags fill (none before the first CV_CONVERT_TAG or
  // CV_CONVERT_CTAG); a CVCT_ tag without one is accepted and ignored.
  bool parse_cv_tag(const std::string &tag_token, tag_cursorst &tag, cv_conversionst *&conversion);
  // Forgets every entry; the token stays.
  void clear();
};

// Lookups take the variation read last.
using creature_variation_listst = definition_listst<creature_variationst>;

// Reads one CREATURE_VARIATION file (line 0 is its name) into the world's list.
void read_creature_variations(const std::vector<std::string> &lines);

// Applies the variation to a creature's tag texts: removals, then conversions,
// then additions at `cursor`, which moves on past them. "!ARGn" in the texts
// the variation brings stands for argument n.
void apply_creature_variation(const creature_variationst &variation, std::vector<std::string> &raws,
                              int32_t &cursor, const std::vector<std::string> &args);

// Whether a tag text is of tag `tag` ("[" + tag, then ':' or ']'): BODY matches
// [BODY:QUADRUPED] but not [BODY_SIZE:...], BODY:QUADRUPED only the first.
bool raw_line_is_tag(const std::string &line, const std::string &tag);
