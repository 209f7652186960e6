#pragma once

#include <cstddef>

// A whole UTF-8 text turned into code page 932 where it lies, at the speed of reading it: a table made
// once from the platform's strict conversions (core/cp932.h) gives each character its code, so a text
// converts exactly as Utf8ToCp932Exact converts it, without a call per character or per field.

// Converts the bytes of `text` from `skip` to `length` and writes them from text[0] on: code page 932
// never takes more bytes than UTF-8, so they fit, and `length` becomes their count. False, with the text
// and `length` untouched, when a byte is no part of valid UTF-8 or a character has no exact counterpart
// in code page 932 (one that converts back to another character).
bool Utf8ToCp932InPlace(char* text, size_t& length, size_t skip = 0);
