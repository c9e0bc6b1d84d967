# The project's own sources build with warnings as errors; JUCE's module sources,
# compiled into the same library, keep their own flags. The clang sanitizer builds turn
# -Werror off, since the normal build already enforces it.
option(QUIRN_WARNINGS_AS_ERRORS "Fail the build on a warning in the project's own sources" ON)
function(quirn_strict_warnings sources)
    set(flags -Wall -Wextra -Wshadow -Wnon-virtual-dtor)
    if(QUIRN_WARNINGS_AS_ERRORS)
        list(APPEND flags -Werror)
    endif()
    set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS "${flags}")
endfunction()

