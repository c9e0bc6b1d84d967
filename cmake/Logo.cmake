# The maker's logo (resources/logo.png, drawn by tools/draw-logo.py), embedded as the
# binary-data library KalvoLogo (header KalvoLogoData.h).
juce_add_binary_data(KalvoLogo
    NAMESPACE KalvoLogoData
    HEADER_NAME KalvoLogoData.h
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/resources/logo.png)
target_link_libraries(CorvelEqualizer PRIVATE KalvoLogo)
