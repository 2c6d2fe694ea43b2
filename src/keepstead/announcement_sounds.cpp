/*
 * Picks the sound for an announcement type by gathering the definitions that list it and drawing
 * one of them.
 */
#include "keepstead/announcement_sounds.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/misc/sound_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"

int32_t announcement_sound_number(int16_t type, bool alert)
{
  std::vector<int32_t> numbers;
  // The binary search relies on each definition's announcement_types being in ascending order.
  for (const sound_rawst *sound : world.raws.sounds)
    if (sound && std::binary_search(sound->announcement_types.begin(), sound->announcement_types.end(), type))
      numbers.push_back(sound->sound_number);
  if (numbers.empty()) return alert ? ALERT_SOUND_NUMBER : -1;
  return numbers[random_below(uint32_t(numbers.size()))];
}
