#pragma once
// What the deep features of an embark tile hold: the catalogues of gem
// inorganics, divine materials and guardian creatures drawn from the loaded
// definitions (built once per feature, no draws), and the placement records a
// guardian spot or an equipment spot leaves in the world's lists for the
// parts of the game that bring the creature or the item in later.

#include <cstdint>
#include <vector>

struct worldst;

// The creatures one list offers, one entry per caste.
struct guardian_listst {
  std::vector<int32_t> race, caste, figure;
  size_t size() const { return race.size(); }
  bool empty() const { return race.empty(); }
};

struct deep_feature_cataloguesst {
  std::vector<int32_t> gems;  // inorganic indices
  // Inorganic indices of divine materials (material type 0).
  std::vector<int32_t> divine_weapon, divine_ranged, divine_armor;
  // A tube keeps its lesser guardians (highest caste DIFFICULTY 5..9) in
  // `lesser` and its greater ones (10 and more) in `greater`; a pillar mound
  // keeps its demon castes (5..7) in `lesser`.
  guardian_listst lesser, greater;
};

enum class catalogue_kindt : uint8_t { tube, pillar_mound };
deep_feature_cataloguesst build_deep_feature_catalogues(const worldst &world, catalogue_kindt kind);

// A tube's guardian spot at a map position: the lesser guardians in the
// upper part of the tube, the greater ones within the hollow's height or near
// the floor.
void place_tube_guardian(worldst &world, const deep_feature_cataloguesst &catalogues, int16_t x, int16_t y,
                         int16_t z, bool upper_part);
// A pillar mound's creature centre.
void place_mound_creature(worldst &world, const deep_feature_cataloguesst &catalogues, int16_t x, int16_t y,
                          int16_t z);
// An equipment spot; the caller makes sure the divine weapon list is not
// empty.
void place_divine_equipment(worldst &world, const deep_feature_cataloguesst &catalogues, int16_t x, int16_t y,
                            int16_t z);
// A gem vein of one tile, a random entry of the gem list, in the tile's block
// (nothing where the block is missing).
void add_gem_vein_event(worldst &world, const deep_feature_cataloguesst &catalogues, int16_t x, int16_t y,
                        int16_t z);
