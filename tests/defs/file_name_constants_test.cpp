// Characters refused in typed file names, and the save-folder names that could
// reach outside the save folder.

#include <gtest/gtest.h>

#include <string>

#include "defs/file_name_constants.h"
#include "ui/text_entry.h"

namespace {

// The options of the entry in which the player names a save folder.
constexpr uint32_t SAVE_FOLDER_ENTRY = TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_DIGITS | TEXT_ENTRY_ANY |
                                       TEXT_ENTRY_NO_PATH_CHARS;

std::string type_save_folder_name(std::string text, const char *typed)
{
  ui_key_set keys;
  edit_text_field(text, 40, SAVE_FOLDER_ENTRY, keys, typed);
  return text;
}

TEST(FileNameConstants, TypedSaveFolderNamesLoseTheForbiddenCharacters)
{
  EXPECT_EQ(filename_forbidden_chars.size(), 9u);
  for (char c : std::string("<>:\"/\\|?*")) EXPECT_TRUE(is_filename_forbidden_char(c)) << c;
  for (char c : std::string("aZ09 .-_'~")) EXPECT_FALSE(is_filename_forbidden_char(c)) << c;

  EXPECT_EQ(type_save_folder_name("", "my:save?1"), "mysave1");
  EXPECT_EQ(type_save_folder_name("keep", "*"), "keep");
  EXPECT_EQ(type_save_folder_name("", "a b.c-d"), "a b.c-d");
}

// A name that would make the save land in the save folder itself or its parent
// is refused, whatever way it is spelt.
TEST(FileNameConstants, SaveFolderNamesThatWouldLeaveTheSaveFolderAreRefused)
{
  for (const char *refused : {"", ".", "..", "...", ". .", "..  ", "../region1", "..\\region1", "a/b", "C:",
                              "world?"})
    EXPECT_FALSE(save_folder_name_allowed(refused)) << '"' << refused << '"';
  for (const char *allowed : {"region1", "my save", ".hidden", "a..b", "save.", "mysave1"})
    EXPECT_TRUE(save_folder_name_allowed(allowed)) << '"' << allowed << '"';
}

}  // namespace
