#include "defs/converters/improvement_converters.h"

#include "defs/converters/token_converter.h"
#include "defs/improvement_vocab.h"

namespace {

// The kind tokens with the readers' three extra words; the vocabulary itself
// writes only the kind tokens back.
const token_table32 improvement_reader_tokens = {
#define IMPROVEMENT(token) {#token, IMPROVEMENT_TYPE_##token},
#define IMPROVEMENT_READ(token, kind) {#token, IMPROVEMENT_TYPE_##kind},
#include "defs/improvement_types.def"
#undef IMPROVEMENT_READ
#undef IMPROVEMENT
};

}  // namespace

int32_t improvement_from_token(std::string_view token)
{
  return convert_token(improvement_reader_tokens, token, "Item Improvement");
}

int32_t specific_improvement_from_token(std::string_view token)
{
  return convert_token(specific_improvement_tokens, token, "Specific Item Improvement");
}
