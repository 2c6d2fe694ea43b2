// The confirmation of adventurer creation: the party goes to adventure mode,
// the start is logged, the patron of a Chosen adventure is found, the
// tutorial opens when asked for, and the creation screens close.
#include "adventure/viewscreen_dungeonmode.h"
#include "audio/adventure_music.h"
#include "audio/audio_engine.h"
#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "screens/viewscreen_setupadventure.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t TUTORIAL_TOPIC_ADVENTURE = 48;
// Either bit rules a temple out: the mask is 1 | 8 = 9, and a temple whose flags share a bit with
// it is skipped.
constexpr uint32_t TEMPLE_SHUT = (1u << 0) | (1u << 3);

}  // namespace

// Looks for a living position holder of the member's religion, resident at the site and posted to
// a temple there, and writes the find to the chosen_patron globals. The loops do not stop at a
// match, so the last one stands; without a match the globals keep what they held, which is why
// start_adventure resets them first.
void find_chosen_patron(const character_setupst &member, int32_t site_id)
{
  if (!world.world_data) return;
  const world_sitest *site = world.world_data->find_site(site_id);
  if (!site) return;
  for (const abstract_buildingst *temple : site->buildings) {
    if (!temple || temple->get_type() != ABSTRACT_BUILDING_TEMPLE || (temple->flags & TEMPLE_SHUT)) continue;
    if (temple->religion_id != member.religion) continue;
    const historical_entityst *religion = find_entity_by_id(world.entities, temple->religion_id);
    if (!religion) continue;
    for (const entity_position_assignmentst *assignment : religion->positions.assignments) {
      if (!assignment || assignment->histfig == -1) continue;
      // The post must be tied to this very site and temple; one held elsewhere in the same
      // religion does not count.
      if (assignment->values[1] != site_id || assignment->values[2] != temple->id) continue;
      const history_figurest *holder = world.history.find_figure(assignment->histfig);
      if (!holder || holder->died_year != -1) continue;
      // The binary search is only valid while resident_nemesis_ids is in ascending order.
      if (!std::binary_search(site->resident_nemesis_ids.begin(), site->resident_nemesis_ids.end(),
                              holder->nemesis_id))
        continue;
      if (religion->deity_ids.empty()) continue;
      chosen_patron_deity = member.deity;
      chosen_patron_religion = member.religion;
      chosen_patron_site = site_id;
      chosen_patron_temple = temple->id;
      chosen_patron_priest = assignment->histfig;
    }
  }
}

void viewscreen_setupadventurest::start_adventure(ui_key_set &keys)
{
  keys.clear();
  dispatchSoundEvent(SETUP_SOUND_LEAVE);
  if (music_playing) fadeOutMusic(audioEngine);
  dispatchSoundEvent(SETUP_SOUND_ADVENTURE_START);
  departing_party.members = party;
  // With 3 sites a cursor of 5 is clamped to index 2. An empty list has to be skipped, since the
  // clamp's upper bound would be -1, below its lower one.
  if (!start_site_list.empty())
    chosen_start_site = start_site_list[size_t(std::clamp(start_site_cursor, 0, int32_t(start_site_list.size()) - 1))];
  // The log entry, the patron search and the closing all wait for success; a failure returns with
  // state untouched.
  if (!start_adventure_mode(departing_party, VIEWSCREEN_AT_BOTTOM)) {
    // No square to start on: the party stays for another try.
    departing_party.members.clear();
    chosen_start_site = -1;
    start_problem = "Could not locate adventure start square";
    return;
  }
  start_problem.clear();
  gamelog_write("** Starting Adventure **");
  chosen_guidance_flags = 0;
  if (mode == ADVENTURE_MODE_CHOSEN) {
    chosen_patron_deity = chosen_patron_religion = chosen_patron_site = -1;
    chosen_patron_temple = chosen_patron_priest = -1;
    // Of several members who begin at the chosen site and find a patron, the later one in the
    // party overwrites the earlier.
    for (const character_setupst *member : party)
      if (member && member->start_site == chosen_start_site) find_chosen_patron(*member, chosen_start_site);
  }
  if (include_tutorial) game.main_interface.help_popup.open_topic(TUTORIAL_TOPIC_ADVENTURE);
  state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
}
