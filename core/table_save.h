#pragma once

#include <cstdio>

#include "core/table.h"

// Writes the table as CRLF-terminated, unquoted CSV to an open stream and flushes it; false when any
// write or the flush fails. It writes what it is given: callers that need the table back check it with
// FindUnstorableCell first.
bool WriteTable(std::FILE* stream, TableView table, TextForm form = TextForm::kCp932);

// Saves through a new file beside `path` that then replaces it in one step (SaveFile). False, with the
// file at `path` as it was, when FindUnstorableCell refuses the table (nothing is written), or when the
// save fails.
// In the UTF-8 form the file starts with the byte order mark; a text that does not decode as code page
// 932 then fails the write.
bool SaveTable(const char* path, TableView table, TextForm form = TextForm::kCp932);
