#pragma once
// describe_art_image: the paragraph that item sheets, coin and engraving
// descriptions and legends pages show for an art image: what bears it, what
// kind and quality of image it is, what it shows, in what material and by
// whom, what the shown things do, and the event it relates to.

#include <cstdint>
#include <string>

struct art_imagest;

// Clears `text` and builds the paragraph. `anonymous`: no artist, maker or
// design word; `describe_source`: open with what bears the image;
// `specific`: name figures and add the event sentence; `opening_kind`: the
// caller's bearer kind for the plain opening; `plain_breaks`: the opening's
// sentences end ".  " rather than ".[B]"; `markup`: link markup.
void describe_art_image(const art_imagest &image, std::string &text, bool anonymous, bool describe_source,
                        bool specific, int32_t opening_kind, int16_t craft_quality, int32_t maker_hf_id,
                        bool plain_breaks, bool markup);
