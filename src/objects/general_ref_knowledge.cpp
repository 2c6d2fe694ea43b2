// The texts a knowledge reference gives for its topic.

#include <string>

#include "history/knowledge_topics.h"
#include "objects/general_ref.h"

// A topic without a text leaves the output empty.
void general_ref_knowledge_scholar_flagst::get_description(std::string &out, int32_t)
{
  out.clear();
  if (const char *text = knowledge_topic_description(knowledge_category, uint32_t(knowledge_flags))) out = text;
}

// The output is not cleared first: when the topic has no name, the caller's text stays as it was.
// A caller that reuses a string must allow for this.
void general_ref_knowledge_scholar_flagst::get_topic_name(std::string &out)
{
  if (const char *text = knowledge_topic_name(knowledge_category, uint32_t(knowledge_flags))) out = text;
}

// Like the name, this leaves the caller's text in place when there is no path.
void general_ref_knowledge_scholar_flagst::get_topic_path(std::string &out)
{
  if (const char *text = knowledge_topic_path(knowledge_category, uint32_t(knowledge_flags))) out = text;
}

void general_ref_knowledge_scholar_flagst::get_topic_phrase(std::string &out)
{
  out.clear();
  if (const char *text = knowledge_topic_discovery(knowledge_category, uint32_t(knowledge_flags))) out = text;
}
