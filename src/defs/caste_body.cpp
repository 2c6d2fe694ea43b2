#include "defs/caste_body.h"

#include <utility>

#include "core/id_vector.h"
#include "defs/creature/caste_records.h"

caste_body_infost::caste_body_infost() = default;

caste_body_infost::~caste_body_infost() { clear_owned_pointer_list(body_parts); }

caste_body_infost::caste_body_infost(const caste_body_infost &other) : caste_body_valuesst() { copy_from(other); }

caste_body_infost &caste_body_infost::operator=(const caste_body_infost &other)
{
    copy_from(other);
    return *this;
}

caste_body_infost::caste_body_infost(caste_body_infost &&other) noexcept { *this = std::move(other); }

caste_body_infost &caste_body_infost::operator=(caste_body_infost &&other) noexcept
{
    if (this == &other)
        return *this;
    clear();
    std::swap(body_parts, other.body_parts);
    attacks = std::move(other.attacks);
    interactions = std::move(other.interactions);
    extra_butcher_objects = std::move(other.extra_butcher_objects);
    for (int kind = 0; kind < 5; ++kind)
        gaits[kind] = std::move(other.gaits[kind]);
    std::swap(static_cast<caste_body_valuesst &>(*this), static_cast<caste_body_valuesst &>(other));
    return *this;
}

void caste_body_infost::clear()
{
    clear_owned_pointer_list(body_parts);
    attacks.clear();
    interactions.clear();
    extra_butcher_objects.clear();
    for (owned_listst<caste_gaitst> &list : gaits)
        list.clear();
    static_cast<caste_body_valuesst &>(*this) = caste_body_valuesst();
}

void caste_body_infost::copy_from(const caste_body_infost &source)
{
    if (this == &source)
        return;
    clear();
    body_parts.reserve(source.body_parts.size());
    for (const caste_body_partst *part : source.body_parts)
        body_parts.push_back(part ? new caste_body_partst(*part) : nullptr);
    attacks = source.attacks;
    interactions = source.interactions;
    extra_butcher_objects = source.extra_butcher_objects;
    for (int kind = 0; kind < 5; ++kind)
        gaits[kind] = source.gaits[kind];
    static_cast<caste_body_valuesst &>(*this) = source;
}
