// The end of a stream that sfrdump or sfrimport writes its product to, and
// the message of a refused write, the same in both.
#ifndef SFRTAB_OUTPUT_STREAM_END_H
#define SFRTAB_OUTPUT_STREAM_END_H

#include <cstdio>

// "PROGRAM: write error" on err, with ": " and the reason when errno gives
// one.  A refused write of this message changes nothing more.
void report_write_error(std::FILE* err, const char* program);

// Closes out.  Answers false, after report_write_error, when closing fails
// and no refused write of out has been reported before (the stream's error
// flag tells that one has).
bool close_output_stream(std::FILE* out, std::FILE* err, const char* program);

#endif
