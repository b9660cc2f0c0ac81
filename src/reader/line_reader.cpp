#include "line_reader.h"

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cerrno>
#include <cstring>

#include "report/diagnostics.h"
#include "report/interrupt.h"

namespace {

// A stream with a descriptor is read with one read(2): a pipe, a FIFO or a
// terminal answers with what it holds instead of waiting until the chunk is
// full, and a regular file fills the chunk.
std::size_t read_from_descriptor(LineReader& reader, int descriptor,
                                 char* chunk) {
  ssize_t got;
  do {
    got = read(descriptor, chunk, READ_CHUNK_SIZE);
    // An interrupt makes a blocked read fail; that failure is the
    // interrupt's, not the file's.  Any other signal that broke the wait has
    // been dealt with by its handler, and the read is made again.
    abort_if_interrupted();
  } while (got < 0 && errno == EINTR);
  if (got > 0) return static_cast<std::size_t>(got);
  reader.state = got == 0 ? LineReader::ENDED : LineReader::FAILED;
  return 0;
}

// A stream without a descriptor (a memory stream) never waits, so fread's
// short count means the end or a failure.  Bytes that came before a failure
// are kept.
std::size_t read_from_stream(LineReader& reader, char* chunk) {
  std::size_t got = std::fread(chunk, 1, READ_CHUNK_SIZE, reader.stream);
  abort_if_interrupted();
  if (std::ferror(reader.stream))
    reader.state = LineReader::FAILED;
  else if (got < READ_CHUNK_SIZE)
    reader.state = LineReader::ENDED;
  return got;
}

// Keeps the bytes held (the start of a line), moved to just before the place
// of the chunk, and reads the next chunk after them.  Only called while
// reading and when no complete line is held, so none has been found ahead
// either.
void refill(LineReader& reader) {
  std::size_t held = reader.filled - reader.next;
  char* chunk = reader.data + LINE_CARRY_SIZE;
  std::memmove(chunk - held, reader.data + reader.next, held);
  reader.next = LINE_CARRY_SIZE - held;
  reader.filled = LINE_CARRY_SIZE;
  int descriptor = fileno(reader.stream);
  std::size_t got = descriptor >= 0
                        ? read_from_descriptor(reader, descriptor, chunk)
                        : read_from_stream(reader, chunk);
  // Nothing from a Ctrl-Z on is looked at, not even a failure that came
  // with the same chunk.
  if (void* stop = std::memchr(chunk, CTRL_Z, got)) {
    got = static_cast<std::size_t>(static_cast<char*>(stop) - chunk);
    reader.state = LineReader::ENDED;
  }
  reader.filled += got;
  reader.bytes_read += got;
  std::memset(reader.data + reader.filled, 0, LINE_SCAN_PADDING);
}

enum class Scan { COMPLETE, TOO_LONG, INCOMPLETE };

// The first line feed in [from, end), or null.  Lines are short and every
// line of both passes is looked for: sixteen bytes a step here, where
// memchr's call costs about as much as the search.  The buffer's padding
// makes reading up to fifteen bytes beyond end safe.
const char* find_line_feed(const char* from, const char* end) {
#if defined(__SSE2__)
  static_assert(LINE_SCAN_PADDING >= 16);
  const __m128i feeds = _mm_set1_epi8('\n');
  for (const char* p = from; p < end; p += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feeds)));
    if (end - p < 16) mask &= (1u << (end - p)) - 1;
    if (mask) return p + __builtin_ctz(mask);
  }
  return nullptr;
#else
  return static_cast<const char*>(std::memchr(from, '\n', end - from));
#endif
}

// Looks at the line that starts at data[from].  A complete line of normal
// length gets its end and length in found, and the carriage return of a
// CR LF becomes its line feed; since that changes where the line seems to
// end, each such line is found only once and then handed out or queued.
Scan find_line(LineReader& reader, std::size_t from, LineReader::Found& found) {
  char* start = reader.data + from;
  std::size_t held = reader.filled - from;
  char* feed = const_cast<char*>(find_line_feed(start, start + held));
  if (!feed) {
    // A carriage return as the 201st character may yet be a line end.
    bool too_long = held > MAX_LINE_LENGTH + 1 ||
                    (held == MAX_LINE_LENGTH + 1 &&
                     start[MAX_LINE_LENGTH] != '\r');
    return too_long ? Scan::TOO_LONG : Scan::INCOMPLETE;
  }
  std::size_t before = static_cast<std::size_t>(feed - start);
  bool cr_lf = before > 0 && feed[-1] == '\r';
  if (before - cr_lf > MAX_LINE_LENGTH) return Scan::TOO_LONG;
  if (cr_lf) feed[-1] = '\n';
  found.end = static_cast<std::uint32_t>(feed + 1 - reader.data);
  found.length = static_cast<std::uint32_t>(before - cr_lf + 1);
  return Scan::COMPLETE;
}

// Drops everything up to and including the next line feed, reading as far
// as it takes.
void skip_line(LineReader& reader) {
  for (;;) {
    const char* start = reader.data + reader.next;
    const void* feed = std::memchr(start, '\n', reader.filled - reader.next);
    if (feed) {
      reader.next = static_cast<std::size_t>(
          static_cast<const char*>(feed) + 1 - reader.data);
      return;
    }
    reader.next = reader.filled;
    if (reader.state == LineReader::FAILED) report_fatal("read error");
    if (reader.state == LineReader::ENDED) return;
    refill(reader);
  }
}

// No line feed is held and no more can come: what is left is the last line.
// A line partly read when reading failed is not handed out.
LineRead last_line(LineReader& reader, Line& line) {
  if (reader.state == LineReader::FAILED) report_fatal("read error");
  std::size_t held = reader.filled - reader.next;
  if (held == 0) return LineRead::END;
  line = {reader.data + reader.next, held};
  reader.next = reader.filled;
  if (held <= MAX_LINE_LENGTH) return LineRead::LINE;
  report_error("line too long");
  return LineRead::TOO_LONG;
}

LineRead hand_out(LineReader& reader, const LineReader::Found& found,
                  std::size_t ahead_slot, Line& line) {
  line = {reader.data + reader.next, found.length, ahead_slot};
  reader.next = found.end;
  return LineRead::LINE;
}

}  // namespace

LineRead read_line(LineReader& reader, Line& line) {
  if (reader.ahead_count > 0) {
    std::size_t slot = reader.ahead_first;
    reader.ahead_first = (slot + 1) % LOOK_AHEAD_LINES;
    --reader.ahead_count;
    return hand_out(reader, reader.ahead[slot], slot, line);
  }
  for (;;) {
    LineReader::Found found;
    switch (find_line(reader, reader.next, found)) {
      case Scan::COMPLETE:
        return hand_out(reader, found, NOT_AHEAD, line);
      case Scan::TOO_LONG:
        report_error("line too long");
        skip_line(reader);
        return LineRead::TOO_LONG;
      case Scan::INCOMPLETE:
        break;
    }
    if (reader.state != LineReader::READING) return last_line(reader, line);
    refill(reader);
  }
}

std::size_t look_ahead(LineReader& reader, Line* found, std::size_t max) {
  std::size_t count = 0;
  std::size_t from = reader.next;
  if (reader.ahead_count > 0) {
    std::size_t last =
        (reader.ahead_first + reader.ahead_count - 1) % LOOK_AHEAD_LINES;
    from = reader.ahead[last].end;
  }
  while (count < max && reader.ahead_count < LOOK_AHEAD_LINES) {
    std::size_t slot =
        (reader.ahead_first + reader.ahead_count) % LOOK_AHEAD_LINES;
    LineReader::Found& line = reader.ahead[slot];
    if (find_line(reader, from, line) != Scan::COMPLETE) break;
    found[count++] = {reader.data + from, line.length, slot};
    ++reader.ahead_count;
    from = line.end;
  }
  return count;
}
