// Reading a definition file line by line, with the text-mode rules the files
// rely on on every platform: CR LF is one line feed, the first Ctrl-Z ends the
// file.
#ifndef SFRTAB_READER_LINE_READER_H
#define SFRTAB_READER_LINE_READER_H

#include <cstddef>
#include <cstdio>

#include "tokenizer.h"

// The stream is read in chunks of this size, never a byte at a time.
constexpr std::size_t READ_CHUNK_SIZE = 65536;

// The reading state of one stream.  Bytes chunk[next, filled) are read from
// the stream but not yet handed out.
struct LineReader {
  std::FILE* stream = nullptr;
  std::size_t next = 0;
  std::size_t filled = 0;
  // ENDED by the end of the file or a Ctrl-Z, FAILED by a failed read; no
  // read is made after either.
  enum { READING, ENDED, FAILED } state = READING;
  unsigned char chunk[READ_CHUNK_SIZE];
};

enum class LineRead {
  LINE,      // a line, with its line feed unless it is the last one
  TOO_LONG,  // reported and skipped
  END,       // nothing left
};

// Reads the next line into line, NUL-terminated.  A line longer than
// MAX_LINE_LENGTH gets ERROR "line too long" and the rest of it, up to and
// including its line feed, is skipped, so that it counts as one line.  A NUL
// byte is kept in the line like any other byte, so it ends the text that the
// words are taken from; the bytes after it still count towards the length.
// FATAL "read error" when reading fails, then or at any point before the
// line is complete.
LineRead read_line(LineReader& reader, char (&line)[LINE_BUFFER_SIZE]);

#endif
