# The interface's fonts: fetched at configure time into the build tree from the pinned
# list in resources/fonts.txt (checksums verified, results reused by later runs) and
# embedded as the binary-data library KalvoFonts (header KalvoFontData.h).
set(KALVO_FONT_LIST ${CMAKE_CURRENT_SOURCE_DIR}/resources/fonts.txt)
set(KALVO_FONT_FETCH ${CMAKE_CURRENT_SOURCE_DIR}/tools/fetch-fonts.sh)
set(KALVO_FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KALVO_FONT_LIST} ${KALVO_FONT_FETCH})

execute_process(
    COMMAND bash ${KALVO_FONT_FETCH} ${KALVO_FONT_LIST} ${KALVO_FONT_DIR}
    RESULT_VARIABLE font_fetch_result)
if(NOT font_fetch_result EQUAL 0)
    message(FATAL_ERROR "Fetching the fonts listed in ${KALVO_FONT_LIST} failed (see above)")
endif()

file(STRINGS ${KALVO_FONT_LIST} font_lines REGEX "^[^#]")
set(font_files)
foreach(line IN LISTS font_lines)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(GET fields 3 font_file)
    list(APPEND font_files ${KALVO_FONT_DIR}/${font_file})
endforeach()

juce_add_binary_data(KalvoFonts
    NAMESPACE KalvoFontData
    HEADER_NAME KalvoFontData.h
    SOURCES ${font_files})
target_link_libraries(CorvelEqualizer PRIVATE KalvoFonts)

if(QUIRN_BUILD_TESTS)
    add_test(NAME FontFetch.VerifiesChecksumsAndReusesFetchedFonts
        COMMAND ${CMAKE_COMMAND} -DFETCH=${KALVO_FONT_FETCH} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/font-fetch-check
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/FontFetchCheck.cmake)
endif()
