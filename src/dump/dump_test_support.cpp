/*
 * Builds register contents in memory and captures what a printer writes as a string, so that tests
 * need no files on disk. Trouble while capturing fails the running test without ending it.
 */
#include "dump_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "rules/register_rules.h"

RegfileContents file_of(std::vector<RegfileRegister> registers) {
  RegfileContents contents;
  contents.registers = std::move(registers);
  return contents;
}

RegfileContents with_predefined(std::vector<RegfileRegister> user) {
  RegfileContents contents;
  for (const RegisterRecord& record : PREDEFINED_REGISTERS)
    contents.registers.push_back({record.name, record.kind, record.value});
  contents.registers.insert(contents.registers.end(), user.begin(), user.end());
  return contents;
}

std::string output_of(const std::function<bool(std::FILE*)>& print) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  EXPECT_NE(out, nullptr);
  if (!out) return "";
  EXPECT_TRUE(print(out));
  // Closing settles data and size; only then can the text be copied.
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  return text;
}
