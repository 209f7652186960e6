#pragma once

#include <cstdio>
#include <string>

// The new files of the saves under way, so that a signal that ends the process (or the console being
// closed on Windows) removes them before it goes. Each step that makes, removes or puts such a file in
// place holds the record while it acts, so a clean-up never misses a file that is being made, and once
// the clean-up has begun no save makes another.
namespace staged_files {

// createNewStream on `path`, the file recorded when it was made.
std::FILE* CreateRecorded(const char* path);
// removeFile, and the record dropped.
void RemoveRecorded(const std::string& path);
// replaceFile of the staged file `from` over `to`; the record is dropped when it was put in place.
bool ReplaceRecorded(const std::string& from, const char* to);

// Every recorded file removed, and every later step of a save left waiting for the end of the
// process. For the platform's signal handling (staged_files_posix.cpp, staged_files_win.cpp), and
// for tests.
void RemoveAllAndHold();

}  // namespace staged_files

// Makes SIGTERM, SIGINT and SIGHUP (Ctrl+C, Ctrl+Break and closing the console on Windows) remove the
// staged files first, then end the process as the signal would have. Call once, from the main thread
// before it starts any other; false when the handling could not be set up, the signals then keeping
// their default action.
bool RemoveStagedFilesOnSignals();
