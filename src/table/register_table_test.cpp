#include "table/register_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/diagnostics.h"
#include "table/pools.h"

namespace {

class RegisterTableTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    clear_register_table();
  }
  void TearDown() override { clear_register_table(); }

  static RegisterRecord* define(const char* name, std::uint16_t value = 0x90) {
    RegisterRecord* record = new_record();
    record->name = intern_name(name);
    record->kind = KIND_SFR;
    record->value = value;
    add_register(record);
    return record;
  }
  static std::vector<std::string> file_order() {
    std::vector<std::string> names;
    visit_registers([&](const RegisterRecord& r) { names.push_back(r.name); });
    return names;
  }
  static std::vector<std::string> user_order() {
    std::vector<std::string> names = file_order();
    return {names.begin() + PREDEFINED_COUNT, names.end()};
  }
};

TEST(HashName, GivesTheBucketsOfKnownNames) {
  struct Case {
    const char* name;
    std::size_t bucket;
  } cases[] = {
      {"P1", 104}, {"P0", 103}, {"TCON", 217}, {"SCON", 153}, {"SBUF", 153},
      {"P3", 106}, {"TL0", 106}, {"PA2", 0},   {"PA1", 264},  {"", 0},
      // Bytes 128 to 255 count as negative: 'A' * 4 + (0xE9 - 256) = 237.
      {"A\xE9", 237},
  };
  for (const Case& c : cases) EXPECT_EQ(hash_name(c.name), c.bucket) << c.name;
}

// A reader builds a name's key character by character; a lookup by text
// alone makes it from the whole name.  Both must find the same slot and the
// same bucket.
TEST(NameKey, IsTheSameBuiltCharacterByCharacter) {
  std::string name;
  for (std::size_t length = 0; length <= 40; ++length) {
    NameHash hash;
    for (char c : name) hash.add(static_cast<unsigned char>(c));
    NameKey built = name_key(hash);
    NameKey whole = name_key(name.c_str(), name.size());
    EXPECT_EQ(built.length, length);
    EXPECT_EQ(built.hash, whole.hash) << name;
    EXPECT_NE(whole.hash, 0u);
    EXPECT_EQ(built.bucket, hash_name(name.c_str())) << name;
    EXPECT_EQ(whole.bucket, hash_name(name.c_str())) << name;
    name += static_cast<char>("AZ_09\xE9"[length % 6]);
  }
}

TEST(HashName, WrapsAt16Bits) {
  // 40 'Z's overflow any 16-bit intermediate many times over.
  std::string name(40, 'Z');
  std::uint16_t h = 0;
  for (char c : name) h = static_cast<std::uint16_t>(h * 4 + c);
  EXPECT_EQ(hash_name(name.c_str()), h % 265u);
}

TEST_F(RegisterTableTest, PredefinedRegistersAloneInTableOrder) {
  std::vector<std::string> names = file_order();
  ASSERT_EQ(names.size(), 31u);
  EXPECT_EQ(names.front(), "A");
  EXPECT_EQ(names[2], "DPTR");
  EXPECT_EQ(names[21], "_PC");
  EXPECT_EQ(names.back(), "B");
}

TEST_F(RegisterTableTest, UserRegistersVisitedBucketByBucketInDefinitionOrder) {
  define("PA1");   // bucket 264
  define("SCON");  // bucket 153
  define("SBUF");  // bucket 153, after SCON although it sorts first
  define("P1");    // bucket 104
  define("PA2");   // bucket 0
  EXPECT_EQ(user_order(),
            (std::vector<std::string>{"PA2", "P1", "SCON", "SBUF", "PA1"}));
}

TEST_F(RegisterTableTest, LookupTellsPredefinedUserAndUnknownApart) {
  RegisterRecord* p1 = define("P1");
  LookupResult psw = lookup_register("PSW");
  EXPECT_EQ(psw.found, LookupResult::PREDEFINED);
  EXPECT_STREQ(psw.predefined->name, "PSW");
  EXPECT_EQ(psw.predefined->value, 0xD0);
  EXPECT_EQ(lookup_register("psw").found, LookupResult::NONE);  // names arrive folded
  // The longest predefined names, and longer ones that begin like them.
  EXPECT_EQ(lookup_register("R4567").found, LookupResult::PREDEFINED);
  EXPECT_EQ(lookup_register("R0123").predefined->value, 19);
  EXPECT_EQ(lookup_register("R45670").found, LookupResult::NONE);
  EXPECT_EQ(lookup_register("_VFP_").found, LookupResult::NONE);
  LookupResult user = lookup_register("P1");
  ASSERT_EQ(user.found, LookupResult::USER);
  EXPECT_EQ(user.node->record, p1);
  EXPECT_EQ(lookup_register("P2").found, LookupResult::NONE);
  EXPECT_EQ(lookup_register("P").found, LookupResult::NONE);
  EXPECT_EQ(lookup_register("P10").found, LookupResult::NONE);
}

TEST_F(RegisterTableTest, LookupFindsTheFirstOfEqualNames) {
  // The table does not refuse duplicates; the first definition answers.
  RegisterRecord* first = define("P1", 0x90);
  define("P1", 0x91);
  LookupResult found = lookup_register("P1");
  ASSERT_EQ(found.found, LookupResult::USER);
  EXPECT_EQ(found.node->record, first);
}

TEST_F(RegisterTableTest, ThousandsOfRegistersAllFoundAndChainsInOrder) {
  // Thousands of names spread over the chains: every chain keeps the order
  // of definition, and the index finds every name again, with its record.
  // Now and then a node is taken from the pool outside the table, so the
  // table's nodes do not all lie one after another; guesses of what is to
  // come make the index grow in larger steps.
  std::vector<std::string> names;
  std::vector<const RegisterRecord*> records;
  for (int i = 0; i < 5000; ++i) {
    names.push_back("R_" + std::to_string(i));
    if (i % 7 == 3) new_node();
    if (i == 300) expect_more_registers(2000);
    if (i == 3000) expect_more_registers(100000);
    records.push_back(define(names.back().c_str()));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    LookupResult found = lookup_register(names[i].c_str());
    ASSERT_EQ(found.found, LookupResult::USER) << names[i];
    EXPECT_EQ(found.node->record, records[i]) << names[i];
  }
  for (std::size_t bucket = 0; bucket < HASH_BUCKETS; ++bucket) {
    int previous = -1;
    for (const ChainNode* node = chain_head(bucket); node; node = node->next) {
      EXPECT_EQ(hash_name(node->record->name), bucket);
      int number = std::stoi(node->record->name + 2);
      EXPECT_GT(number, previous);
      previous = number;
    }
  }
  EXPECT_EQ(register_totals.register_count, 5000u);
}

TEST_F(RegisterTableTest, NextDefinedFollowsTheOrderOfDefinition) {
  define("P1");
  new_node();  // a node that is not the table's, between two of its own
  define("P2");
  for (int i = 0; i < 300; ++i) define(("R_" + std::to_string(i)).c_str());
  EXPECT_FALSE(is_next_defined("P2"));  // not yet: P1 comes first
  EXPECT_FALSE(is_next_defined("PSW"));
  EXPECT_TRUE(is_next_defined("P1"));
  EXPECT_FALSE(is_next_defined("P1"));
  EXPECT_TRUE(is_next_defined("P2"));
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(is_next_defined(("R_" + std::to_string(i)).c_str())) << i;
  EXPECT_FALSE(is_next_defined("R_0"));  // past the last
  clear_register_table();
  define("P3");
  EXPECT_TRUE(is_next_defined("P3"));
}

TEST_F(RegisterTableTest, TotalsCountEachNameWithItsTwoFrameBytes) {
  define("P1");
  define("TCON");
  EXPECT_EQ(register_totals.register_count, 2u);
  EXPECT_EQ(register_totals.name_bytes, 4u + 6u);
  reset_totals();
  EXPECT_EQ(register_totals.register_count, 0u);
  EXPECT_EQ(register_totals.name_bytes, 0u);
}

TEST_F(RegisterTableTest, TotalsThatTheHeaderCannotHoldAreFatal) {
  // Room must stay for the 31 predefined registers and their 145 name bytes.
  register_totals.register_count = UINT32_MAX - 31;
  EXPECT_EXIT(
      {
        run_state.report_stream = stderr;
        define("P1");
      },
      testing::ExitedWithCode(1),
      "^FATAL: too many registers for one register data file\n$");
  register_totals.register_count = UINT32_MAX - 32;
  register_totals.name_bytes = UINT32_MAX - 145 - 3;
  EXPECT_EXIT(
      {
        run_state.report_stream = stderr;
        define("P1");
      },
      testing::ExitedWithCode(1), "too many registers");
  define("P");  // exactly fills both
  EXPECT_EQ(register_totals.register_count, UINT32_MAX - 31);
  EXPECT_EQ(register_totals.name_bytes, UINT32_MAX - 145);
}

}  // namespace
