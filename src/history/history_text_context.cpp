/*
 * Clears a context by whole assignment, so the header's default initializers apply to every field.
 */
#include "history/history_text_context.h"

void init_history_text_context(history_text_contextst& context) { context = history_text_contextst(); }
