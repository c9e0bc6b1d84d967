# The project's own sources build with warnings as errors; JUCE's module sources,
# compiled into the same library, keep their own flags.
function(quirn_strict_warnings sources)
    set_source_files_properties(${sources} PROPERTIES
        COMPILE_OPTIONS "-Wall;-Wextra;-Wshadow;-Wnon-virtual-dtor;-Werror")
endfunction()

