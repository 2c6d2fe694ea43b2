#include "history/art_forms.h"

#include <algorithm>
#include <iterator>

#include "core/id_vector.h"
#include "history/poetic_form.h"

art_form_contextst::art_form_contextst()
{
    std::fill(std::begin(sphere_allowed), std::end(sphere_allowed), true);
    std::fill(std::begin(subject_allowed), std::end(subject_allowed), true);
    std::fill(std::begin(purpose_allowed), std::end(purpose_allowed), true);
    std::fill(std::begin(mood_allowed), std::end(mood_allowed), true);
}

poetic_formst::~poetic_formst()
{
    clear_owned_pointer_list(parts);
    clear_owned_pointer_list(perspectives);
}

void poetic_formst::get_description(std::string &out) const
{
    out.clear();
    describe_poetic_form(*this, out);
}

musical_formst::~musical_formst()
{
    clear_owned_pointer_list(passages);
    clear_owned_pointer_list(sections);
}
