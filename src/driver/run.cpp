#include "run.h"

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
void run_pass(int pass, int argc, char** argv, int output_option_index) {
  run_state.current_pass = pass;
  for (int i = 1; i < argc; ++i) {
    if (i == output_option_index)
      ++i;
    else
      run_input_file(argv[i]);
  }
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

void run_input_file(const char* path) {
  std::FILE* input = std::fopen(path, "r");
  if (!input) {
    abort_if_interrupted();
    report_fatal("can't open '%s' for reading", path);
  }
  run_state.current_file = path;
  run_state.current_line = 0;
  read_definition_stream(input);
  run_state.current_file = nullptr;
  std::fclose(input);  // read-only: nothing is lost when closing fails
  abort_if_interrupted();
}

void run_sfrtab(int argc, char** argv) {
  arm_interrupt_handling();
  if (handle_startup_options(argc, argv, print_usage)) exit_with_status(0);
  OutputOption output = find_output_option(argc, argv);
  run_state.output_name = output.name ? output.name : DEFAULT_OUTPUT_NAME;
  reset_totals();
  run_pass(1, argc, argv, output.index);
  if (run_state.error_count == 0) run_pass(2, argc, argv, output.index);
  if (run_state.error_count == 0) write_register_file(run_state.output_name);
  exit_with_status(0);
}
