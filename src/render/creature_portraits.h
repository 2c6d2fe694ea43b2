#pragma once
// Portraits composed at run time from a creature's portrait layer set and a
// rolled body (a character being made, a deity): the layers that suit the
// body's grooming and the worn items, painted over the portrait background
// and framed by the adventure mode or the deity's nature.

#include <cstdint>
#include <vector>

struct creature_bodyst;
struct creature_graphicsst;
struct itemst;
struct layer_setst;

// Portrait backgrounds.
enum : int32_t { PORTRAIT_BACKGROUND_PLAIN = 0, PORTRAIT_BACKGROUND_HIGHLIGHTED = 1 };

// The portrait layer set of the caste's graphics, else of the creature's:
// the first set marked a portrait with no profession, entity or site
// condition; null when neither has one.
const layer_setst *find_portrait_layer_set(int32_t race, int32_t caste);

// Paints the portrait into the texture `slot` names (a new one when it is 0,
// its index then stored there). A profession above 134 counts as 102. The
// mode chooses the frame (0 Chosen, 1 Hero, any other the plain one); the
// spheres of a deity, when given, choose a deity frame first.
void compose_creature_texture(int32_t race, int32_t profession, int32_t caste, const layer_setst &set,
                              int32_t &slot, const creature_bodyst *body, const std::vector<itemst *> &items,
                              int32_t background, int32_t mode, const std::vector<int16_t> *spheres);

// Asks the renderer to drop its uploaded copies of a texture that is about to
// be painted again.
void drop_uploaded_texture(int32_t index);
