# Host state reaches the toolkit's VST3 and LV2 wrappers before any of our code, so both wrappers
# are built in a form that checks every length against the bytes that are there
# (docs/host-state.md):
# - VST3: a build-folder copy of Debian's JUCE 7.0.5 wrapper with our patch applied, compiled
#   instead of the original; refused when the installed wrapper is not the one the patch is for.
# - LV2: our own entry point (src/wrappers/CheckedLv2Entry.cpp), which compiles the toolkit's LV2
#   client under another exported name and checks the state before handing it on; blocks that
#   bring the plug-in nothing but audio it processes itself (src/wrappers/DirectLv2Run.cpp).

get_target_property (vantiro_juce_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set (vantiro_plugin_client "${vantiro_juce_modules}/juce_audio_plugin_client")

# Puts the replacement sources in place of the toolkit's source for one plug-in format's wrapper.
function (vantiro_replace_wrapper_source format original)
    set (replacement ${ARGN})
    set (wrapper_target juce_audio_plugin_client_${format})
    get_target_property (sources ${wrapper_target} INTERFACE_SOURCES)
    list (FIND sources "${original}" position)

    if (position EQUAL -1)
        message (FATAL_ERROR "The ${format} wrapper target of this JUCE does not compile ${original}; "
                             "cmake/VantiroHostState.cmake must be revisited for it.")
    endif()

    list (REMOVE_AT sources ${position})
    list (INSERT sources ${position} "${replacement}")
    set_target_properties (${wrapper_target} PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()

#===================================================================================================
# VST3: the patched wrapper.

set (vantiro_vst3_wrapper "${vantiro_plugin_client}/VST3/juce_VST3_Wrapper.cpp")
set (vantiro_vst3_wrapper_sha256 "394b2e7f715833b8400e08b500cc1ccaf41dc1e780ab72c00e100a2c18fb4fc9")
set (vantiro_vst3_patch "${CMAKE_SOURCE_DIR}/cmake/patches/juce-7.0.5-vst3-host-state.patch")

file (SHA256 "${vantiro_vst3_wrapper}" vantiro_found_sha256)

if (NOT vantiro_found_sha256 STREQUAL vantiro_vst3_wrapper_sha256)
    message (FATAL_ERROR
        "${vantiro_vst3_wrapper} is not the VST3 wrapper of Debian's JUCE 7.0.5 "
        "(SHA-256 ${vantiro_found_sha256}, expected ${vantiro_vst3_wrapper_sha256}). "
        "${vantiro_vst3_patch} checks the host state this wrapper reads and was made for that file "
        "only: review the new wrapper's state reading and renew the patch and this hash.")
endif()

find_program (VANTIRO_PATCH_PROGRAM patch REQUIRED)

# The copy sits in a folder of the same shape as the module's, with the module's utility folder
# linked beside it, so that the wrapper's relative includes find the original headers.
set (vantiro_patched_client "${CMAKE_BINARY_DIR}/juce-patched/juce_audio_plugin_client")
set (vantiro_patch_scratch "${CMAKE_BINARY_DIR}/juce-patched/scratch")
file (REMOVE_RECURSE "${vantiro_patch_scratch}")
file (MAKE_DIRECTORY "${vantiro_patch_scratch}/VST3" "${vantiro_patched_client}/VST3")

if (NOT EXISTS "${vantiro_patched_client}/utility")
    file (CREATE_LINK "${vantiro_plugin_client}/utility" "${vantiro_patched_client}/utility" SYMBOLIC)
endif()

file (COPY_FILE "${vantiro_vst3_wrapper}" "${vantiro_patch_scratch}/VST3/juce_VST3_Wrapper.cpp")
execute_process (
    COMMAND "${VANTIRO_PATCH_PROGRAM}" --batch --forward --silent -p1 -d "${vantiro_patch_scratch}" -i "${vantiro_vst3_patch}"
    RESULT_VARIABLE vantiro_patch_result
    OUTPUT_VARIABLE vantiro_patch_output
    ERROR_VARIABLE vantiro_patch_output)

if (NOT vantiro_patch_result EQUAL 0)
    message (FATAL_ERROR "Applying ${vantiro_vst3_patch} to a copy of ${vantiro_vst3_wrapper} failed:\n${vantiro_patch_output}")
endif()

# Replaced only when its bytes change, so a new configure does not rebuild the VST3 wrapper.
file (COPY_FILE "${vantiro_patch_scratch}/VST3/juce_VST3_Wrapper.cpp" "${vantiro_patched_client}/VST3/juce_VST3_Wrapper.cpp" ONLY_IF_DIFFERENT)
file (REMOVE_RECURSE "${vantiro_patch_scratch}")
set_property (DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${vantiro_vst3_patch}" "${vantiro_vst3_wrapper}")

# juce_audio_plugin_client_VST3.cpp only includes the wrapper, so the patched wrapper takes its place.
vantiro_replace_wrapper_source (VST3
    "${vantiro_plugin_client}/juce_audio_plugin_client_VST3.cpp"
    "${vantiro_patched_client}/VST3/juce_VST3_Wrapper.cpp")
message (STATUS "VST3: the wrapper is compiled from ${vantiro_patched_client}/VST3/juce_VST3_Wrapper.cpp (patched, host-state checks)")

#===================================================================================================
# LV2: our entry point in front of the toolkit's.

vantiro_replace_wrapper_source (LV2
    "${vantiro_plugin_client}/juce_audio_plugin_client_LV2.cpp"
    "${CMAKE_SOURCE_DIR}/src/wrappers/CheckedLv2Entry.cpp"
    "${CMAKE_SOURCE_DIR}/src/wrappers/DirectLv2Run.cpp")
