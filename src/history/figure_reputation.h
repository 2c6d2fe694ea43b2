#pragma once
// Reputations: the thirty-one kinds with their display words; the counters a
// figure keeps, in its relationship records, of what it has heard of another
// person; the reputation a figure (or an identity it used) holds with an
// entity; and the operations that credit both.
#include <cstdint>
#include <vector>

struct attitude_recordst;
struct figure_identity_refst;
struct history_figurest;
struct history_figure_relationship_profilest;
struct relationship_hf_historicalst;
struct relationship_hf_identityst;
struct relationship_hf_visualst;
struct unitst;

enum reputation_kind : int32_t {
    rep_hero,
    rep_bonded,
    rep_violent,
    rep_psychopath,
    rep_trade_partner,
    rep_friendly,
    rep_killer,
    rep_murderer,
    rep_comrade,
    rep_respected_group,
    rep_hated_group,
    rep_enemy_fighter,
    rep_friendly_fighter,
    rep_bully,
    rep_brigand,
    rep_loyal_soldier,
    rep_monster,
    rep_storyteller,
    rep_poet,
    rep_bard,
    rep_dancer,
    rep_quarreler,
    rep_flatterer,
    rep_hunter,
    rep_protector_of_weak,
    rep_treasure_hunter,
    rep_thief,
    rep_information_source,
    rep_knowledge_preserver,
    rep_intruder,
    rep_preacher,
    REPUTATION_KIND_COUNT
};

// The word the system shows for the kind ("hero", "animal partner" ...);
// empty outside the kinds.
const char *reputation_kind_word(int32_t kind);

// Counters kept as two parallel lists, the kinds ascending without repeats:
// the amount of a kind (0 when absent), and a change that adds the amount or
// raises the counter to at least it, inserting a missing kind in its place.
int32_t get_reputation_amount(const std::vector<int32_t> &kinds, const std::vector<int32_t> &amounts, int32_t kind);
void change_reputation_amount(std::vector<int32_t> &kinds, std::vector<int32_t> &amounts, int32_t kind,
                              int32_t amount, bool raise);

// The owner's relationship profile, made with the profile block when
// missing; its cultural identity is counted among its own each time.
history_figure_relationship_profilest &ensure_relationship_profile(history_figurest &owner);
// The owner's record of a figure it knows by hearsay, and of an identity it
// knows without knowing who stands behind it: found, or made in id order.
// A new record of a figure the world holds starts close for kin and
// partners; every new record is tempered by the owner's character. Null for
// an id of -1.
relationship_hf_historicalst *get_historical_relationship(history_figurest &owner, int32_t other_id);
relationship_hf_identityst *get_identity_relationship(history_figurest &owner, int32_t identity_id);
// The owner's record of a figure it has met: found, or made in id order
// when `create` is set; null for an id of -1 or a missing record.
relationship_hf_visualst *get_visual_relationship(history_figurest &owner, int32_t other_id, bool create);

// How the owner's character colours the scores of a new relationship: a
// loving nature deepens love, a hateful one deepens hatred, courage lessens
// fear, gratitude and duty strengthen loyalty, and trust shifts trust. The
// facets are those of the unit's soul when a unit is given, else of the
// figure's own personality; without either the scores stay.
void temper_relationship_scores(const history_figurest &owner, attitude_recordst &scores, const unitst *unit);

// The owner learns a reputation of a person as it met it: into the record
// of the figure seen when the owner knows it as itself or by one of the
// identities shown, else into the hearsay record of a recognised figure, else
// into the record of each identity shown. Nothing for a person of figure -1.
void add_relationship_reputation(history_figurest &owner, const figure_identity_refst &person, int32_t kind,
                                 int32_t amount);
void raise_relationship_reputation(history_figurest &owner, const figure_identity_refst &person, int32_t kind,
                                   int32_t amount);
