/*
 * Manages the life of an interaction definition: it is built with room for its flags, finalize
 * makes its list position its id and links its parts, and destroy releases what it holds.
 */
#include "defs/interaction_raw.h"

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/interaction/interaction_context.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction/interaction_target.h"

interactionst::interactionst() { flags.resize(8); }

interactionst::~interactionst() { destroy(); }

void interactionst::destroy()
{
  clear_owned_pointer_list(sources);
  clear_owned_pointer_list(targets);
  clear_owned_pointer_list(effects);
  free_owned_array(flags.bytes, flags.byte_count);
  raw_lines.clear();
  token.clear();
}

void interactionst::finalize(int32_t position)
{
  // Set before the links so that errors logged by the parts can be traced to this definition, and
  // cleared afterwards.
  errorlog_set_context("*** Error(s) finalizing the interaction " + token);
  id = position;
  for (interaction_sourcest *source : sources) source->link(position);
  for (interaction_targetst *target : targets) target->link(position);
  for (interaction_effectst *effect : effects) effect->link(position);
  errorlog_clear_context();
}

void interaction_contextst::add_affected_unit(int32_t unit_id)
{
  add_unique_to_binary_vector(unit_id, affected_unit_ids);
}
