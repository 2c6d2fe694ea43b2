#pragma once
// The syndrome tags of materials and material templates: SYNDROME opens a new
// syndrome on every selected owner, and the SYN_ tags fill the current ones.

#include <string>
#include <vector>

class tag_cursorst;
struct can_do_interactionst;
struct creature_interaction_effectst;
struct syndromest;

// Per selected owner (a material or a template), in parallel: its syndrome
// list, its current syndrome, its current effect and the usable interaction
// of that effect. The owner's reader keeps them from tag to tag.
struct syndrome_targetsst {
  std::vector<std::vector<syndromest *> *> targets;
  std::vector<syndromest *> current_syndromes;
  std::vector<creature_interaction_effectst *> current_effects;
  std::vector<can_do_interactionst *> current_usable_interactions;

  void clear();
  // Adds one owner with no current syndrome or effect.
  void add_target(std::vector<syndromest *> &syndromes);
};

// True when the token is SYNDROME, one of the SYN_ tags or an effect tag (CE_
// tags, CE and CDI), whether or not its arguments were usable; false,
// changing nothing, for any other token. The
// cursor rests just behind the tag's token and is moved over the arguments
// read.
bool parse_syndrome_token(const std::string &token, tag_cursorst &tag, syndrome_targetsst &targets);
