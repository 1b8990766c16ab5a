# Helpers every module uses, so that flags, include paths and output places stay the same
# everywhere. Headers are included from the project root: #include "platform/dos/dos_path.h".

# qrv_add_library(NAME SOURCES a.cpp b.cpp [LIBS dep ...])
function(qrv_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_LIBS)
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    endif()
endfunction()

# qrv_add_test(NAME SOURCES t.cpp [LIBS dep ...]) - a GoogleTest executable run by ctest.
# Only where QRV_BUILD_TESTS is on.
function(qrv_add_test name)
    if(NOT QRV_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
                         "QRV_SUITE_DIR=${QRV_SUITE_DIR};QRV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# qrv_add_fuzzer(NAME SOURCES f.cpp [LIBS dep ...])
# The source defines LLVMFuzzerTestOneInput. In the fuzz tree it becomes a libFuzzer binary in
# build-fuzz/fuzz/; in the other trees it is linked with a replay driver and ctest runs it over
# its seed corpus tests/fuzz/corpus/NAME/ (the regression cases); a tree without tests has none.
function(qrv_add_fuzzer name)
    if(NOT QRV_FUZZ AND NOT QRV_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name})
    if(QRV_FUZZ)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                 ${CMAKE_BINARY_DIR}/fuzz)
        set_property(GLOBAL APPEND PROPERTY QRV_FUZZERS ${name})
    else()
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
        add_test(NAME ${name}_corpus COMMAND ${name} ${corpus})
    endif()
endfunction()

# qrv_add_program(NAME SOURCES main.cpp [LIBS dep ...]) - a suite program, built into suite/ and
# by the target qrv_suite.
function(qrv_add_program name)
    if(NOT QRV_BUILD_PROGRAMS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QRV_SUITE_DIR})
    add_dependencies(qrv_suite ${name})
endfunction()

# qrv_add_suite_files(TARGET) - a target that makes files of the suite directory, built by the
# target qrv_suite.
function(qrv_add_suite_files target)
    add_dependencies(qrv_suite ${target})
endfunction()
