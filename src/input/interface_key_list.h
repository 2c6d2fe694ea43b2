#pragma once
// The constant list the interface key tables are built from (generated into
// interface_key_list.cpp by tools/gen_interface.py).
#include <cstddef>
#include <cstdint>

struct interface_key_row {
    int32_t id;
    const char *token;
    const char *display_name;
};

extern const interface_key_row interface_key_rows[];
extern const std::size_t interface_key_row_count;
