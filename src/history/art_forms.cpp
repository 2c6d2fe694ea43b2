#include "history/art_forms.h"

#include "core/id_vector.h"

poetic_formst::~poetic_formst() { clear_owned_pointer_list(parts); }

musical_formst::~musical_formst()
{
    clear_owned_pointer_list(passages);
    clear_owned_pointer_list(sections);
}
