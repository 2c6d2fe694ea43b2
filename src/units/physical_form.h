#pragma once
// Small records that units, items and figures share on disk: an attribute
// (also the soul's mental attributes), the appearance arrays (an optional
// byte array and an optional int16 array), and the physical form record a
// figure's assumed shape keeps and a unit lists.

#include <cstdint>
#include <memory>
#include <vector>

#include "units/unit_attribute.h"

class compressed_filest;

void unit_attribute_write(compressed_filest &file, const unit_attribute &attribute);
bool unit_attribute_read(compressed_filest &file, unit_attribute &attribute);

// Each array may be absent (null); on disk a presence byte, then an int16
// length and the elements.
struct appearance_arraysst {
    std::unique_ptr<std::vector<uint8_t>> bytes;
    std::unique_ptr<std::vector<int16_t>> shorts;
};
void appearance_arrays_write(compressed_filest &file, const appearance_arraysst &arrays);
// A negative length is a damaged file: the read fails.
bool appearance_arrays_read(compressed_filest &file, appearance_arraysst &arrays);

struct physical_form_recordst {
    int32_t name_a = 0, name_b = 0;  // what the form is, with name_c
    int16_t name_c = 0;
    unit_attribute physical_attrs[6];
    int32_t value = 0;
    std::vector<int32_t> list_a, list_b;
    int32_t value_b = 0;
    std::vector<int16_t> short_list;
    std::vector<int32_t> list_c, list_d, list_e, list_f;
    appearance_arraysst appearance;
    std::vector<int32_t> list_g;
    int32_t value_c = 0, value_d = 0;
};
void physical_form_record_write(compressed_filest &file, const physical_form_recordst &form);
bool physical_form_record_read(compressed_filest &file, physical_form_recordst &form);
