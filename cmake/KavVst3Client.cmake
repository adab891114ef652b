# The framework's VST3 client (version 7.0.5) hands the processor a blank block whenever a host
# passes a bus with another channel count than the one it agreed to, or a null channel pointer.
# Ardour does so on every mono track (mono in, stereo out agreed, two input channels passed), and
# the plug-in is silent there. The client's buffer mapping lives in one header of the framework;
# the plug-in's wrapper is compiled against a copy of it with
# patches/juce-vst3-client-channel-counts.patch applied: the agreed channels read what the host
# passed, silence where it passed none, and extra host channels are ignored (cleared on output).
# The copy is made at configure time; a framework whose header no longer takes the patch stops
# the configuration, so the patch is reviewed whenever the framework changes.

find_program(KAV_PATCH_PROGRAM patch REQUIRED)

# kav_use_patched_vst3_client(<wrapper target>)
function(kav_use_patched_vst3_client target)
    set(header juce_audio_processors/format_types/juce_VST3Common.h)
    set(original "${JUCE_MODULES_DIR}/${header}")
    set(patch_file "${PROJECT_SOURCE_DIR}/cmake/patches/juce-vst3-client-channel-counts.patch")
    set(root "${CMAKE_BINARY_DIR}/juce-vst3-client")
    set(work "${CMAKE_BINARY_DIR}/juce-vst3-client-work")

    # The framework's file has CR LF line ends; the patch is written against LF.
    file(READ "${original}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(MAKE_DIRECTORY "${work}")
    file(WRITE "${work}/original.h" "${text}")

    execute_process(
        COMMAND ${KAV_PATCH_PROGRAM} --silent --forward --output=${work}/patched.h ${work}/original.h ${patch_file}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The framework's ${header} no longer takes ${patch_file}:\n${output}")
    endif()

    # Rewritten only when it changes, so reconfiguring does not rebuild the wrapper.
    configure_file("${work}/patched.h" "${root}/${header}" COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" "${patch_file}")

    # Searched before the framework's module folder, so the wrapper's include finds the copy.
    target_include_directories(${target} BEFORE PRIVATE "${root}")
endfunction()
