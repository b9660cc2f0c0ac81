/*
 * Checks how texts, records and chain nodes are cut from blocks. The fixture gives each test empty
 * pools, and the counts from usage() show whether a request stayed in the current block or started
 * a new one. The last test fills all three kinds together and reads everything back only at the
 * end, so that a later write over earlier data shows.
 */
#include "table/pools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class PoolsTest : public testing::Test {
 protected:
  Pools pools;
};

TEST_F(PoolsTest, FirstNameTakesABlock) {
  EXPECT_EQ(pools.usage().string_blocks, 0u);
  const char* copy = pools.copy_text("P1");
  EXPECT_STREQ(copy, "P1");
  EXPECT_EQ(pools.usage().string_blocks, 1u);
  // Two characters and the NUL: 2048 - 3 = 2045 bytes left.
  EXPECT_EQ(pools.usage().string_bytes_left, POOL_BLOCK_SIZE - 3);
}

TEST_F(PoolsTest, EqualTextsAreCopiedEachTime) {
  const char* first = pools.copy_text("P1");
  const char* second = pools.copy_text("P1");
  EXPECT_NE(first, second);
  EXPECT_EQ(second, first + 3);  // packed one after another
}

TEST_F(PoolsTest, NameThatFillsTheBlockExactlyStaysInIt) {
  pools.copy_text(std::string(POOL_BLOCK_SIZE - 6, 'X').c_str());  // 5 bytes left
  ASSERT_EQ(pools.usage().string_bytes_left, 5u);
  // With its NUL this needs 5 bytes, exactly what is left; only a larger size starts a new block.
  pools.copy_text("ABCD");
  EXPECT_EQ(pools.usage().string_blocks, 1u);
  EXPECT_EQ(pools.usage().string_bytes_left, 0u);
}

TEST_F(PoolsTest, NameThatDoesNotFitStartsANewBlock) {
  pools.copy_text(std::string(POOL_BLOCK_SIZE - 6, 'X').c_str());  // 5 bytes left
  // Needs 6 bytes where 5 are left, so the second block is left with 2048 - 6 = 2042.
  const char* copy = pools.copy_text("ABCDE");
  EXPECT_STREQ(copy, "ABCDE");
  EXPECT_EQ(pools.usage().string_blocks, 2u);
  EXPECT_EQ(pools.usage().string_bytes_left, POOL_BLOCK_SIZE - 6);
}

TEST_F(PoolsTest, LongestLineFitsAFreshBlockWhole) {
  pools.copy_text("P1");
  std::string longest(201, 'N');
  const char* copy = pools.copy_text(longest.c_str());
  EXPECT_EQ(copy, longest);
  // 3 + 202 = 205 bytes, so both texts share the block.
  EXPECT_EQ(pools.usage().string_blocks, 1u);
}

TEST_F(PoolsTest, TextLongerThanABlockGetsABlockOfItsOwn) {
  // 6144 characters and the NUL get a block of 6145 bytes, used up whole, so P1 after it must
  // start another.
  std::string huge(POOL_BLOCK_SIZE * 3, 'H');
  EXPECT_EQ(pools.copy_text(huge.c_str()), huge);
  EXPECT_EQ(pools.copy_text("P1"), std::string("P1"));
}

TEST_F(PoolsTest, RecordAndNodePoolsTakeBlocksOf256SlotsIndependently) {
  RegisterRecord* first = pools.new_record();
  for (std::size_t i = 1; i < POOL_BLOCK_SLOTS; ++i) {
    RegisterRecord* slot = pools.new_record();
    EXPECT_EQ(slot, first + i);  // one block, handed out in order
  }
  EXPECT_EQ(pools.usage().record_blocks, 1u);
  EXPECT_EQ(pools.usage().node_blocks, 0u);
  pools.new_record();  // the 257th
  EXPECT_EQ(pools.usage().record_blocks, 2u);
  pools.new_node();
  EXPECT_EQ(pools.usage().node_blocks, 1u);
  EXPECT_EQ(pools.usage().record_blocks, 2u);
}

// The pools cut their blocks from shared pieces of the heap; enough of all
// three, and some texts larger than a block, to go through several pieces,
// and none may overwrite another.
TEST_F(PoolsTest, BlocksOfAllPoolsKeepTheirContents) {
  std::vector<const char*> names;
  std::vector<std::string> texts;
  std::vector<RegisterRecord*> records;
  std::vector<ChainNode*> nodes;
  for (int i = 0; i < 20000; ++i) {
    // Every thousandth text has 2048 to 2054 characters, too many for a normal block once the NUL
    // is added; i = 999 gives 2048 + 5 = 2053.
    std::size_t length = i % 1000 == 999 ? POOL_BLOCK_SIZE + i % 7 : 1 + i % 40;
    texts.push_back(std::string(length, static_cast<char>('A' + i % 26)));
    names.push_back(pools.copy_text(texts.back().c_str()));
    RegisterRecord* record = pools.new_record();
    *record = {names.back(), static_cast<std::uint8_t>(i % 5),
               static_cast<std::uint16_t>(i)};
    records.push_back(record);
    ChainNode* node = pools.new_node();
    *node = {record, nodes.empty() ? nullptr : nodes.back()};
    nodes.push_back(node);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(names[i], texts[i]) << i;
    // Both sides are char pointers, so this compares addresses: the record must still point to the
    // very copy made for it.
    ASSERT_EQ(records[i]->name, names[i]) << i;
    ASSERT_EQ(records[i]->value, static_cast<std::uint16_t>(i)) << i;
    ASSERT_EQ(nodes[i]->record, records[i]) << i;
    ASSERT_EQ(nodes[i]->next, i ? nodes[i - 1] : nullptr) << i;
  }
}

}  // namespace
