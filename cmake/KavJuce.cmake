# The framework's modules are source-only interface libraries: every target that links one
# compiles its sources again. We compile them once into a static library per role and export
# only their include paths and definitions, so our subsystem libraries, the plug-in and the
# tests share one copy.

# Debian's framework package is built without its bundled codecs; use the system's.
pkg_check_modules(KAV_SYSTEM_CODECS REQUIRED IMPORTED_TARGET
    zlib libpng libjpeg flac vorbis vorbisenc vorbisfile ogg)

set(KAV_JUCE_MODULES
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_audio_basics
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_dsp
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra)

set(KAV_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    JUCE_USE_XRANDR=1)

# kav_add_juce_library(<name> [DEFINITIONS ...]) builds the modules once with the given extra
# definitions and makes <name> carry their headers and definitions to whoever links it.
function(kav_add_juce_library name)
    cmake_parse_arguments(ARG "" "" "DEFINITIONS" ${ARGN})
    add_library(${name} STATIC)
    target_link_libraries(${name} PRIVATE ${KAV_JUCE_MODULES})
    target_compile_definitions(${name} PUBLIC ${KAV_JUCE_DEFINITIONS} ${ARG_DEFINITIONS})
    target_link_libraries(${name} PUBLIC PkgConfig::KAV_SYSTEM_CODECS)
    target_include_directories(${name} SYSTEM INTERFACE
        $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} INTERFACE
        $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# The plug-in side: no hosting code.
kav_add_juce_library(kav_juce)
