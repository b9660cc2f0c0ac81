#include "run.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "reader/definition_reader.h"
#include "regfile/writer.h"
#include "table/register_table.h"
#include "report/diagnostics.h"
#include "report/interrupt.h"
#include "startup.h"

namespace {

// Every argument but the last "-o" and the word after it names an input file.
template <typename Action>
void for_each_input(int argc, char** argv, int output_option_index,
                    Action action) {
  for (int i = 1; i < argc; ++i) {
    if (i == output_option_index)
      ++i;
    else
      action(argv[i]);
  }
}

void run_pass(RegisterTable& table, int pass, int argc, char** argv,
              int output_option_index) {
  DefinitionReader reader(table, pass);
  for_each_input(argc, argv, output_option_index,
                 [&reader](const char* path) { run_input_file(reader, path); });
}

// The file itself, however it is spelled: links followed, as the opens do.
bool same_file(const struct stat& file, const char* path) {
  struct stat other;
  return stat(path, &other) == 0 && other.st_dev == file.st_dev &&
         other.st_ino == file.st_ino;
}

// FATAL "output file '%s' is also an input file" when the output names a
// regular file that an input argument names too: writing it would destroy
// that input once the run succeeds.  Only a regular file is refused: a
// device or a FIFO is written as it is, and an input that cannot be looked
// at is left to the pass to report.
void refuse_output_over_input(int argc, char** argv, OutputOption output,
                              const char* output_name) {
  struct stat target;
  if (stat(output_name, &target) != 0 || !S_ISREG(target.st_mode)) return;
  for_each_input(argc, argv, output.index, [&](const char* input) {
    if (same_file(target, input))
      report_fatal("output file '%s' is also an input file", output_name);
  });
}

}  // namespace

OutputOption find_output_option(int argc, char** argv) {
  OutputOption option;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0) {
      option.index = i;
      option.name = argv[i + 1];  // argv[argc] is null
      ++i;
    }
  }
  return option;
}

void run_input_file(DefinitionReader& reader, const char* path) {
  std::FILE* input = std::fopen(path, "r");
  if (!input) {
    abort_if_interrupted();
    report_fatal("can't open '%s' for reading", path);
  }
  run_state.current_file = path;
  run_state.current_line = 0;
  reader.read_stream(input);
  run_state.current_file = nullptr;
  std::fclose(input);  // read-only: nothing is lost when closing fails
  abort_if_interrupted();
}

void run_sfrtab(int argc, char** argv) {
  arm_interrupt_handling();
  if (handle_startup_options(argc, argv, print_usage)) exit_with_status(0);
  OutputOption output = find_output_option(argc, argv);
  const char* output_name = output.name ? output.name : DEFAULT_OUTPUT_NAME;
  refuse_output_over_input(argc, argv, output, output_name);
  RegisterTable table;
  // Every file is read twice.  Pass 1 defines the registers and reports
  // every fault; only when it found none does pass 2 read the same files
  // again, in the same order, so that a file that changed in between, or a
  // stream that gives other lines the second time, is checked once more
  // before anything is written: names already known pass in silence, new
  // ones are defined or reported.  A run with faults writes nothing.
  run_pass(table, 1, argc, argv, output.index);
  if (run_state.error_count == 0) run_pass(table, 2, argc, argv, output.index);
  if (run_state.error_count == 0) write_register_file(output_name, table);
  exit_with_status(0);
}
