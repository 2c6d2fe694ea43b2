#pragma once
// The coins section of world.sav and of world.dat: every coin batch of the
// world's list, in list order (a coin item names its batch by its place in
// the list), with no count: the space allocation section or the world
// file's record directory carried it and made that many empty batches.
// Files written before coins were kept hold a count of 0, so they read no
// batch and need no version test.

#include <cstdint>

class compressed_filest;
struct coin_batchst;

void write_coin_batch(compressed_filest &file, const coin_batchst &batch);
bool read_coin_batch(compressed_filest &file, coin_batchst &batch);

void write_coins_section(compressed_filest &file);
bool read_coins_section(compressed_filest &file);
