#pragma once
// music_definitionst: one MUSIC object of the definition files: the song it
// names, the events and contexts it plays in, how often and on which cards.
// Declared so far: the fields the world's clear frees.
#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

struct music_definitionst {
    std::string token;
    std::string song;
    std::vector<int32_t> events;
    flagarrayst contexts;
    int32_t frequency = 100;  // UNCOMMON 50, RARE 20
    std::vector<std::string> cards;
};
