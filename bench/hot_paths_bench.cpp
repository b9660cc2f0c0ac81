// Benchmarks of the functions every definition line goes through, and of
// writing a large register data file.  Built with -DSFRTAB_BENCH=ON; run by
// hand:  ./hot_paths_bench [--benchmark_filter=REGEX]

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "report/diagnostics.h"
#include "reader/number.h"
#include "reader/tokenizer.h"
#include "regfile/format.h"
#include "regfile/writer.h"
#include "table/register_table.h"

namespace {

constexpr std::size_t MILLION = 1000000;

// Lines as the bundled and the generated files have them.
constexpr const char* LINES[] = {
    "P1          DATA  90H      ; port 1\n",
    "TCON_3F2\tBIT\t10001000B\n",
    "  scon_a91     data  152t\r\n",
    "AUXR_7ZK        DATA  0X8EH         ; status flags (read only)\n",
};

void BM_next_token(benchmark::State& state) {
  char token[LINE_BUFFER_SIZE];
  std::size_t words = 0;
  for (auto _ : state) {
    for (const char* line : LINES) {
      const char* at = line;
      for (int i = 0; i < 4; ++i) {  // name, directive, value, the rest
        at += next_token(at, token);
        benchmark::DoNotOptimize(token);
      }
      words += 4;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(words));
}
BENCHMARK(BM_next_token);

void BM_parse_number(benchmark::State& state) {
  static constexpr const char* WORDS[] = {
      "90H", "0A8H", "10001000B", "10011001Y", "220O",
      "152D", "152T", "152", "+99H", "0X8EH",
  };
  char word[LINE_BUFFER_SIZE];
  std::size_t parsed = 0;
  for (auto _ : state) {
    for (const char* text : WORDS) {
      std::strcpy(word, text);  // the suffix is cut off in place
      std::uint16_t value = 0;
      benchmark::DoNotOptimize(parse_number(word, &value));
      benchmark::DoNotOptimize(value);
    }
    parsed += std::size(WORDS);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(parsed));
}
BENCHMARK(BM_parse_number);

std::vector<std::string> register_names(std::size_t count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    names.push_back("REG_" + std::to_string(i));
  return names;
}

void BM_hash_name(benchmark::State& state) {
  std::vector<std::string> names = register_names(1024);
  std::size_t hashed = 0;
  for (auto _ : state) {
    for (const std::string& name : names)
      benchmark::DoNotOptimize(hash_name(name.c_str()));
    hashed += names.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(hashed));
}
BENCHMARK(BM_hash_name);

// The names and the table of a million user registers, made once for the
// benchmarks that need them; the process keeps them to the end.
struct MillionRegisters {
  std::vector<std::string> names = register_names(MILLION);
  RegisterTable table;

  MillionRegisters() {
    for (std::size_t i = 0; i < names.size(); ++i) {
      RegisterRecord* record = table.new_record();
      record->name = names[i].c_str();
      record->kind = i % 3 ? KIND_SFR : KIND_SFRBIT;
      record->value = static_cast<std::uint16_t>(SFR_ADDRESS_FIRST + i % 128);
      table.add_register(record);
    }
  }
};

MillionRegisters& million_registers() {
  static MillionRegisters& made = *new MillionRegisters;
  return made;
}

// Names are looked up in a scattered order, as later files refer to earlier
// ones; the argument picks known names (1) or unknown ones (0).
void BM_lookup_register(benchmark::State& state) {
  const std::vector<std::string>& names = million_registers().names;
  const RegisterTable& table = million_registers().table;
  bool known = state.range(0) != 0;
  std::vector<std::string> probes;
  for (std::size_t i = 0; i < 4096; ++i) {
    std::size_t pick = (i * 2654435761u) % names.size();
    probes.push_back(known ? names[pick] : names[pick] + "_X");
  }
  std::size_t looked_up = 0;
  for (auto _ : state) {
    for (const std::string& name : probes)
      benchmark::DoNotOptimize(table.lookup(name.c_str()));
    looked_up += probes.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(looked_up));
}
BENCHMARK(BM_lookup_register)->Arg(1)->Arg(0);

// The whole register data file of a million user registers, into a scratch
// file that is replaced each time.
void BM_write_register_file(benchmark::State& state) {
  const RegisterTable& table = million_registers().table;
  std::string path = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  path += "/hot_paths_bench_" + std::to_string(getpid()) + ".dat";
  for (auto _ : state) write_register_file(path.c_str(), table);
  unlink(path.c_str());  // a scratch file left behind harms no figure
  std::size_t bytes = REGFILE_HEADER_SIZE + table.totals().name_bytes +
                      3 * std::size_t{table.totals().register_count};
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_write_register_file)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
