#include "history/culture_records.h"

#include "core/compressed_file.h"

void image_setst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_int32(value);
    file.write_int32((int32_t)elements.size());
    for (const image_set_elementst &e : elements)
        for (int32_t v : e.values) file.write_int32(v);
    file.write_short_vector(shorts);
}

bool image_setst::read_file(compressed_filest &file)
{
    file.read_int32(id);
    file.read_int32(value);
    int32_t count = 0;
    if (!file.read_record_count(count, "image set element")) return false;
    elements.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        elements.emplace_back();
        for (int32_t &v : elements.back().values) file.read_int32(v);
    }
    file.read_short_vector(shorts);
    return !file.failed();
}

void divination_setst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    for (int32_t v : values) file.write_int32(v);
    file.write_int_vector(list);
    file.write_int32((int32_t)elements.size());
    for (const divination_set_elementst &e : elements) {
        file.write_int_vector(e.list);
        for (int32_t v : e.values) file.write_int32(v);
    }
}

bool divination_setst::read_file(compressed_filest &file)
{
    file.read_int32(id);
    for (int32_t &v : values) file.read_int32(v);
    file.read_int_vector(list);
    int32_t count = 0;
    if (!file.read_record_count(count, "divination set element")) return false;
    elements.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        elements.emplace_back();
        file.read_int_vector(elements.back().list);
        for (int32_t &v : elements.back().values) file.read_int32(v);
    }
    return !file.failed();
}
