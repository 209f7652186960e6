#pragma once

#include <initializer_list>
#include <string>

namespace e2e {

// The Kolvane.exe under test, as a Windows path; set by the test program's main from its command line.
inline std::string g_programPath;

// The whole main of an end-to-end test program: takes GoogleTest's options, then exactly one
// argument for each of `paths`, stored there as Windows paths, and runs the tests.
//   int main(int argc, char** argv) { return e2e::RunTests(argc, argv, "name <Kolvane.exe>", {&g_exe}); }
int RunTests(int argc, char** argv, const char* usage, std::initializer_list<std::string*> paths);

}  // namespace e2e
