#pragma once
// The answers to visitors' petitions to stay: residency with a calling (or
// as a refuge) and citizenship, given by the player on the petitions panel or
// by the petition standing orders whenever the info window closes; and the
// gathering professions' places in the built-in work details.

#include <cstddef>
#include <cstdint>
#include <vector>

struct agreementst;
struct agreement_detailst;
struct agreement_partyst;
struct unitst;

// Detail types of a petition's first detail.
inline constexpr int32_t PETITION_DETAIL_RESIDENCY = 2;
inline constexpr int32_t PETITION_DETAIL_CITIZENSHIP = 3;

// Residency reason codes (a residency detail's first value).
inline constexpr int32_t RESIDENCY_MONSTER_SLAYER = 41;
inline constexpr int32_t RESIDENCY_PERFORMER = 42;
inline constexpr int32_t RESIDENCY_MERCENARY = 43;
inline constexpr int32_t RESIDENCY_SCHOLAR = 44;
inline constexpr int32_t RESIDENCY_SANCTUARY = 75;

// Bit 0 of an agreement's flag word (`last_value`): not yet answered.
inline constexpr int32_t AGREEMENT_PENDING = 0x1;

// A petition's first detail (null none), a detail's value at the place (-1
// beyond its values) and the agreement's party of the id (null none).
const agreement_detailst *petition_first_detail(const agreementst &agreement);
int32_t petition_value(const agreement_detailst &detail, size_t at);
const agreement_partyst *petition_party(const agreementst &agreement, int32_t id);
// Takes the agreement off the keepstead's waiting petitions, when there.
void remove_waiting_petition(int32_t agreement_id);

// Writes the forming of the answered agreement into the history, dated now.
void record_agreement_formed(int32_t agreement_id);

// The standing order that answers residency petitions of the reason; null
// for a reason without one.
uint8_t *residency_standing_order(int32_t reason);

// Each answers the petition and takes its id off the keepstead's waiting
// petitions; nothing for an agreement of another kind or without a party.
// Accepting makes every petitioner a resident (a calling's occupation and no
// labors; a refuge works under the work details) or the figure a citizen;
// rejecting settles the visitor's petition aim or bars the citizen's asking
// again for a year.
void accept_residency_petition(agreementst &agreement);
void reject_residency_petition(agreementst &agreement);
void accept_citizenship_petition(agreementst &agreement);
void reject_citizenship_petition(agreementst &agreement);

// Answers every waiting residency and citizenship petition whose standing
// order is accept (2) or reject (0), walking the list from its end; the
// others stay for the player.
void apply_petition_standing_orders();

