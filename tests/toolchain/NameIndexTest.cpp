// The hash index the compiler finds its names with: exact matches only, the
// first of equal names, and the list's own positions after growing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NameIndex.h"

using kvl::NameIndex;

namespace {

struct Indexed {
  std::vector<std::string> names;
  NameIndex index;
  std::string_view At(int i) const { return names[i]; }
  void Add(std::string name) {
    names.push_back(std::move(name));
    index.Add(names.back(), static_cast<int>(names.size() - 1), [this](int i) { return At(i); });
  }
  int Find(std::string_view name) const {
    return index.Find(name, [this](int i) { return At(i); });
  }
};

}  // namespace

// Names of every length up to 20 that differ from a base name in one byte
// only, at each position in turn: the hash reads bytes in words and the
// comparison skips memcmp, so a byte either of them missed would show here.
TEST(NameIndex, TellsApartNamesThatDifferInOneByte) {
  for (std::size_t length = 1; length <= 20; ++length) {
    Indexed t;
    const std::string base(length, 'a');
    t.Add(base);
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = base;
      other[at] = 'b';
      EXPECT_FALSE(NameIndex::Same(base, other)) << other;
      EXPECT_TRUE(NameIndex::Same(other, std::string(other))) << other;
      EXPECT_EQ(t.Find(other), -1) << other;
      t.Add(other);
      EXPECT_EQ(t.Find(other), static_cast<int>(at + 1)) << other;
    }
    EXPECT_EQ(t.Find(base), 0) << base;
    EXPECT_EQ(t.Find(base + "a"), -1) << base;
    if (length > 1) {
      EXPECT_EQ(t.Find(base.substr(1)), -1) << base;
    }
  }
  Indexed empty;
  EXPECT_EQ(empty.Find(""), -1);
  empty.Add("");
  EXPECT_EQ(empty.Find(""), 0);
  EXPECT_EQ(empty.Find("a"), -1);
}

TEST(NameIndex, FindsTheFirstOfEqualNamesAndSurvivesGrowthAndClear) {
  Indexed t;
  auto name = [](int i) {
    std::string s = "V";
    s += std::to_string(i);
    return s;
  };
  for (int i = 0; i < 300; ++i) t.Add(name(i));
  t.Add("V7");  // a second V7, at 300
  for (int i = 0; i < 300; ++i) EXPECT_EQ(t.Find(name(i)), i);
  EXPECT_EQ(t.Find("V300"), -1);
  t.index.Clear();
  t.names.clear();
  EXPECT_EQ(t.Find("V1"), -1);
  t.Add("X");
  EXPECT_EQ(t.Find("X"), 0);
}
