/*
 * Runs the header's template with an empty callback, dropping the length.
 */
#include "tokenizer.h"

std::size_t next_token(const char* position, char (&token)[LINE_BUFFER_SIZE]) {
  std::size_t length;
  return next_token(position, token, length, [](char) {});
}
