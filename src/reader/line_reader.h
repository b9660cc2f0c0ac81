// Reading a definition file line by line, with the text-mode rules the files
// rely on on every platform: CR LF is one line feed, the first Ctrl-Z ends the
// file.
#ifndef SFRTAB_READER_LINE_READER_H
#define SFRTAB_READER_LINE_READER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "rules/definition_format.h"

// The stream is read in chunks of up to this size, never a byte at a time.
// A pipe, a FIFO or a terminal gives what it holds, often less: that is
// worked on at once, so each line is handled as soon as it has arrived.
constexpr std::size_t READ_CHUNK_SIZE = 65536;

constexpr unsigned char CTRL_Z = 0x1A;

// Room before the chunk for the start of a line that the last chunk ended in
// the middle of.  Whether a line is too long is known after at most
// MAX_LINE_LENGTH + 2 bytes (200 characters, a carriage return and what
// follows it), so no more than that is ever carried over.
constexpr std::size_t LINE_CARRY_SIZE = 256;
static_assert(LINE_CARRY_SIZE >= MAX_LINE_LENGTH + 2);

// The reader's buffer goes on for this many bytes after the last byte read,
// all of them 0, so that a scan of a line may read sixteen bytes at once at
// any place up to its end.
constexpr std::size_t LINE_SCAN_PADDING = 16;

// How many complete lines the reader finds ahead of the next one it hands
// out, for a caller that looks at their words early.
constexpr std::size_t LOOK_AHEAD_LINES = 32;

// No place in the look-ahead: the line was not found ahead.
constexpr std::size_t NOT_AHEAD = LOOK_AHEAD_LINES;

// A line as the text-mode rules make it, in the reader's buffer: its line
// feed is the last of its length bytes, and a last line without one is
// followed by a NUL.  So every word of it ends inside it.  At least
// LINE_SCAN_PADDING bytes may be read after its end.  Valid until the next
// call of read_line.
struct Line {
  const char* text = nullptr;
  std::size_t length = 0;
  // For a line found ahead: its place among the lines found ahead, below
  // LOOK_AHEAD_LINES, the same when look_ahead finds it and when read_line
  // hands it out, and no other line's until then.  A caller may keep what
  // it learnt of the line early under that number.
  std::size_t ahead_slot = NOT_AHEAD;
};

// The reading state of one stream.  Bytes data[next, filled) are read but
// not yet handed out, and LINE_SCAN_PADDING NULs follow them.  The reader
// owns the stream from its start: a stream with a descriptor is read through
// the descriptor, past anything stdio might have buffered.
struct LineReader {
  std::FILE* stream = nullptr;
  std::size_t next = 0;
  std::size_t filled = 0;
  // ENDED by the end of the file or a Ctrl-Z, FAILED by a failed read; no
  // read is made after either.
  enum { READING, ENDED, FAILED } state = READING;
  std::uint64_t bytes_read = 0;  // from the stream, in all
  // The lines found ahead of next, oldest first: where each ends in data
  // (after its line feed) and its length.
  struct Found {
    std::uint32_t end;
    std::uint32_t length;
  };
  Found ahead[LOOK_AHEAD_LINES];
  std::size_t ahead_first = 0;
  std::size_t ahead_count = 0;
  char data[LINE_CARRY_SIZE + READ_CHUNK_SIZE + LINE_SCAN_PADDING];
};

enum class LineRead {
  LINE,      // a line, with its line feed unless it is the last one
  TOO_LONG,  // reported and skipped
  END,       // nothing left
};

// Hands out the next line.  A line longer than MAX_LINE_LENGTH gets ERROR
// "line too long", and all of it, up to and including its line feed, is
// skipped, so that it counts as one line.  A NUL byte is kept in the line
// like any other byte, so it ends the text that the words are taken from;
// the bytes after it still count towards the length.  FATAL "read error"
// when reading fails, then or at any point before the line is complete.
// Reads more from the stream only when the bytes it holds end before the
// line does.
LineRead read_line(LineReader& reader, Line& line);

// Finds complete lines of normal length among the bytes already read, those
// that read_line has not handed out yet and no earlier call has found,
// without reading; copies up to max of them into found and answers how many.
// read_line hands them out in turn, the same text at the same place.  Stops
// before a line that is too long, and when LOOK_AHEAD_LINES lines found are
// waiting.
std::size_t look_ahead(LineReader& reader, Line* found, std::size_t max);

#endif
