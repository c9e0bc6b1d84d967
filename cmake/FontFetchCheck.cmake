# Checks tools/fetch-fonts.sh offline on a package tarball made here: a right checksum
# installs the font, a present font is reused without its package, a wrong checksum fails
# with a message that names the file and both checksums.
# Usage: cmake -DFETCH=<script> -DWORK=<scratch folder> -P FontFetchCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/package ${WORK}/out/packages)
file(WRITE ${WORK}/package/Face.ttf "not really a font")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${WORK}/out/packages/test-fonts-1.0.tgz package
    WORKING_DIRECTORY ${WORK})
file(SHA256 ${WORK}/package/Face.ttf good)
set(bad 0000000000000000000000000000000000000000000000000000000000000000)

function(fetch checksum result_var output_var)
    file(WRITE ${WORK}/list.txt "# test list\n@test/fonts 1.0 Face.ttf Face-Regular.ttf ${checksum}\n")
    execute_process(COMMAND bash ${FETCH} ${WORK}/list.txt ${WORK}/out
        RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
    set(${result_var} ${result} PARENT_SCOPE)
    set(${output_var} "${errors}" PARENT_SCOPE)
endfunction()

fetch(${good} result errors)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/out/Face-Regular.ttf)
    message(FATAL_ERROR "a right checksum must install the font: ${errors}")
endif()

file(REMOVE_RECURSE ${WORK}/out/packages)
fetch(${good} result errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "a font already present must be reused without fetching: ${errors}")
endif()

file(MAKE_DIRECTORY ${WORK}/out/packages)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${WORK}/out/packages/test-fonts-1.0.tgz package
    WORKING_DIRECTORY ${WORK})
fetch(${bad} result errors)
if(result EQUAL 0)
    message(FATAL_ERROR "a wrong checksum must fail the fetch")
endif()
foreach(expected "checksum mismatch for Face-Regular.ttf" "expected SHA-256 ${bad}" "got      SHA-256 ${good}")
    string(FIND "${errors}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the failure must say \"${expected}\", it said: ${errors}")
    endif()
endforeach()
