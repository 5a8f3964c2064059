// docs/verbs.md says in one marked place which verbs store statistics after them and which store
// nothing; courier's verb table says it in its stores column. The two must name the same verbs.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/verb_table.h"

namespace {

using Verbs = std::set<std::string>;

// The verbs written `-verb` in text.
Verbs VerbsIn(const std::string& text) {
  Verbs verbs;
  const std::regex verb("`(-[a-z]+)`");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), verb); it != std::sregex_iterator();
       ++it) {
    verbs.insert((*it)[1].str());
  }
  return verbs;
}

TEST(VerbStores, TheVerbsPageNamesTheVerbsThatStoreAsTheVerbTableDoes) {
  std::ifstream file(COURIER_VERBS_PAGE, std::ios::binary);
  ASSERT_TRUE(file) << COURIER_VERBS_PAGE;
  std::stringstream page;
  page << file.rdbuf();
  const std::string text = page.str();
  const std::size_t begin = text.find("<!-- verbs that store");
  const std::size_t end = text.find("<!-- end of the verbs that store -->");
  ASSERT_NE(begin, std::string::npos) << "the verbs page's marked place";
  ASSERT_NE(end, std::string::npos);
  ASSERT_LT(begin, end);
  // The first sentence names the verbs after which courier stores, the second those that store
  // nothing.
  const std::string marked = text.substr(begin, end - begin);
  const std::size_t stores = marked.find("asks the platform to store");
  const std::size_t nothing = marked.find("store nothing");
  ASSERT_NE(stores, std::string::npos);
  ASSERT_NE(nothing, std::string::npos);
  ASSERT_LT(stores, nothing);
  const Verbs saidToStore = VerbsIn(marked.substr(0, stores));
  const Verbs saidNotTo = VerbsIn(marked.substr(stores, nothing - stores));

  Verbs storing;
  Verbs notStoring;
  std::size_t count = 0;
  const Verb* verbs = EveryVerb(&count);
  for (std::size_t i = 0; i < count; ++i) {
    (verbs[i].stores ? storing : notStoring).insert(verbs[i].name);
  }
  EXPECT_FALSE(storing.empty());
  EXPECT_FALSE(notStoring.empty());
  EXPECT_EQ(saidToStore, storing) << "the verbs page's verbs that store, against the verb table's";
  EXPECT_EQ(saidNotTo, notStoring) << "the verbs page's verbs that store nothing";
}

}  // namespace
