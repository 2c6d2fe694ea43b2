/*
 * Frees what the material registry and the descriptor lists own. Slots of built-in materials are
 * nulled after deletion, so deleting them again does no harm.
 */
#include "defs/material_registry.h"

#include "core/id_vector.h"
#include "defs/descriptors.h"
#include "defs/material.h"

material_registryst::~material_registryst() { delete_builtin_materials(); }

void material_registryst::delete_builtin_materials()
{
  for (materialst *&slot : builtin_materials) {
    delete slot;
    slot = nullptr;
  }
}

descriptor_listsst::~descriptor_listsst() { clear(); }

void descriptor_listsst::clear()
{
  clear_owned_pointer_list(color_patterns);
  clear_owned_pointer_list(colors);
}
