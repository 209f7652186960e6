/*
 * Lets GoogleTest take its own options out of the command line first, so that the count check sees
 * just the paths, each stored before the tests run.
 */
#include "test_main.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "driver.h"

namespace e2e {

int RunTests(int argc, char** argv, const char* usage, std::initializer_list<std::string*> paths) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != static_cast<int>(paths.size()) + 1) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    int argument = 1;
    for (std::string* path : paths)
        *path = WindowsPath(argv[argument++]);
    return RUN_ALL_TESTS();
}

}  // namespace e2e
