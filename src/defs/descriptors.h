#pragma once
// Descriptors: the world's vocabulary of colours (and, later, shapes and
// colour patterns). So far the colour record with what the dye mixing and
// the image recolouring read, and the list that owns the colours.

#include <cstdint>
#include <string>
#include <vector>

struct descriptor_color_rawst {
    std::string token;
    std::vector<std::string *> word_token;  // owned; emptied by the finaliser
    std::vector<int32_t> words;
    std::string name;
    uint8_t col_f = 0;   // text-mode foreground 0-7, set by the finaliser
    uint8_t col_br = 0;  // text-mode brightness 0 or 1
    int32_t red_255 = 0, green_255 = 0, blue_255 = 0;  // as the RGB tag gives them
    float r = 0, g = 0, b = 0;                         // the same, 0 to 1
    // The colour's 18 shades, replacing the screen object's recolouring
    // palette when images are recoloured in this colour.
    uint8_t recolor_shades[18][3];

    descriptor_color_rawst();
    ~descriptor_color_rawst();
    descriptor_color_rawst(const descriptor_color_rawst &) = delete;
    descriptor_color_rawst &operator=(const descriptor_color_rawst &) = delete;
};

struct descriptor_listsst {
    std::vector<descriptor_color_rawst *> colors;  // owned, creation order

    descriptor_listsst() = default;
    ~descriptor_listsst();
    descriptor_listsst(const descriptor_listsst &) = delete;
    descriptor_listsst &operator=(const descriptor_listsst &) = delete;
    void clear();
};
