# The plug-in: one target, every format this platform can build.

if (WIN32)
    # No Windows host loads LV2.
    set (VANTIRO_FORMATS VST3 VST Standalone)
else()
    set (VANTIRO_FORMATS VST3 VST LV2 Standalone)
endif()

# VST2 is built on Debian's fst-dev headers; this folder adds the include names JUCE expects
# and our own bank-chunk header for the VST3 build's VST2 compatibility.
juce_set_vst2_sdk_path ("${CMAKE_SOURCE_DIR}/cmake/vst2sdk")

# The VST3 and LV2 wrappers read host state before our code does: both are built with checks.
include (VantiroHostState)

set (VANTIRO_AAX_SDK_PATH "" CACHE PATH "Folder of an AAX SDK; the AAX format is built when it is set")
if (VANTIRO_AAX_SDK_PATH)
    juce_set_aax_sdk_path ("${VANTIRO_AAX_SDK_PATH}")
    list (APPEND VANTIRO_FORMATS AAX)
else()
    message (STATUS "AAX: not built (no AAX SDK here; configure with -DVANTIRO_AAX_SDK_PATH=<folder> to build it)")
endif()

juce_add_plugin (VantiroQM5217
    PRODUCT_NAME "VantiroQM5217"
    PLUGIN_NAME "${VANTIRO_PLUGIN_NAME}"
    DESCRIPTION "VantiroQM5217"
    COMPANY_NAME "Dravon"
    COMPANY_COPYRIGHT "Copyright 2026 Dravon. GPL-3.0-or-later."
    COMPANY_WEBSITE "https://www.dravon-audio.com"
    COMPANY_EMAIL "support@dravon-audio.com"
    BUNDLE_ID "com.dravon.VantiroQM5217"
    VERSION "1.0.1"
    PLUGIN_MANUFACTURER_CODE DRV_
    PLUGIN_CODE Dqm5
    FORMATS ${VANTIRO_FORMATS}
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx Modulation
    VST2_CATEGORY kPlugCategEffect
    AAX_CATEGORY AAX_ePlugInCategory_Modulation
    LV2URI "urn:dravon:VantiroQM5217"
    COPY_PLUGIN_AFTER_BUILD FALSE)

# MinGW names a module "lib…" as on Linux; a Windows host looks for the VST2 DLL by the plug-in's name.
if (WIN32)
    set_target_properties (VantiroQM5217_VST PROPERTIES PREFIX "")
endif()

# In the fuzzing build the sanitizer runtimes live in the executable that loads the modules (the
# fuzzer, the LV2 helper), which resolves the modules' references to them at load time.
if (VANTIRO_FUZZ)
    foreach (format IN ITEMS VST3 VST LV2)
        target_link_options (VantiroQM5217_${format} PRIVATE "-Wl,-z,undefs")
    endforeach()
endif()

# The plug-in's own layers above the processor: the editor and its preset views. The processor
# adapter (src/core), the engine and the DSP below them, and JUCE, are libraries of their own.
file (GLOB VANTIRO_PLUGIN_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/presets/*.cpp"
    "${CMAKE_SOURCE_DIR}/src/gui/kit/*.cpp"
    "${CMAKE_SOURCE_DIR}/src/gui/*.cpp")
# What speaks to the operating system: platform/<Name>Posix.cpp or platform/<Name>Windows.cpp.
if (WIN32)
    file (GLOB VANTIRO_PLUGIN_SYSTEM_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/gui/platform/*Windows.cpp")
else()
    file (GLOB VANTIRO_PLUGIN_SYSTEM_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/gui/platform/*Posix.cpp")
endif()
list (APPEND VANTIRO_PLUGIN_SOURCES ${VANTIRO_PLUGIN_SYSTEM_SOURCES})

target_sources (VantiroQM5217 PRIVATE ${VANTIRO_PLUGIN_SOURCES})
target_include_directories (VantiroQM5217 PUBLIC "${CMAKE_SOURCE_DIR}/src")

target_compile_definitions (VantiroQM5217
    PUBLIC
        JUCE_VST3_CAN_REPLACE_VST2=1
        JUCE_FORCE_USE_LEGACY_PARAM_IDS=1
        # The VST2 effect record carries the version as major * 100 + minor * 10 + patch.
        JucePlugin_VSTChunkStructureVersion=101
        # Hosts keep this URI in their projects: never change it.
        JucePlugin_LV2URI="urn:dravon:VantiroQM5217")

target_link_libraries (VantiroQM5217 PUBLIC vantiro_core vantiro_juce)
vantiro_strict_warnings (VantiroQM5217)

# Where the processor meets its editor: createPluginFilter and createEditor. Compiled once and
# linked into each plug-in format, and into the programs that show the editor through
# vantiro_plugin_code below; the rest link the processor alone (vantiro_processor, src/core).
add_library (vantiro_plugin_factory OBJECT
    "${CMAKE_SOURCE_DIR}/src/wrappers/PluginFactory.cpp"
    "${CMAKE_SOURCE_DIR}/src/wrappers/MadeOnThisThread.cpp")
target_link_libraries (vantiro_plugin_factory PRIVATE VantiroQM5217)
vantiro_plugin_code_properties (vantiro_plugin_factory)
vantiro_strict_warnings (vantiro_plugin_factory)

foreach (format IN LISTS VANTIRO_FORMATS)
    if (TARGET VantiroQM5217_${format})
        target_link_libraries (VantiroQM5217_${format} PRIVATE vantiro_plugin_factory)
    endif()
endforeach()

# The Standalone: our application around the toolkit's window, which chooses the audio system it
# opens on (src/wrappers/StandaloneApp.cpp), and the toolkit's devices with JACK.
if (TARGET VantiroQM5217_Standalone)
    target_compile_definitions (VantiroQM5217_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
    target_sources (VantiroQM5217_Standalone PRIVATE
        "${CMAKE_SOURCE_DIR}/src/wrappers/StandaloneApp.cpp"
        "${CMAKE_SOURCE_DIR}/src/wrappers/StandaloneAudioStart.cpp")
    vantiro_strict_warnings (VantiroQM5217_Standalone)
    if (CMAKE_SYSTEM_NAME STREQUAL "Linux")
        vantiro_add_juce_jack_audio_devices (VantiroQM5217_Standalone)
    endif()
endif()

vantiro_compile_juce_for_plugin (VantiroQM5217)

# The artwork: PNG files compiled in as binary data (resources/CMakeLists.txt defines the target).
if (EXISTS "${CMAKE_SOURCE_DIR}/resources/CMakeLists.txt")
    add_subdirectory ("${CMAKE_SOURCE_DIR}/resources" "${CMAKE_BINARY_DIR}/resources")
    target_link_libraries (VantiroQM5217 PRIVATE vantiro_resources vantiro_fonts)
endif()

# The plug-in's identity as its build settings give it (JucePlugin_Name and the rest), for the
# tests that check it without linking the plug-in.
add_library (vantiro_plugin_identity INTERFACE)
target_compile_definitions (vantiro_plugin_identity INTERFACE $<TARGET_PROPERTY:VantiroQM5217,INTERFACE_COMPILE_DEFINITIONS>)

# The tests, benchmarks and tools that show the editor use the plug-in's code through this name.
add_library (vantiro_plugin_code INTERFACE)
target_link_libraries (vantiro_plugin_code INTERFACE VantiroQM5217 $<TARGET_OBJECTS:vantiro_plugin_factory>)

# Windows: the version resource (Dravon, VantiroQM5217, 1.0.1) that the toolkit gives the
# Standalone, in the plug-in binaries too, which it leaves without one.
if (WIN32)
    get_target_property (vantiro_juce_library_code VantiroQM5217 JUCE_GENERATED_SOURCES_DIRECTORY)
    foreach (format IN ITEMS VST3 VST)
        target_sources (VantiroQM5217_${format} PRIVATE "${vantiro_juce_library_code}/resources.rc")
    endforeach()
endif()
