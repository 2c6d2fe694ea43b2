#pragma once
// The parts of an item's long description that other texts reuse: the cloth
// an item is made from and the colour a dye gave a thread or an object; and
// the sentences about a made item's decorations and a dyed thread or skin.

#include <cstdint>
#include <string>

struct dye_color_recordst;
struct itemst;

// "It is made from [quality ][owner's ][prefix ]<material> cloth[ woven by
// <weaver>].  " (output replaced); the quality word and the weaver only when
// the quality is shown, the weaver for a masterful cloth.
void describe_cloth(std::string &out, int16_t quality, bool show_quality, int16_t mat_type, int32_t mat_index,
                    int32_t weaver, int32_t link_flags);
// "The thread is <colour>[, <adverb>colored] with <dye or mixture>[ by
// <dyer>].  " and the same opening "The object is " (output replaced); empty
// when neither a dye material nor a colour is known.
void describe_thread_dye(std::string &out, int16_t dye_quality, int16_t dye_mat_type, int32_t dye_mat_index,
                         const dye_color_recordst &colors, int32_t dyer, int32_t link_flags);
void describe_object_dye(std::string &out, int16_t dye_quality, int16_t dye_mat_type, int32_t dye_mat_index,
                         const dye_color_recordst &colors, int32_t dyer, int32_t link_flags);

// Appends the sentences about a made item's coverings and bands, cloth,
// threads and colourings, instrument pieces, handles and other own parts,
// hanging rings and spikes, the images on it (composed now when still put
// off) and the colour of undyed cloth; `dyed` tells whether a thread or colouring improvement carries a
// dye. Nothing for an item without improvements. A long image text stands
// between "[R]" marks unless `plain`.
void describe_item_improvements(itemst &item, std::string &out, bool mood, bool show_history, bool plain,
                                int32_t link_flags, bool &dyed);
// Appends the description of the image a statue or figurine bears, making it
// first when it was put off.
void describe_item_own_image(itemst &item, std::string &out, bool mood, bool show_history, bool plain,
                             int32_t link_flags);
// Appends what a book's pages hold as far as the reader can tell: blank
// pages, or writing that an adventurer who cannot read cannot make out.
void describe_book_pages(const itemst &item, std::string &out, bool plain);
// Appends what a slab with text reads, or that an adventurer who cannot read
// sees writing on it.
void describe_slab_text(const itemst &item, std::string &out, bool plain);
// Appends the dye sentence of a dyed thread or tanned skin, or the colour of
// an undyed one; nothing for other kinds.
void describe_item_own_dye(const itemst &item, std::string &out, bool plain, int32_t link_flags);
