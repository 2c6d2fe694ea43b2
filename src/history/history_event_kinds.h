/*
 * Brings the history event classes together under one include and defines small classes for the
 * kinds that add no fields of their own. A short macro list stamps these out: each class answers
 * get_type() with its number and takes its saving, loading and lookups by figure, site or entity
 * from its base. Loading runs the other way, from number to class: a factory declared at the end
 * turns the number into an empty object, whose virtual read_file then takes in the rest of the
 * record. The numbers are thus part of the save format and must stay fixed once saves hold them.
 */
#pragma once
// Every kind of history event by its number, the number the save files store
// before the event's fields. Kinds with fields of their own are declared with
// their families (history/world_history.h, history_event_art_form_created.h,
// history_event_interaction.h, history_event_sites.h, history_event_artifacts.h,
// history_event_figure_died.h, history_event_figure_abducted.h, history_event_figure_reunion.h,
// history_event_body_events.h, history_event_entity_created.h, history_event_hf_act_on_building.h,
// history_event_hf_entity_links.h, history_event_agents.h, history_event_agreement_concluded.h,
// history_event_artifact_claim_formed.h, history_event_hf_learns_secret.h, history_event_hf_convicted.h,
// history_event_knowledge_discovered.h, history_event_diplomacy.h, history_event_intrigue.h,
// history_event_masterpieces.h); the rest are
// declared here until their fields join them. The load factory makes any kind from its number.
#include <cstdint>

#include "history/history_event_agents.h"
#include "history/history_event_agreement_concluded.h"
#include "history/history_event_artifact_claim_formed.h"
#include "history/history_event_artifact_destroyed.h"
#include "history/history_event_artifacts.h"
#include "history/history_event_body_events.h"
#include "history/history_event_diplomacy.h"
#include "history/history_event_entity_created.h"
#include "history/history_event_figure_abducted.h"
#include "history/history_event_figure_died.h"
#include "history/history_event_figure_reunion.h"
#include "history/history_event_hf_act_on_building.h"
#include "history/history_event_hf_convicted.h"
#include "history/history_event_hf_entity_links.h"
#include "history/history_event_hf_learns_secret.h"
#include "history/history_event_intrigue.h"
#include "history/history_event_knowledge_discovered.h"
#include "history/history_event_masterpieces.h"
#include "history/history_event_site_endings.h"
#include "history/history_event_sites.h"
#include "history/world_history.h"

// Named only as a reference in the factory's prototype below, so a forward declaration is enough
// here and this header need not include the stream's own.
class compressed_filest;

// One past the highest number: kinds run from 0 to 132 (hf_interrogated), so 133 itself names no
// kind. A kind added at the end would take 133 and raise this to 134.
inline constexpr int32_t HISTORY_EVENT_TYPE_COUNT = 133;
// Numbers 43 and 70 get a name here but no class from the list below, which goes from 42 to 44 and
// from 68 to 71.
inline constexpr int32_t HISTORY_EVENT_MASTERPIECE_LOST = 43;
inline constexpr int32_t HISTORY_EVENT_HF_DOES_INTERACTION = 70;

// Pastes the name between history_event_ and st, so war_attacked_site becomes
// history_event_war_attacked_sitest. The class overrides get_type() and nothing else, which means
// a record of this kind holds exactly what its base writes. The base must be a complete type where
// the macro is used, hence the family headers included above. The closing semicolon is part of the
// macro, so the list entries carry none.
#define HISTORY_EVENT_KIND(name, number, base)                             \
  struct history_event_##name##st final : base {                           \
    int32_t get_type() const override { return number; }                   \
  };
// Shorthand for a kind that derives straight from history_eventst and so saves the common event
// data alone. Kinds 40 and 42 use the longer form instead, because they inherit the maker, group,
// site and skill of history_event_masterpiece_createdst.
#define HISTORY_EVENT_PLAIN(name, number) HISTORY_EVENT_KIND(name, number, history_eventst)
// The list ascends by number, and its gaps are numbers named elsewhere: 1, 25 and 26 belong to the
// site endings, 2 and 23 to the sites, 37 to 39 and 41 to the masterpieces. A number may stand for
// one class only, since loading picks the class by it. When a kind gains fields and moves to a
// family header included here, its entry must leave this list, or the struct would be defined
// twice.
HISTORY_EVENT_PLAIN(war_attacked_site, 0)
HISTORY_EVENT_PLAIN(merchant, 15)
HISTORY_EVENT_PLAIN(artifact_hidden, 16)
HISTORY_EVENT_PLAIN(artifact_possessed, 17)
HISTORY_EVENT_PLAIN(artifact_lost, 19)
HISTORY_EVENT_PLAIN(artifact_recovered, 21)
HISTORY_EVENT_PLAIN(artifact_dropped, 22)
HISTORY_EVENT_PLAIN(hf_destroyed_site, 24)
HISTORY_EVENT_PLAIN(entity_action, 28)
HISTORY_EVENT_PLAIN(entity_incorporated, 29)
HISTORY_EVENT_PLAIN(created_building, 30)
HISTORY_EVENT_PLAIN(replaced_building, 31)
HISTORY_EVENT_PLAIN(add_hf_site_link, 32)
HISTORY_EVENT_PLAIN(remove_hf_site_link, 33)
HISTORY_EVENT_PLAIN(add_hf_hf_link, 34)
HISTORY_EVENT_PLAIN(remove_hf_hf_link, 35)
HISTORY_EVENT_PLAIN(entity_razed_building, 36)
HISTORY_EVENT_KIND(masterpiece_created_item_improvement, 40, history_event_masterpiece_createdst)
HISTORY_EVENT_KIND(masterpiece_created_engraving, 42, history_event_masterpiece_createdst)
HISTORY_EVENT_PLAIN(change_hf_state, 44)
HISTORY_EVENT_PLAIN(change_hf_job, 45)
HISTORY_EVENT_PLAIN(war_field_battle, 46)
HISTORY_EVENT_PLAIN(war_plundered_site, 47)
HISTORY_EVENT_PLAIN(war_site_new_leader, 48)
HISTORY_EVENT_PLAIN(war_site_tribute_forced, 49)
HISTORY_EVENT_PLAIN(war_site_taken_over, 50)
HISTORY_EVENT_PLAIN(hf_razed_building, 54)
HISTORY_EVENT_PLAIN(creature_devoured, 55)
HISTORY_EVENT_PLAIN(hist_figure_wounded, 56)
HISTORY_EVENT_PLAIN(hist_figure_simple_battle_event, 57)
HISTORY_EVENT_PLAIN(created_world_construction, 58)
HISTORY_EVENT_PLAIN(hist_figure_reach_summit, 60)
HISTORY_EVENT_PLAIN(hist_figure_travel, 61)
HISTORY_EVENT_PLAIN(hist_figure_new_pet, 62)
HISTORY_EVENT_PLAIN(create_entity_position, 64)
HISTORY_EVENT_PLAIN(change_creature_type, 65)
HISTORY_EVENT_PLAIN(change_hf_body_state, 68)
HISTORY_EVENT_PLAIN(hf_confronted, 71)
HISTORY_EVENT_PLAIN(entity_law, 72)
HISTORY_EVENT_PLAIN(hf_gains_secret_goal, 73)
HISTORY_EVENT_PLAIN(artifact_stored, 74)
HISTORY_EVENT_PLAIN(site_dispute, 76)
HISTORY_EVENT_PLAIN(insurrection_started, 78)
HISTORY_EVENT_PLAIN(insurrection_ended, 79)
HISTORY_EVENT_PLAIN(hf_attacked_site, 80)
HISTORY_EVENT_PLAIN(performance, 81)
HISTORY_EVENT_PLAIN(competition, 82)
HISTORY_EVENT_PLAIN(procession, 83)
HISTORY_EVENT_PLAIN(ceremony, 84)
HISTORY_EVENT_PLAIN(hf_relationship_denied, 88)
HISTORY_EVENT_PLAIN(regionpop_incorporated_into_entity, 89)
HISTORY_EVENT_PLAIN(written_content_composed, 93)
HISTORY_EVENT_PLAIN(change_hf_mood, 94)
HISTORY_EVENT_PLAIN(artifact_given, 96)
HISTORY_EVENT_PLAIN(hf_act_on_artifact, 97)
HISTORY_EVENT_PLAIN(hf_recruited_unit_type_for_entity, 98)
HISTORY_EVENT_PLAIN(artifact_copied, 100)
HISTORY_EVENT_PLAIN(sneak_into_site, 101)
HISTORY_EVENT_PLAIN(spotted_leaving_site, 102)
HISTORY_EVENT_PLAIN(entity_searched_site, 103)
HISTORY_EVENT_PLAIN(hf_freed, 104)
HISTORY_EVENT_PLAIN(hist_figure_simple_action, 105)
HISTORY_EVENT_PLAIN(entity_rampaged_in_site, 106)
HISTORY_EVENT_PLAIN(entity_fled_site, 107)
HISTORY_EVENT_PLAIN(tactical_situation, 108)
HISTORY_EVENT_PLAIN(squad_vs_squad, 109)
HISTORY_EVENT_PLAIN(site_surrendered, 110)
HISTORY_EVENT_PLAIN(trade, 112)
HISTORY_EVENT_PLAIN(add_entity_site_profile_flag, 113)
HISTORY_EVENT_PLAIN(gamble, 114)
HISTORY_EVENT_PLAIN(add_hf_entity_honor, 115)
HISTORY_EVENT_PLAIN(entity_dissolved, 116)
HISTORY_EVENT_PLAIN(entity_equipment_purchase, 117)
HISTORY_EVENT_PLAIN(modified_building, 118)
HISTORY_EVENT_PLAIN(building_profile_acquired, 119)
HISTORY_EVENT_PLAIN(hf_preach, 120)
HISTORY_EVENT_PLAIN(entity_persecuted, 121)
HISTORY_EVENT_PLAIN(entity_breach_feature_layer, 122)
HISTORY_EVENT_PLAIN(entity_alliance_formed, 123)
HISTORY_EVENT_PLAIN(hf_ransomed, 124)
HISTORY_EVENT_PLAIN(hf_enslaved, 125)
HISTORY_EVENT_PLAIN(sabotage, 126)
HISTORY_EVENT_PLAIN(entity_overthrown, 127)
HISTORY_EVENT_PLAIN(failed_frame_attempt, 131)
HISTORY_EVENT_PLAIN(hf_interrogated, 132)
#undef HISTORY_EVENT_PLAIN
#undef HISTORY_EVENT_KIND

// Reads the int32 event number and makes an empty event of its kind, in its
// loading state (no id drawn, nothing registered); for a number outside
// 0..132 the stream is marked damaged and the answer is null.
history_eventst *make_history_event_for_load(compressed_filest &file);
// The same from a number already read; null outside 0..132.
history_eventst *make_history_event_of_type(int32_t type);
