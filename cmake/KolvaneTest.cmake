# kolvane_add_test(<name> SOURCES <files...> LIBS <targets...>)
# Adds a GoogleTest executable. Natively every test case becomes a ctest entry; under Wine the whole
# executable is one entry, because each Wine process start costs far more than the tests themselves.
include(GoogleTest)

function(kolvane_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${name})
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
    endif()
endfunction()
