# The project's own sources build with warnings as errors; JUCE's module sources,
# compiled into the same library, keep their own flags. The clang sanitizer builds turn
# -Werror off, since the normal build already enforces it.
option(QUIRN_WARNINGS_AS_ERRORS "Fail the build on a warning in the project's own sources" ON)
set(QUIRN_STRICT_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor)
if(QUIRN_WARNINGS_AS_ERRORS)
    list(APPEND QUIRN_STRICT_WARNINGS -Werror)
endif()

function(quirn_strict_warnings sources)
    set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS "${QUIRN_STRICT_WARNINGS}")
endfunction()

# For a target made of the project's own sources only. Unlike options set on its sources,
# these leave the sources free to be compiled in batches.
function(quirn_strict_target_warnings target)
    target_compile_options(${target} PRIVATE ${QUIRN_STRICT_WARNINGS})
endfunction()

