#include "protocol/path_element.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ReadPathElement, TakesOneElementOrAQuotedRunOfThem) {
  const struct {
    const char* tail;
    bool wellFormed;
    const char* path;  // or, when not well formed, what is wrong with it
    std::size_t next;
  } cases[] = {
      {"-read a.txt N", true, "a.txt", 2},
      {"-read - N", true, "-", 2},
      {"-read \"My Game/a b.txt\" N M", true, "My Game/a b.txt", 4},
      {"-read \"a.txt\"", true, "a.txt", 2},
      {"-read \"\" N", true, "", 2},
      {"-read a\"b N", true, "a\"b", 2},
      {"-read \"My Game/a.txt", false, "has no closing quote", 0},
      {"-read \"a\"b N", false, "has text after its closing quote", 0},
      {"-read \"x.txt\"junk", false, "has text after its closing quote", 0},
      {"-read \"My \"Game", false, "has text after its closing quote", 0},
      {"-read \"My \"Game\"", false, "has text after its closing quote", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    const PathElement element = ReadPathElement(SplitArguments(c.tail), 1);
    EXPECT_EQ(element.wellFormed, c.wellFormed);
    EXPECT_STREQ(element.fault, c.wellFormed ? "" : c.path);
    if (c.wellFormed) {
      EXPECT_EQ(element.path, c.path);
      EXPECT_EQ(element.next, c.next);
    }
  }
  EXPECT_THROW(ReadPathElement(SplitArguments("-read"), 1), std::out_of_range);
}

// On Windows the elements' forms as paths come from the wide command line, where the ANSI one has
// a '?' for each character its code page cannot spell.
TEST(ReadPathElement, OpensTheElementsFormsAsPathsWhenTheySpanTheSameElements) {
  const ArgumentList cyrillic(
      {"-read", "\"C:\\?????\\a", "b.txt\"", "N"},
      {"-read", "\"C:\\\xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba\\a", "b.txt\"", "N"});
  const PathElement element = ReadPathElement(cyrillic, 1);
  EXPECT_TRUE(element.wellFormed);
  EXPECT_EQ(element.path, "C:\\\xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba\\a b.txt");
  EXPECT_EQ(element.asPassed, "C:\\?????\\a b.txt");
  EXPECT_EQ(element.next, 3U);
  EXPECT_EQ(cyrillic.At(3), "N") << "names stay the elements";

  // Forms that would end the path elsewhere (a quote the ANSI line does not have) are not used.
  const PathElement other =
      ReadPathElement(ArgumentList({"-read", "\"x\"", "N"}, {"-read", "\"x\xef\xbc\x82", "N"}), 1);
  EXPECT_EQ(other.path, "x");
  EXPECT_EQ(other.next, 2U);
  // Forms that are not one for each element are not used at all.
  EXPECT_EQ(ArgumentList({"-read", "a"}, {"-read"}).PathAt(1), "a");
}

}  // namespace
