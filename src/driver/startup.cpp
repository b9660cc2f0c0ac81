/*
 * Scans the whole command line before acting, so the order and number of "-V" and "-?" make no
 * difference, then prints banner and usage and tells the caller whether to stop.
 */
#include "startup.h"

#include <cstdlib>
#include <cstring>

#include "banner.h"

namespace {

struct StartupRequest {
  bool version = false;
  bool usage = false;
};

// Every argument counts, also the one after "-o"; only exact words do.
StartupRequest find_startup_options(int argc, char** argv) {
  StartupRequest request;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], VERSION_OPTION) == 0) request.version = true;
    if (std::strcmp(argv[i], USAGE_OPTION) == 0) request.usage = true;
  }
  return request;
}

bool banner_silenced() {
  const char* value = std::getenv(BANNER_SWITCH_VARIABLE);
  return value && std::strcmp(value, BANNER_QUIET_VALUE) == 0;
}

}  // namespace

bool handle_startup_options(int argc, char** argv, UsagePrinter usage_printer) {
  StartupRequest request = find_startup_options(argc, argv);
  // "-V" outranks the quiet value, and the banner comes before the usage text.
  if (request.version || !banner_silenced()) print_banner();
  if (request.usage) usage_printer(stdout);
  return request.version || request.usage;
}

void print_usage(std::FILE* stream) {
  // fputs adds no line feed; the pieces bring their own.
  for (const char* piece : USAGE_TEXT) std::fputs(piece, stream);
}
