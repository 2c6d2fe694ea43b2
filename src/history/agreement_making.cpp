// Making agreements: new records with fresh ids, their parties and details.
#include <cstdint>

#include "core/id_vector.h"
#include "history/agreement.h"
#include "world/next_ids.h"
#include "world/world.h"

agreementst *new_agreement()
{
    auto *agreement = new agreementst();
    // A damaged save may have left the counter behind a kept id: the next
    // free id is taken, so no two agreements ever share one.
    do {
        agreement->id = next_agreement_global_id++;
    } while (id_vector_insert(agreement, world.agreements) < 0);
    return agreement;
}

agreement_partyst *agreement_add_party(agreementst &agreement)
{
    auto *party = new agreement_partyst();
    do {
        party->id = agreement.next_party_id++;
    } while (id_vector_insert(party, agreement.parties) < 0);
    return party;
}

agreement_detailst *agreement_add_detail(agreementst &agreement, int32_t year, int32_t tick)
{
    auto *detail = new agreement_detailst();
    do {
        detail->id = agreement.next_detail_id++;
    } while (id_vector_insert(detail, agreement.details) < 0);
    detail->start_year = year;
    detail->start_tick = tick;
    return detail;
}
