#include "protocol/name_element.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ReadNameElement, TakesANameWithSpacesBetweenQuotesAndEveryOtherElementAsItStands) {
  const struct {
    const char* tail;
    bool wellFormed;
    const char* name;  // or, when not well formed, what is wrong with it
    const char* asPassed;
    std::size_t next;
  } cases[] = {
      {"-entries - Highscores find", true, "Highscores", "Highscores", 3},
      {"-entries - \"Feet Traveled\" find", true, "Feet Traveled", "\"Feet Traveled\"", 4},
      {"-entries - \"Feet Traveled\"", true, "Feet Traveled", "\"Feet Traveled\"", 4},
      {"-entries - \"a  b c\" find", true, "a  b c", "\"a  b c\"", 6},
      {"-entries - \" \" find", true, " ", "\" \"", 4},
      // No space in it: the element as before names could be quoted, quotes and all.
      {"-entries - \"Highscores\" find", true, "\"Highscores\"", "\"Highscores\"", 3},
      {"-entries - a\"b find", true, "a\"b", "a\"b", 3},
      {"-entries - Feet\" \"Traveled find", true, "Feet\"", "Feet\"", 3},
      {"-entries - \"a\"b find", true, "\"a\"b", "\"a\"b", 3},
      {"-entries - \"\" find", true, "", "\"\"", 3},
      {"-entries - \"Feet Traveled find", false, "has no closing quote", "", 0},
      {"-entries - \" find", false, "has no closing quote", "", 0},
      {"-entries - \"Feet Traveled\"x find", false, "has text after its closing quote", "", 0},
      {"-entries - \"Feet \"Traveled find", false, "has text after its closing quote", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    const NameElement element = ReadNameElement(SplitArguments(c.tail), 2);
    EXPECT_EQ(element.wellFormed, c.wellFormed);
    EXPECT_STREQ(element.fault, c.wellFormed ? "" : c.name);
    if (c.wellFormed) {
      EXPECT_EQ(element.name, c.name);
      EXPECT_EQ(element.asPassed, c.asPassed);
      EXPECT_EQ(element.next, c.next);
    }
  }
  EXPECT_THROW(ReadNameElement(SplitArguments("-entries -"), 2), std::out_of_range);
}

TEST(ReadNameElement, ReadsTheNamesNeverTheFormsAsPaths) {
  // On Windows the forms as paths come from the wide command line; the platform is given the
  // ANSI bytes of a name, as it is of every name.
  const ArgumentList list(
      {"-entries", "-", "\"?????", "Board\"", "find"},
      {"-entries", "-", "\"\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0", "Board\"", "find"});
  const NameElement element = ReadNameElement(list, 2);
  EXPECT_EQ(element.name, "????? Board");
  EXPECT_EQ(element.next, 4U);
}

}  // namespace
