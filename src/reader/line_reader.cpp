#include "line_reader.h"

#include "report/diagnostics.h"
#include "report/interrupt.h"

namespace {

constexpr int NO_BYTE = -1;

constexpr unsigned char CTRL_Z = 0x1A;

// Fetches the next chunk; answers whether it holds any byte.
bool fill_chunk(LineReader& reader) {
  reader.next = 0;
  reader.filled = 0;
  if (reader.state != LineReader::READING) return false;
  reader.filled =
      std::fread(reader.chunk, 1, sizeof reader.chunk, reader.stream);
  // An interrupt makes a blocked read fail; that failure is the interrupt's,
  // not the file's.
  abort_if_interrupted();
  if (std::ferror(reader.stream))
    reader.state = LineReader::FAILED;
  else if (reader.filled < sizeof reader.chunk)
    reader.state = LineReader::ENDED;
  return reader.filled > 0;
}

int next_raw_byte_after_refill(LineReader& reader) {
  if (!fill_chunk(reader)) {
    if (reader.state == LineReader::FAILED) report_fatal("read error");
    return NO_BYTE;
  }
  return reader.chunk[reader.next++];
}

// The next byte as read from the stream, or NO_BYTE at the end.  Bytes that
// arrived before a failure are handed out first; the failure is reported
// when the reader needs a byte beyond them.  Kept apart from the refill so
// that it is inlined: it runs for every byte.
inline int next_raw_byte(LineReader& reader) {
  if (reader.next == reader.filled) return next_raw_byte_after_refill(reader);
  return reader.chunk[reader.next++];
}

int peek_raw_byte(LineReader& reader) {
  int c = next_raw_byte(reader);
  if (c != NO_BYTE) --reader.next;
  return c;
}

// The text-mode rules for the two bytes they act on, Ctrl-Z and carriage
// return, c having just been read.
int apply_text_mode(LineReader& reader, int c) {
  if (c == CTRL_Z) {
    // Nothing from here on is read or looked at, not even a failure that
    // came with the same chunk.
    reader.state = LineReader::ENDED;
    reader.next = reader.filled;
    return NO_BYTE;
  }
  if (c == '\r' && peek_raw_byte(reader) == '\n') c = next_raw_byte(reader);
  return c;
}

// The next byte after the text-mode rules, or NO_BYTE at the end.  Small
// enough to be inlined: it runs for every byte.
inline int next_text_byte(LineReader& reader) {
  int c = next_raw_byte(reader);
  if (c == CTRL_Z || c == '\r') return apply_text_mode(reader, c);
  return c;
}

void skip_rest_of_line(LineReader& reader) {
  for (int c = next_text_byte(reader); c != NO_BYTE && c != '\n';)
    c = next_text_byte(reader);
}

}  // namespace

LineRead read_line(LineReader& reader, char (&line)[LINE_BUFFER_SIZE]) {
  std::size_t length = 0;
  int c = NO_BYTE;
  while (length <= MAX_LINE_LENGTH && (c = next_text_byte(reader)) != NO_BYTE) {
    line[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  line[length] = '\0';
  if (length == 0) return LineRead::END;
  if (length > MAX_LINE_LENGTH && c != '\n') {
    report_error("line too long");
    skip_rest_of_line(reader);
    return LineRead::TOO_LONG;
  }
  return LineRead::LINE;
}
