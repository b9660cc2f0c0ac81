#include "table/name_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Names kept by number in a vector, as the index's callers keep them.
struct Names {
  std::vector<std::string> texts;
  NameIndex index;

  explicit Names(std::uint64_t seed) : index(seed) {}
  std::uint32_t hash(const std::string& name) const {
    return index.hash_of(name.data(), name.size());
  }
  auto is(const std::string& name) const {
    return [this, name](std::uint32_t number) { return texts[number] == name; };
  }
  bool add(const std::string& name) {
    texts.push_back(name);
    auto number = static_cast<std::uint32_t>(texts.size() - 1);
    return index.insert(hash(name), number, is(name));
  }
  std::uint32_t find(const std::string& name) const {
    return index.find(hash(name), is(name)).number;
  }
};

TEST(NameIndex, FindsTheFirstNumberOfEachNameAfterGrowing) {
  Names names(1);
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(names.add("R_" + std::to_string(i)));
  EXPECT_FALSE(names.add("R_7"));  // number 3000 is not entered
  EXPECT_EQ(names.find("R_7"), 7u);
  EXPECT_EQ(names.find("R_2999"), 2999u);
  EXPECT_EQ(names.find("R_3000"), NameIndex::NO_ENTRY);
  EXPECT_EQ(names.index.size(), 3000u);
  EXPECT_EQ(names.index.capacity(), 4096u);  // below three quarters full
}

TEST(NameIndex, APlaceFoundCountsOnlyUntilTheIndexChanges) {
  Names names(1);
  names.texts = {"A", "B", "C"};
  constexpr std::uint32_t SHARED = 77;  // A and B collide
  ASSERT_TRUE(names.index.insert(5, 2, names.is("C")));
  NameIndex::Place for_a = names.index.find(SHARED, names.is("A"));
  NameIndex::Place again = names.index.find(SHARED, names.is("A"));
  ASSERT_TRUE(names.index.insert(SHARED, 1, names.is("B")));
  // B took the slot found for A: the stale place must be ignored.
  ASSERT_TRUE(names.index.insert(SHARED, 0, names.is("A"), for_a));
  EXPECT_EQ(names.index.find(SHARED, names.is("A")).number, 0u);
  EXPECT_EQ(names.index.find(SHARED, names.is("B")).number, 1u);
  EXPECT_EQ(again.slot, for_a.slot);  // finding changed nothing
}

// The hashes, and so the slots, follow the seed: names that share a run of
// slots under one seed are spread under another.
TEST(NameIndex, HashesDependOnTheSeed) {
  Names first(1), second(2);
  int same = 0;
  for (int i = 0; i < 1000; ++i) {
    std::string name = "C" + std::to_string(i);
    if ((first.hash(name) & 0xFFFFF) == (second.hash(name) & 0xFFFFF)) ++same;
    EXPECT_NE(first.hash(name), 0u);
  }
  EXPECT_LE(same, 2);
  EXPECT_NE(start_up_seed(), start_up_seed());
}

}  // namespace
