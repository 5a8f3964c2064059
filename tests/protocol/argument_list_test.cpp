#include "protocol/argument_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Elements(const ArgumentList& list) {
  std::vector<std::string> elements;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    elements.push_back(list.At(i));
  }
  return elements;
}

TEST(SplitArguments, CutsAtEverySingleSpaceAndNothingElse) {
  const struct {
    std::string tail;
    std::vector<std::string> elements;
  } cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A B C", {"A", "B", "C"}},
      {"A  B", {"A", "", "B"}},
      {"A ", {"A"}},
      {"A  ", {"A", ""}},
      {" A", {"", "A"}},
      {" ", {""}},
      {"   ", {"", "", ""}},
      {"A\tB", {"A\tB"}},
      {"A B\t", {"A", "B\t"}},
      {"\"A B\"", {"\"A", "B\""}},
      {"-achv  NAME", {"-achv", "", "NAME"}},
      {"a\\b \r\n \xe9\xff", {"a\\b", "\r\n", "\xe9\xff"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("tail: \"" + c.tail + "\"");
    EXPECT_EQ(Elements(SplitArguments(c.tail)), c.elements);
  }
}

TEST(ArgumentList, ReadPastTheEndThrowsAndLeavesTheListAsItWas) {
  const ArgumentList list = SplitArguments("-stats NAME");
  EXPECT_THROW(list.At(2), std::out_of_range);
  EXPECT_THROW(list.At(static_cast<std::size_t>(-1)), std::out_of_range);
  EXPECT_EQ(Elements(list), (std::vector<std::string>{"-stats", "NAME"}));
  EXPECT_THROW(SplitArguments("").At(0), std::out_of_range);
}

}  // namespace
