#pragma once
// What a figure takes in with a secret or a slab, the same whether the figure
// reads it in a library off the map or a unit reads it on the map: the true
// names a slab gives, the effects a supernaturally learned secret has on its
// learner, and the corpse raisers' plot of conquest.

#include <cstdint>
#include <functional>

struct artifact_recordst;
struct history_figurest;
struct interactionst;
struct interaction_effectst;
struct nemesis_recordst;

// Records in the history that the figure learned the secret (the
// interaction's number), from the artifact when it is one; gives the
// interaction's definition, null when the number names none.
const interactionst *record_learned_secret(const history_figurest &figure, const artifact_recordst *artifact,
                                           int32_t secret);
// The reader learns the true names the slab's figure goes by (-1 names none).
void learn_true_names(history_figurest &reader, int32_t named_figure);
// Each source of the interaction that supernatural learning teaches reaches
// the figure through the first creature target that accepts it: `apply` is
// called for every effect aimed at that target.
void for_each_secret_effect(const history_figurest &figure, const interactionst &interaction,
                            const std::function<void(interaction_effectst &)> &apply);
// A figure who now raises the dead and means to rule the world joins the
// corpse raisers (its record, when it has one) and takes up the conquest of
// the world by the dead.
void take_up_the_dead(nemesis_recordst *record, history_figurest &figure);
