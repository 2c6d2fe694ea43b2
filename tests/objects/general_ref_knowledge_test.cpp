// The texts a knowledge reference gives for the topic it names.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "history/knowledge_topics.h"
#include "objects/general_ref.h"

namespace {

// Builds a scholar-knowledge reference from a category and a mask, asks it for its four texts and
// compares them with fixed strings, with emptiness where no topic is named, and with the topic
// table itself. texts_of makes the calls and hands the answers back as one record, so the tests
// only compare fields. Each call uses a fresh reference, so no state passes from one case to the
// next.
struct texts {
  std::string name, path, description, phrase;
};

texts texts_of(int32_t category, int32_t mask)
{
  general_ref_knowledge_scholar_flagst ref;
  ref.knowledge_category = category;
  ref.knowledge_flags = mask;
  texts t;
  // Starting from junk shows that these two calls replace or clear the string, since the test for
  // unnamed topics expects both to come back empty.
  t.description = "junk";
  t.phrase = "junk";
  ref.get_topic_name(t.name);
  ref.get_topic_path(t.path);
  ref.get_description(t.description, 0);
  ref.get_topic_phrase(t.phrase);
  return t;
}

TEST(KnowledgeRef, TextsOfNamedTopics)
{
  struct row {
    int32_t category, mask;
    // Null means the text isn't compared for this row; the check at the end of the loop still
    // requires all four to be non-empty.
    const char *name, *path, *description, *phrase;
  };
  for (const row &r : {
           row{0, 1024, "truth", "philosophy:epistemology:truth", "the nature of truth",
               "discourse on the nature of truth"},
           row{11, 1, "asylums", "medicine:method:asylum for mentally ill",
               "the creation of asylums for the mentally ill", "the creation of asylums for the mentally ill"},
           row{3, 16384, nullptr, nullptr, "experiments with symbolic notation for addition",
               "the idea of using symbolic notation for addition"},
           row{5, 1, nullptr, "astronomy:phases of the moon", nullptr, nullptr},
           row{13, 1 << 29, nullptr, nullptr, nullptr, nullptr},
       }) {
    const texts t = texts_of(r.category, r.mask);
    if (r.name) {
      EXPECT_EQ(t.name, r.name);
    }
    if (r.path) {
      EXPECT_EQ(t.path, r.path);
    }
    if (r.description) {
      EXPECT_EQ(t.description, r.description);
    }
    if (r.phrase) {
      EXPECT_EQ(t.phrase, r.phrase);
    }
    EXPECT_FALSE(t.name.empty() || t.path.empty() || t.description.empty() || t.phrase.empty()) << r.category;
  }
}

TEST(KnowledgeRef, NoTopicGivesEmptyTexts)
{
  struct row {
    int32_t category, mask;
  };
  // Among these are a mask with two bits (3), one with none (0), a negative category, and bit 30
  // of category 13, one past the bit 29 that names a topic above.
  for (const row &r : {row{1, 32}, row{0, 3}, row{0, 0}, row{14, 1}, row{-1, 1}, row{13, 1 << 30}}) {
    const texts t = texts_of(r.category, r.mask);
    EXPECT_EQ(t.name, "") << r.category << " " << r.mask;
    EXPECT_EQ(t.path, "");
    EXPECT_EQ(t.description, "");
    EXPECT_EQ(t.phrase, "");
  }
}

TEST(KnowledgeRef, SharedNamesKeepTheirOwnPathsAndDescriptions)
{
  std::set<std::string> paths, descriptions;
  for (int32_t mask : {256, 2048, 4096, 8192, 16384}) {
    const texts t = texts_of(2, mask);
    EXPECT_EQ(t.name, "right triangles");
    paths.insert(t.path);
    descriptions.insert(t.description);
  }
  EXPECT_EQ(paths.size(), 5u);
  EXPECT_EQ(descriptions.size(), 5u);
  // Descriptions are unique over all topics; 33 discovery phrases differ.
  std::set<std::string> all;
  // Counts topics whose description and discovery phrase differ; each true comparison adds 1.
  int32_t differ = 0;
  for (int32_t w = 0; w < KNOWLEDGE_WORD_COUNT; ++w)
    for (int32_t b = 0; b < knowledge_topic_count(w); ++b) {
      all.insert(knowledge_topic_description(w, 1u << b));
      // Wrapping one side in std::string compares the characters, not the two pointers.
      differ += std::string(knowledge_topic_description(w, 1u << b)) != knowledge_topic_discovery(w, 1u << b);
    }
  // The set drops duplicates, so one repeated description would leave fewer than 312.
  EXPECT_EQ(all.size(), 312u);
  EXPECT_EQ(differ, 33);
}

}  // namespace
