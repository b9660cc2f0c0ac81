// Runs a fuzz target's entry point once on every file named, and on every
// file directly inside a folder named, so that kept fuzz inputs run as tests
// in every build, without libFuzzer.  A broken property aborts; a run that
// finds no input at all fails too, so a wrong path cannot pass unseen.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);

namespace {

bool is_directory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The files directly inside dir, in name order so that runs repeat.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> files;
  DIR* stream = opendir(dir.c_str());
  fuzz_check(stream != nullptr, "cannot open an input folder");
  while (const dirent* entry = readdir(stream)) {
    std::string path = dir + "/" + entry->d_name;
    if (entry->d_name[0] != '.' && !is_directory(path)) files.push_back(path);
  }
  closedir(stream);
  std::sort(files.begin(), files.end());
  return files;
}

void replay(const std::string& path) {
  std::vector<std::uint8_t> bytes = load_file_bytes(path);
  std::fprintf(stderr, "replay %s (%zu bytes)\n", path.c_str(), bytes.size());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t inputs = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<std::string> files =
        is_directory(argv[i]) ? files_in(argv[i])
                              : std::vector<std::string>{argv[i]};
    for (const std::string& file : files) replay(file);
    inputs += files.size();
  }
  std::printf("%zu inputs replayed\n", inputs);
  return inputs > 0 ? 0 : 1;
}
