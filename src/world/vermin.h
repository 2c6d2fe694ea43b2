#pragma once
// What the vermin update, the caging code and the unit actions ask about a
// kind of vermin by its race and caste (the member questions are on verminst,
// world/map_event_lists.h), and the gnawing value of a material that decides
// how well it keeps gnawers in.

#include <cstdint>
#include <string>

struct worldst;

// Whether a vermin of the kind can be picked up as an item: not a micro
// vermin, not a soil dweller. An invalid race is catchable; with an invalid
// caste only the creature is asked.
bool vermin_can_be_caught(int32_t race, int32_t caste);

// Whether a caged vermin breaks out of its container of the given material
// this time: gnawers by the material's gnawing value (in thousandths),
// immolators through anything that burns below 12000, micro vermin through
// anything but glass; the later reason overrides the earlier.
bool vermin_escape_chance_test(int32_t race, int32_t caste, int16_t mat_type, int32_t mat_index);

// The verb of the escape message: "burned", "flown" or the caste's gnawing
// verb; `out` stays as it is for an invalid race or caste.
void get_vermin_escape_verb(int32_t race, int32_t caste, std::string &out);

// How far gnawers get through a material: 0 (metal, stone, glass, gems or
// nothing known), 5 (wood, bone, horn, shell, and amber and coral) or 10
// (leather, cloth, silk and other soft stuff).
int32_t get_material_gnaw_value(worldst &world, int16_t mat_type, int32_t mat_index);
