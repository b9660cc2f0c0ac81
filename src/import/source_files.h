// The input files of an import, read whole, with the identity that lets a
// file be read only once however it is named.
#ifndef SFRTAB_IMPORT_SOURCE_FILES_H
#define SFRTAB_IMPORT_SOURCE_FILES_H

#include <sys/types.h>

#include <string>
#include <string_view>

#include "input/whole_file.h"

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};


struct OpenedFile {
  int fd = -1;
  FileIdentity identity;
  mode_t type = 0;  // the S_IFMT bits: a regular file, a folder, a FIFO...
};

// Opens path for reading.  Answers false with errno set when it cannot.
// An included file is opened without waiting, since the open of a FIFO
// would wait for a writer: the includer reads only regular files.
enum class OpenWait { WAIT, NO_WAIT };
bool open_source_file(const std::string& path, OpenedFile& file,
                      OpenWait wait = OpenWait::WAIT);

// Reads the opened file to its end and closes it.  Answers false with
// errno set when reading fails.
bool read_opened_file(OpenedFile& file, WholeFile& buffer);

void close_opened_file(OpenedFile& file);

// Reads standard input to its end; answers false with errno set on failure.
bool read_standard_input(WholeFile& buffer);

// The folder part of path with its slash, "" for a bare file name.
std::string folder_of(std::string_view path);

#endif
