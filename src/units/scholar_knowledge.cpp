#include "units/scholar_knowledge.h"

#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "history/art_forms.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/world.h"

namespace {

// How a work treats a topic it names: only these teach it.
constexpr int32_t TOPIC_STYLE_PLAIN = 0, TOPIC_STYLE_TAUGHT = 5;

void clear_covered(const std::vector<int32_t> &work_ids, uint32_t (&words)[SCHOLAR_CATEGORY_COUNT])
{
    for (int32_t id : work_ids) {
        const written_contentst *work = find_in_id_vector_or_null(world.written_contents, id);
        if (!work) continue;
        for (size_t i = 0; i < work->refs.size(); ++i) {
            const int32_t style = i < work->ref_styles.size() ? work->ref_styles[i] : -1;
            if (style != TOPIC_STYLE_PLAIN && style != TOPIC_STYLE_TAUGHT) continue;
            const auto *topic = dynamic_cast<const general_ref_knowledge_scholar_flagst *>(work->refs[i]);
            if (!topic || topic->knowledge_category < 0 || topic->knowledge_category >= SCHOLAR_CATEGORY_COUNT)
                continue;
            words[topic->knowledge_category] &= ~uint32_t(topic->knowledge_flags);
        }
    }
}

template <class Improvement>
void clear_by_improvement(const itemst &item, uint32_t (&words)[SCHOLAR_CATEGORY_COUNT])
{
    const auto *made = dynamic_cast<const item_constructedst *>(&item);
    if (!made) return;
    for (const itemimprovementst *improvement : made->improvements)
        if (const auto *kept = dynamic_cast<const Improvement *>(improvement)) clear_covered(kept->contents, words);
}

}  // namespace

uint32_t random_set_bit(uint32_t word)
{
    uint32_t bits[32];
    uint32_t count = 0;
    for (uint32_t b = 0; b < 32; ++b)
        if (word & (1u << b)) bits[count++] = 1u << b;
    if (count == 0) return 0;
    if (count == 1) return bits[0];
    return bits[random_below(count)];
}

void clear_written_knowledge_pages(const itemst &item, uint32_t (&words)[SCHOLAR_CATEGORY_COUNT])
{
    clear_by_improvement<itemimprovement_pagesst>(item, words);
}

void clear_written_knowledge_writing(const itemst &item, uint32_t (&words)[SCHOLAR_CATEGORY_COUNT])
{
    clear_by_improvement<itemimprovement_writingst>(item, words);
}
