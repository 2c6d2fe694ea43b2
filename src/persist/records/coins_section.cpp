/*
 * Saves and loads coin batches field by field in a fixed order that read_coin_batch and
 * write_coin_batch have to share; the section functions walk world.coin_batches, and the reader
 * fills the batches already there without adding or removing one.
 */
#include "persist/records/coins_section.h"

#include "core/compressed_file.h"
#include "objects/coin_batch.h"
#include "world/world.h"

void write_coin_batch(compressed_filest &file, const coin_batchst &batch)
{
    file.write_int32(batch.year);
    file.write_int16(batch.mat_type);
    file.write_int32(batch.mat_index);
    file.write_int32(batch.entity_id);
    file.write_int32(batch.ruler);
    file.write_int32(batch.front_image_id);
    file.write_int16(batch.front_image_subid);
    file.write_int32(batch.back_image_id);
    file.write_int16(batch.back_image_subid);
}

bool read_coin_batch(compressed_filest &file, coin_batchst &batch)
{
    // The reads are not tested one by one; failed() at the end answers for the whole batch, which
    // may by then be partly filled.
    file.read_int32(batch.year);
    file.read_int16(batch.mat_type);
    file.read_int32(batch.mat_index);
    file.read_int32(batch.entity_id);
    file.read_int32(batch.ruler);
    file.read_int32(batch.front_image_id);
    file.read_int16(batch.front_image_subid);
    file.read_int32(batch.back_image_id);
    file.read_int16(batch.back_image_subid);
    return !file.failed();
}

void write_coins_section(compressed_filest &file)
{
    for (const coin_batchst *batch : world.coin_batches) write_coin_batch(file, *batch);
}

bool read_coins_section(compressed_filest &file)
{
    for (coin_batchst *batch : world.coin_batches)
        if (!read_coin_batch(file, *batch)) return false;
    return true;
}
