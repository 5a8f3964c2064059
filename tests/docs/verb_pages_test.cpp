// The verb tables of README.md and docs/verbs.md against courier's own verb table: each page
// has one row for every verb courier has, and none for a verb it lacks.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/verb_table.h"

namespace {

// verb -> how many rows of the page's verb table start with it.
using Rows = std::map<std::string, int>;

std::string Read(const std::string& page) {
  std::ifstream file(std::string(COURIER_SOURCE_DIR) + "/" + page, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The rows of a table whose first cell is a verb in code: "| `-achv NAME` | ...".
Rows VerbRows(const std::string& text) {
  Rows rows;
  const std::regex row(R"(\n\| `(-[A-Za-z]+)[^`]*` \|)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator();
       ++it) {
    ++rows[(*it)[1].str()];
  }
  return rows;
}

Rows CouriersVerbs() {
  Rows verbs;
  std::size_t count = 0;
  const Verb* table = EveryVerb(&count);
  for (std::size_t i = 0; i < count; ++i) {
    ++verbs[table[i].name];
  }
  return verbs;
}

TEST(VerbPages, EachPageHasOneRowPerVerbOfTheVerbTable) {
  const Rows verbs = CouriersVerbs();
  ASSERT_GE(verbs.size(), 16u);
  for (const char* page : {"README.md", "docs/verbs.md"}) {
    const std::string text = Read(page);
    ASSERT_FALSE(text.empty()) << page;
    EXPECT_EQ(VerbRows(text), verbs) << page << ": its verb table against app/verb_table.cpp's";
  }
}

}  // namespace
