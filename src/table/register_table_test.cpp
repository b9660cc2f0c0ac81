#include "table/register_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/diagnostics.h"

namespace {

class RegisterTableTest : public testing::Test {
 public:
  void SetUp() override { reset_run_state(); }

  static RegisterRecord* define(RegisterTable& table, const char* name,
                                std::uint16_t value = 0x90) {
    RegisterRecord* record = table.new_record();
    record->name = name;
    record->kind = KIND_SFR;
    record->value = value;
    table.add_register(record);
    return record;
  }
  RegisterRecord* define(const char* name, std::uint16_t value = 0x90) {
    return define(table, name, value);
  }
  std::vector<std::string> file_order() const {
    std::vector<std::string> names;
    table.visit_registers([&](const RegisterRecord& r) { names.push_back(r.name); });
    return names;
  }
  std::vector<std::string> user_order() const {
    std::vector<std::string> names = file_order();
    return {names.begin() + PREDEFINED_COUNT, names.end()};
  }

  RegisterTable table;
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
  RegisterTable table;
  std::string name;
  for (std::size_t length = 0; length <= 40; ++length) {
    NameHash hash = table.new_hash();
    for (char c : name) hash.add(static_cast<unsigned char>(c));
    NameKey built = RegisterTable::key(hash);
    NameKey whole = table.key(name.c_str(), name.size());
    EXPECT_EQ(built.length, length);
    EXPECT_EQ(built.hash, whole.hash) << name;
    EXPECT_NE(whole.hash, 0u);
    EXPECT_EQ(built.bucket, hash_name(name.c_str())) << name;
    EXPECT_EQ(whole.bucket, hash_name(name.c_str())) << name;
    name += static_cast<char>("AZ_09\xE9"[length % 6]);
  }
}

TEST(HashName, WrapsAt16Bits) {
  // Long names overflow any 16-bit intermediate many times over; a wider
  // one, or one that saturates, gives other buckets.
  struct Case {
    const char* name;
    std::size_t bucket;
  } cases[] = {
      {"ZZZZZZZZ", 51},  // 0x1DFFE2 kept as 0xFFE2 = 65506
      // Each character is shifted out after eight more: only the last eight
      // count.
      {"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", 51},
      {"AZZZZZZZZ", 51},
      {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 231},  // -87381 kept as 43691
  };
  for (const Case& c : cases) EXPECT_EQ(hash_name(c.name), c.bucket) << c.name;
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
  LookupResult psw = table.lookup("PSW");
  EXPECT_EQ(psw.found, LookupResult::PREDEFINED);
  EXPECT_STREQ(psw.predefined->name, "PSW");
  EXPECT_EQ(psw.predefined->value, 0xD0);
  EXPECT_EQ(table.lookup("psw").found, LookupResult::NONE);  // names arrive folded
  // The longest predefined names, and longer ones that begin like them.
  EXPECT_EQ(table.lookup("R4567").found, LookupResult::PREDEFINED);
  EXPECT_EQ(table.lookup("R0123").predefined->value, 19);
  EXPECT_EQ(table.lookup("R45670").found, LookupResult::NONE);
  EXPECT_EQ(table.lookup("_VFP_").found, LookupResult::NONE);
  LookupResult user = table.lookup("P1");
  ASSERT_EQ(user.found, LookupResult::USER);
  EXPECT_EQ(user.node->record, p1);
  EXPECT_EQ(table.lookup("P2").found, LookupResult::NONE);
  EXPECT_EQ(table.lookup("P").found, LookupResult::NONE);
  EXPECT_EQ(table.lookup("P10").found, LookupResult::NONE);
}

TEST_F(RegisterTableTest, LookupFindsTheFirstOfEqualNames) {
  // The table does not refuse duplicates; the first definition answers.
  RegisterRecord* first = define("P1", 0x90);
  define("P1", 0x91);
  LookupResult found = table.lookup("P1");
  ASSERT_EQ(found.found, LookupResult::USER);
  EXPECT_EQ(found.node->record, first);
}

TEST_F(RegisterTableTest, ThousandsOfRegistersAllFoundAndChainsInOrder) {
  // Thousands of names spread over the chains: every chain keeps the order
  // of definition, and the index finds every name again, with its record.
  // Guesses of what is to come make the index grow in larger steps.
  std::vector<std::string> names;
  std::vector<const RegisterRecord*> records;
  for (int i = 0; i < 5000; ++i) {
    names.push_back("R_" + std::to_string(i));
    if (i == 300) table.expect_more_registers(2000);
    if (i == 3000) table.expect_more_registers(100000);
    records.push_back(define(names.back().c_str()));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    LookupResult found = table.lookup(names[i].c_str());
    ASSERT_EQ(found.found, LookupResult::USER) << names[i];
    EXPECT_EQ(found.node->record, records[i]) << names[i];
  }
  for (std::size_t bucket = 0; bucket < HASH_BUCKETS; ++bucket) {
    int previous = -1;
    for (const ChainNode* node = table.chain_head(bucket); node; node = node->next) {
      EXPECT_EQ(hash_name(node->record->name), bucket);
      int number = std::stoi(node->record->name + 2);
      EXPECT_GT(number, previous);
      previous = number;
    }
  }
  EXPECT_EQ(table.totals().register_count, 31u + 5000u);
}

TEST_F(RegisterTableTest, DefinedPlacesFollowTheOrderOfDefinition) {
  // More than one pool block of nodes, so that the walk crosses blocks.
  std::vector<std::string> names = {"P1", "P2"};
  for (int i = 0; i < 300; ++i) names.push_back("R_" + std::to_string(i));
  for (const std::string& name : names) define(name.c_str());
  std::size_t place = RegisterTable::FIRST_DEFINED;
  for (const std::string& name : names) {
    const RegisterRecord* record = table.defined_at(place);
    ASSERT_NE(record, nullptr) << name;
    EXPECT_EQ(record->name, name);
    place = table.next_defined(place);
  }
  EXPECT_EQ(table.defined_at(place), nullptr);  // past the last
}

// Nodes that do not lie one after another start new runs of numbers, which
// leaves gaps that the walk in the order of definition steps over.
TEST(NodeNumbers, StepOverTheGapsBetweenRuns) {
  ChainNode nodes[8] = {};
  NodeNumbers numbers;
  std::vector<std::uint32_t> given;
  for (int i : {0, 1, 2, 5, 6, 3}) given.push_back(numbers.number(&nodes[i]));
  EXPECT_EQ(given, (std::vector<std::uint32_t>{0, 1, 2, 256, 257, 512}));
  std::vector<ChainNode*> walked;
  for (std::size_t n = NodeNumbers::FIRST; numbers.is_number(n); n = numbers.next(n))
    walked.push_back(numbers.node(static_cast<std::uint32_t>(n)));
  EXPECT_EQ(walked, (std::vector<ChainNode*>{&nodes[0], &nodes[1], &nodes[2],
                                              &nodes[5], &nodes[6], &nodes[3]}));
  EXPECT_FALSE(numbers.is_number(3));
  EXPECT_FALSE(numbers.is_number(513));
}

TEST_F(RegisterTableTest, TotalsCountEachNameWithItsTwoFrameBytes) {
  // The predefined registers from the start: 31 names of 145 bytes in all.
  EXPECT_EQ(table.totals().register_count, 31u);
  EXPECT_EQ(table.totals().name_bytes, 145u);
  define("P1");
  define("TCON");
  EXPECT_EQ(table.totals().register_count, 33u);
  EXPECT_EQ(table.totals().name_bytes, 145u + 4u + 6u);
}

TEST(RegisterTableLimits, TotalsThatTheHeaderCannotHoldAreFatal) {
  reset_run_state();
  RegisterTable full({UINT32_MAX, 0});
  EXPECT_EXIT(
      {
        run_state.report_stream = stderr;
        RegisterTableTest::define(full, "P1");
      },
      testing::ExitedWithCode(1),
      "^FATAL: too many registers for one register data file\n$");
  RegisterTable almost({UINT32_MAX - 1, UINT32_MAX - 3});
  EXPECT_EXIT(
      {
        run_state.report_stream = stderr;
        RegisterTableTest::define(almost, "P1");
      },
      testing::ExitedWithCode(1), "too many registers");
  RegisterTableTest::define(almost, "P");  // exactly fills both
  EXPECT_EQ(almost.totals().register_count, UINT32_MAX);
  EXPECT_EQ(almost.totals().name_bytes, UINT32_MAX);
}

}  // namespace
