/*
 * Stores and restores three nested records as plain runs of fields. The form record's functions
 * call those for attributes and appearance arrays, so a change to either smaller layout changes
 * the form's too. No field is tagged here, so each reader must take the fields in exactly its
 * writer's order and widths. Readers return false at the first failure and leave the target partly
 * filled.
 */
#include "units/physical_form.h"

#include <string>

#include "core/compressed_file.h"

void unit_attribute_write(compressed_filest &file, const unit_attribute &a)
{
    for (int32_t v : {a.value, a.max_value, a.improve_counter, a.unused_counter, a.rust, a.rust_counter,
                      a.demotion_counter})
        file.write_int32(v);
}

bool unit_attribute_read(compressed_filest &file, unit_attribute &a)
{
    // The same seven fields in the same order as unit_attribute_write; a swap in just one list
    // would exchange values silently.
    for (int32_t *v : {&a.value, &a.max_value, &a.improve_counter, &a.unused_counter, &a.rust, &a.rust_counter,
                       &a.demotion_counter})
        if (!file.read_int32(*v)) return false;
    return true;
}

namespace {

// An empty array still writes its presence and a zero length, so it comes back as an empty vector
// and not as null.
template <class T> void write_short_array(compressed_filest &file, const std::vector<T> *array)
{
    file.write_presence(array);
    if (!array) return;
    // The stored count is an int16, so the format holds at most 32767 elements.
    file.write_int16(int16_t(array->size()));
    for (T v : *array) {
        if constexpr (sizeof(T) == 1)
            file.write_byte(v);
        else
            file.write_int16(v);
    }
}

template <class T> bool read_short_array(compressed_filest &file, std::unique_ptr<std::vector<T>> &array)
{
    array.reset();
    // A false presence means either an absent array or a failed read; failed() tells them apart,
    // so an absent array still counts as success.
    if (!file.read_presence()) return !file.failed();
    int16_t length = 0;
    if (!file.read_int16(length)) return false;
    // This must come before the allocation: cast to size_t, a length of -1 would become the
    // largest possible size.
    if (length < 0) return file.fail_damaged("appearance array length " + std::to_string(length) + " out of range");
    array = std::make_unique<std::vector<T>>(size_t(length));
    for (T &v : *array) {
        if constexpr (sizeof(T) == 1) {
            if (!file.read_byte(v)) return false;
        } else if (!file.read_int16(v)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void appearance_arrays_write(compressed_filest &file, const appearance_arraysst &arrays)
{
    write_short_array(file, arrays.bytes.get());
    write_short_array(file, arrays.shorts.get());
}

bool appearance_arrays_read(compressed_filest &file, appearance_arraysst &arrays)
{
    return read_short_array(file, arrays.bytes) && read_short_array(file, arrays.shorts);
}

void physical_form_record_write(compressed_filest &file, const physical_form_recordst &f)
{
    file.write_int32(f.name_a);
    file.write_int32(f.name_b);
    file.write_int16(f.name_c);
    for (const unit_attribute &a : f.physical_attrs) unit_attribute_write(file, a);
    file.write_int32(f.value);
    file.write_int_vector(f.list_a);
    file.write_int_vector(f.list_b);
    file.write_int32(f.value_b);
    file.write_short_vector(f.short_list);
    for (const std::vector<int32_t> *list : {&f.list_c, &f.list_d, &f.list_e, &f.list_f}) file.write_int_vector(*list);
    appearance_arrays_write(file, f.appearance);
    file.write_int_vector(f.list_g);
    file.write_int32(f.value_c);
    file.write_int32(f.value_d);
}

bool physical_form_record_read(compressed_filest &file, physical_form_recordst &f)
{
    if (!file.read_int32(f.name_a) || !file.read_int32(f.name_b) || !file.read_int16(f.name_c)) return false;
    for (unit_attribute &a : f.physical_attrs)
        if (!unit_attribute_read(file, a)) return false;
    if (!file.read_int32(f.value) || !file.read_int_vector(f.list_a) || !file.read_int_vector(f.list_b) ||
        !file.read_int32(f.value_b) || !file.read_short_vector(f.short_list))
        return false;
    for (std::vector<int32_t> *list : {&f.list_c, &f.list_d, &f.list_e, &f.list_f})
        if (!file.read_int_vector(*list)) return false;
    // The && chain keeps the order of the writer and stops at the first failed read.
    return appearance_arrays_read(file, f.appearance) && file.read_int_vector(f.list_g) && file.read_int32(f.value_c) &&
           file.read_int32(f.value_d);
}
