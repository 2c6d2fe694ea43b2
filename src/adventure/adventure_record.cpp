/*
 * Topic entries are freed once, through topic_memory; the kind lists merely alias them.
 */
#include "adventure/adventure_record.h"

#include "core/id_vector.h"

adventure_recordst::~adventure_recordst() { clear_topic_memory(); }

void adventure_recordst::clear_topic_memory()
{
    clear_owned_pointer_list(topic_memory);
    for (auto &list : topic_memory_by_kind) list.clear();
}
