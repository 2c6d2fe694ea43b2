// The load factory: one empty event of the kind each stored number names.
#include <string>

#include "core/compressed_file.h"
#include "history/history_event_art_form_created.h"
#include "history/history_event_artifact_transformed.h"
#include "history/history_event_interaction.h"
#include "history/history_event_kinds.h"

// Gives a new event with its default fields, owned by the caller and not registered with a
// history, unlike the create methods. The numbers are part of the save format: each case has to
// name the class whose get_type returns that number, and renumbering one would make existing saves
// load as another kind.
history_eventst *make_history_event_of_type(int32_t type)
{
  switch (type) {
  // Zero is a real kind, so it cannot stand for a missing type; the loader below uses -1 for that.
  case 0: return new history_event_war_attacked_sitest();
  case 1: return new history_event_war_destroyed_sitest();
  case 2: return new history_event_created_sitest();
  case 3: return new history_event_hist_figure_diedst();
  case 4: return new history_event_add_hf_entity_linkst();
  case 5: return new history_event_remove_hf_entity_linkst();
  // Numbers 6 and 7 both store three ids in a row. Swapping the two classes would still read
  // without an error, but the event would come back as the wrong kind.
  case 6: return new history_event_first_contactst();
  case 7: return new history_event_first_contact_failedst();
  // This kind stores its topic after the ids and adds an outcome, while 9 to 12 begin with the
  // topic and have no outcome. A mix-up between them would misread the fields and leave the stream
  // at the wrong place for what follows.
  case 8: return new history_event_topicagreement_concludedst();
  // From here to 12 the classes inherit one read_file, so the stream cannot reveal a wrong pairing
  // of number and class; the number is all that tells a refused topic from an accepted peace.
  case 9: return new history_event_topicagreement_rejectedst();
  case 10: return new history_event_topicagreement_madest();
  case 11: return new history_event_war_peace_acceptedst();
  case 12: return new history_event_war_peace_rejectedst();
  case 13: return new history_event_diplomat_lostst();
  // Stores two ids and no site, one id fewer than 13, so the class chosen here also decides how
  // far the stream advances.
  case 14: return new history_event_agreements_voidedst();
  case 15: return new history_event_merchantst();
  case 16: return new history_event_artifact_hiddenst();
  case 17: return new history_event_artifact_possessedst();
  case 18: return new history_event_artifact_createdst();
  case 19: return new history_event_artifact_lostst();
  case 20: return new history_event_artifact_foundst();
  case 21: return new history_event_artifact_recoveredst();
  case 22: return new history_event_artifact_droppedst();
  case 23: return new history_event_reclaim_sitest();
  case 24: return new history_event_hf_destroyed_sitest();
  case 25: return new history_event_site_diedst();
  case 26: return new history_event_site_retiredst();
  // The object starts with its four ids at -1, and they stay so when its read_file meets a save
  // older than 3562.
  case 27: return new history_event_entity_createdst();
  case 28: return new history_event_entity_actionst();
  case 29: return new history_event_entity_incorporatedst();
  case 30: return new history_event_created_buildingst();
  case 31: return new history_event_replaced_buildingst();
  case 32: return new history_event_add_hf_site_linkst();
  case 33: return new history_event_remove_hf_site_linkst();
  case 34: return new history_event_add_hf_hf_linkst();
  case 35: return new history_event_remove_hf_hf_linkst();
  case 36: return new history_event_entity_razed_buildingst();
  case 37: return new history_event_masterpiece_created_arch_constructst();
  case 38: return new history_event_masterpiece_created_itemst();
  case 39: return new history_event_masterpiece_created_dye_itemst();
  case 40: return new history_event_masterpiece_created_item_improvementst();
  case 41: return new history_event_masterpiece_created_foodst();
  case 42: return new history_event_masterpiece_created_engravingst();
  case 43: return new history_event_masterpiece_lostst();
  case 44: return new history_event_change_hf_statest();
  case 45: return new history_event_change_hf_jobst();
  case 46: return new history_event_war_field_battlest();
  case 47: return new history_event_war_plundered_sitest();
  case 48: return new history_event_war_site_new_leaderst();
  case 49: return new history_event_war_site_tribute_forcedst();
  case 50: return new history_event_war_site_taken_overst();
  // Matches HISTORY_EVENT_BODY_ABUSED, which the class returns from get_type; the constant and
  // this case must stay equal for a saved event to come back as the same kind.
  case 51: return new history_event_body_abusedst();
  case 52: return new history_event_hist_figure_abductedst();
  case 53: return new history_event_item_stolenst();
  case 54: return new history_event_hf_razed_buildingst();
  case 55: return new history_event_creature_devouredst();
  case 56: return new history_event_hist_figure_woundedst();
  case 57: return new history_event_hist_figure_simple_battle_eventst();
  case 58: return new history_event_created_world_constructionst();
  case 59: return new history_event_hist_figure_reunionst();
  case 60: return new history_event_hist_figure_reach_summitst();
  case 61: return new history_event_hist_figure_travelst();
  case 62: return new history_event_hist_figure_new_petst();
  case 63: return new history_event_assume_identityst();
  case 64: return new history_event_create_entity_positionst();
  case 65: return new history_event_change_creature_typest();
  // Matches HISTORY_EVENT_HIST_FIGURE_REVIVED in the same way. The constant is not used here, so
  // changing it alone would leave this case behind.
  case 66: return new history_event_hist_figure_revivedst();
  case 67: return new history_event_hf_learns_secretst();
  case 68: return new history_event_change_hf_body_statest();
  case 69: return new history_event_hf_act_on_buildingst();
  case 70: return new history_event_hf_does_interactionst();
  case 71: return new history_event_hf_confrontedst();
  case 72: return new history_event_entity_lawst();
  case 73: return new history_event_hf_gains_secret_goalst();
  case 74: return new history_event_artifact_storedst();
  case 75: return new history_event_agreement_formedst();
  case 76: return new history_event_site_disputest();
  case 77: return new history_event_agreement_concludedst();
  case 78: return new history_event_insurrection_startedst();
  case 79: return new history_event_insurrection_endedst();
  case 80: return new history_event_hf_attacked_sitest();
  case 81: return new history_event_performancest();
  case 82: return new history_event_competitionst();
  case 83: return new history_event_processionst();
  case 84: return new history_event_ceremonyst();
  case 85: return new history_event_knowledge_discoveredst();
  case 86: return new history_event_artifact_transformedst();
  case 87: return new history_event_artifact_destroyedst();
  case 88: return new history_event_hf_relationship_deniedst();
  case 89: return new history_event_regionpop_incorporated_into_entityst();
  case 90: return new history_event_poetic_form_createdst();
  case 91: return new history_event_musical_form_createdst();
  case 92: return new history_event_dance_form_createdst();
  case 93: return new history_event_written_content_composedst();
  case 94: return new history_event_change_hf_moodst();
  case 95: return new history_event_artifact_claim_formedst();
  case 96: return new history_event_artifact_givenst();
  case 97: return new history_event_hf_act_on_artifactst();
  case 98: return new history_event_hf_recruited_unit_type_for_entityst();
  case 99: return new history_event_hfs_formed_reputation_relationshipst();
  case 100: return new history_event_artifact_copiedst();
  case 101: return new history_event_sneak_into_sitest();
  case 102: return new history_event_spotted_leaving_sitest();
  case 103: return new history_event_entity_searched_sitest();
  case 104: return new history_event_hf_freedst();
  case 105: return new history_event_hist_figure_simple_actionst();
  case 106: return new history_event_entity_rampaged_in_sitest();
  case 107: return new history_event_entity_fled_sitest();
  case 108: return new history_event_tactical_situationst();
  case 109: return new history_event_squad_vs_squadst();
  case 110: return new history_event_site_surrenderedst();
  case 111: return new history_event_entity_expels_hfst();
  case 112: return new history_event_tradest();
  case 113: return new history_event_add_entity_site_profile_flagst();
  case 114: return new history_event_gamblest();
  case 115: return new history_event_add_hf_entity_honorst();
  case 116: return new history_event_entity_dissolvedst();
  case 117: return new history_event_entity_equipment_purchasest();
  case 118: return new history_event_modified_buildingst();
  case 119: return new history_event_building_profile_acquiredst();
  case 120: return new history_event_hf_preachst();
  case 121: return new history_event_entity_persecutedst();
  case 122: return new history_event_entity_breach_feature_layerst();
  case 123: return new history_event_entity_alliance_formedst();
  case 124: return new history_event_hf_ransomedst();
  case 125: return new history_event_hf_enslavedst();
  case 126: return new history_event_sabotagest();
  case 127: return new history_event_entity_overthrownst();
  case 128: return new history_event_hfs_formed_intrigue_relationshipst();
  case 129: return new history_event_failed_intrigue_corruptionst();
  case 130: return new history_event_hf_convictedst();
  case 131: return new history_event_failed_frame_attemptst();
  // The highest number known. A further kind needs its own case here as well as its get_type, or
  // its events could be written but would be refused on loading.
  case 132: return new history_event_hf_interrogatedst();
  // Takes negative numbers and those from 133 up. Null is the sole sign of an unknown kind, as
  // nothing is reported here, so a direct caller has to test for it.
  default: return nullptr;
  }
}

// Reads the type number and builds the matching object, but not its fields. The event's read_file
// still has to run on the same stream, through the virtual call that picks the right layout.
history_eventst *make_history_event_for_load(compressed_filest &file)
{
  // No case has the number -1, so the starting value can never be taken for a real kind.
  int32_t type = -1;
  // A failed read ends here with null and without the damage message below, since there is no
  // stored number to name in it.
  if (!file.read_int32(type)) return nullptr;
  history_eventst *event = make_history_event_of_type(type);
  // The read itself succeeded, so the stream has to be marked as damaged explicitly. A stored 133
  // gives the message "history event type 133 unknown". Loading cannot simply skip such an event,
  // because the length of its fields depends on its kind.
  if (!event) file.fail_damaged("history event type " + std::to_string(type) + " unknown");
  // Null here means an unknown type; otherwise the caller receives ownership of the new event.
  return event;
}
