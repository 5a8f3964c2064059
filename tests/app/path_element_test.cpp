#include "app/path_element.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ReadPathElement, TakesOneElementOrAQuotedRunOfThem) {
  const struct {
    const char* tail;
    bool wellFormed;
    const char* path;
    std::size_t next;
  } cases[] = {
      {"-read a.txt N", true, "a.txt", 2},
      {"-read - N", true, "-", 2},
      {"-read \"My Game/a b.txt\" N M", true, "My Game/a b.txt", 4},
      {"-read \"a.txt\"", true, "a.txt", 2},
      {"-read \"\" N", true, "", 2},
      {"-read a\"b N", true, "a\"b", 2},
      {"-read \"My Game/a.txt", false, "", 0},
      {"-read \"a\"b N", false, "", 0},
      {"-read \"My \"Game", false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    const PathElement element = ReadPathElement(SplitArguments(c.tail), 1);
    EXPECT_EQ(element.wellFormed, c.wellFormed);
    if (c.wellFormed) {
      EXPECT_EQ(element.path, c.path);
      EXPECT_EQ(element.next, c.next);
    }
  }
  EXPECT_THROW(ReadPathElement(SplitArguments("-read"), 1), std::out_of_range);
}

}  // namespace
