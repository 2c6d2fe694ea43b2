#include "defs/caste_body.h"

#include <iterator>
#include <utility>

#include "core/id_vector.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature/caste_records.h"

namespace {

template <class T>
void copy_records(std::vector<T *> &to, const std::vector<T *> &from)
{
    to.reserve(from.size());
    for (const T *record : from)
        to.push_back(record ? new T(*record) : nullptr);
}

}  // namespace

caste_body_infost::caste_body_infost() = default;

caste_body_infost::~caste_body_infost() { clear(); }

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
    std::swap(attacks, other.attacks);
    std::swap(interactions, other.interactions);
    std::swap(extra_butcher_objects, other.extra_butcher_objects);
    std::swap(gaits, other.gaits);
    std::swap(static_cast<caste_body_valuesst &>(*this), static_cast<caste_body_valuesst &>(other));
    return *this;
}

void caste_body_infost::clear()
{
    clear_owned_pointer_list(body_parts);
    clear_owned_pointer_list(attacks);
    clear_owned_pointer_list(interactions);
    clear_owned_pointer_list(extra_butcher_objects);
    for (std::vector<caste_gaitst *> &list : gaits)
        clear_owned_pointer_list(list);
    static_cast<caste_body_valuesst &>(*this) = caste_body_valuesst();
}

void caste_body_infost::copy_from(const caste_body_infost &source)
{
    if (this == &source)
        return;
    clear();
    copy_records(body_parts, source.body_parts);
    copy_records(attacks, source.attacks);
    copy_records(interactions, source.interactions);
    copy_records(extra_butcher_objects, source.extra_butcher_objects);
    for (size_t kind = 0; kind < std::size(gaits); ++kind)
        copy_records(gaits[kind], source.gaits[kind]);
    static_cast<caste_body_valuesst &>(*this) = source;
}
