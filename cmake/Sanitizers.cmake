# Sanitizer builds instrument every target, JUCE's module sources included, so that a
# fault inside JUCE code called by the project is caught too. Any report is fatal:
# nothing is allowed to recover and carry on.
if(QUIRN_SANITIZE)
    add_compile_options(-fsanitize=${QUIRN_SANITIZE} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${QUIRN_SANITIZE} -fno-sanitize-recover=all)
endif()

# The fuzz targets need clang's libFuzzer. Every object gets libFuzzer's coverage
# instrumentation; only the fuzz executables link libFuzzer's main, so the unit tests
# of the same build folder still run as ordinary programs.
if(QUIRN_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "QUIRN_BUILD_FUZZERS needs clang (configure with CMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
