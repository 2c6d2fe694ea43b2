/*
 * Keeps the numbers of loaded sounds by file name; collect_loaded must run before find can see
 * pending ones, and a repeated name takes the newer number.
 */
#include "defs/misc/custom_sounds.h"

void custom_sound_tablest::collect_loaded()
{
  for (const pending_soundst &sound : pending)
    if (sound.number != -1) numbers[sound.name] = sound.number;
  pending.clear();
}

int32_t custom_sound_tablest::find(const std::string &name) const
{
  auto found = numbers.find(name);
  return found == numbers.end() ? -1 : found->second;
}

void custom_sound_tablest::clear()
{
  pending.clear();
  numbers.clear();
}

custom_sound_tablest &custom_sound_table()
{
  static custom_sound_tablest table;
  return table;
}
