# JUCE compiled once for the whole build, and the helpers every target of ours is made with.
#
# Debian's JUCE module targets are interface libraries that carry their module's sources, so each
# target linking one would compile that module again. Here the sources are taken off the module
# targets and compiled into one static library, vantiro_juce, which the DSP, the engine, the
# plug-in, the tests, the tools and the benchmarks all link: the module targets keep only what a
# user of the module needs (include folders, definitions, system libraries).

# The warnings we hold our own code to; JUCE's sources are compiled with their own flags.
set (VANTIRO_WARNING_FLAGS -Wall -Wextra)

# How JUCE is configured: off the network, away from optional system features, and the codecs of
# the system. Everything that includes a JUCE header sees the same settings.
set (VANTIRO_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1)

# Debian's JUCE links the system's codec libraries instead of bundling them.
set (VANTIRO_CODEC_PACKAGES flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)

if (WIN32)
    include (VantiroWindows)
endif()

find_package (PkgConfig REQUIRED)
pkg_check_modules (VANTIRO_CODECS REQUIRED IMPORTED_TARGET ${VANTIRO_CODEC_PACKAGES})

#===================================================================================================
# Our own targets.

# Strict warnings for the sources of ours in target; JUCE's sources among them are left alone.
function (vantiro_strict_warnings target)
    get_target_property (sources ${target} SOURCES)
    get_target_property (source_dir ${target} SOURCE_DIR)

    foreach (source IN LISTS sources)
        if (source MATCHES "^\\$<")
            continue()
        endif()

        get_filename_component (path "${source}" ABSOLUTE BASE_DIR "${source_dir}")

        if (path MATCHES "^${CMAKE_SOURCE_DIR}/(src|tests|bench|tools)/")
            set_property (SOURCE "${source}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${VANTIRO_WARNING_FLAGS})
        endif()
    endforeach()
endfunction()

# The code a plug-in binary is linked from is compiled as the plug-in's own is: position
# independent, and with its symbols hidden so that two plug-ins in one host never share them.
function (vantiro_plugin_code_properties target)
    set_target_properties (${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# A static library of our sources below src/, which its users include as "<layer>/<Header>.h".
function (vantiro_add_library target)
    add_library (${target} STATIC ${ARGN})
    target_include_directories (${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    vantiro_plugin_code_properties (${target})
    vantiro_strict_warnings (${target})
endfunction()

# A test program: its SOURCES, the LIBRARIES it links, the tests folder on the include path,
# strict warnings, and every test registered with CTest (DISCOVERY: more gtest_discover_tests
# arguments). Its main(): MAIN JUCE is the common one that starts JUCE for the run, MAIN GTEST is
# GoogleTest's own, and without MAIN the program's sources hold theirs.
function (vantiro_add_test target)
    cmake_parse_arguments (PARSE_ARGV 1 test "" "MAIN" "SOURCES;LIBRARIES;DISCOVERY")

    add_executable (${target} ${test_SOURCES})
    target_include_directories (${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries (${target} PRIVATE ${test_LIBRARIES} GTest::gtest)

    if (test_MAIN STREQUAL "JUCE")
        target_link_libraries (${target} PRIVATE vantiro_juce_test_main)
    elseif (test_MAIN STREQUAL "GTEST")
        target_link_libraries (${target} PRIVATE GTest::gtest_main)
    elseif (test_MAIN)
        message (FATAL_ERROR "vantiro_add_test (${target}): MAIN is JUCE or GTEST, not ${test_MAIN}")
    endif()

    # A test program of a cross build lists its tests through an emulator (Wine), which takes
    # seconds to start.
    if (CMAKE_CROSSCOMPILING_EMULATOR)
        list (APPEND test_DISCOVERY DISCOVERY_TIMEOUT 120)
    endif()

    vantiro_strict_warnings (${target})
    gtest_discover_tests (${target} DISCOVERY_MODE PRE_TEST ${test_DISCOVERY})
endfunction()

#===================================================================================================
# The JUCE library.

# The JUCE modules that modules need, themselves included.
function (vantiro_juce_module_closure result)
    set (pending ${ARGN})
    set (closure)

    while (pending)
        list (POP_FRONT pending module)
        string (REGEX REPLACE "^juce::" "" module "${module}")

        if (module IN_LIST closure OR NOT TARGET ${module})
            continue()
        endif()

        # A JUCE module, unlike the other targets its link list names, knows its folder.
        get_target_property (module_path ${module} INTERFACE_JUCE_MODULE_PATH)
        if (NOT module_path)
            continue()
        endif()

        list (APPEND closure ${module})
        get_target_property (dependencies ${module} INTERFACE_LINK_LIBRARIES)
        if (dependencies)
            list (APPEND pending ${dependencies})
        endif()
    endwhile()

    set (${result} ${closure} PARENT_SCOPE)
endfunction()

# Takes the sources off each module target in modules; a target linking the module afterwards
# compiles nothing of it.
function (vantiro_take_juce_module_sources result)
    set (taken)

    foreach (module IN LISTS ARGN)
        get_target_property (sources ${module} INTERFACE_SOURCES)
        if (sources)
            list (APPEND taken ${sources})
        endif()
        set_property (TARGET ${module} PROPERTY INTERFACE_SOURCES "")
    endforeach()

    set (${result} ${taken} PARENT_SCOPE)
endfunction()

# What a target that compiles the sources of modules needs, and passes on to whoever links it.
function (vantiro_juce_usage target)
    target_link_libraries (${target} PUBLIC ${ARGN} juce::juce_recommended_config_flags PRIVATE PkgConfig::VANTIRO_CODECS)
    target_compile_definitions (${target} PUBLIC ${VANTIRO_JUCE_DEFINITIONS})
    vantiro_plugin_code_properties (${target})
    set_property (GLOBAL APPEND PROPERTY VANTIRO_JUCE_TARGETS ${target})
endfunction()

# Makes vantiro_juce from the modules named (and those they need). Programs that host plug-ins get
# vantiro_juce_hosting instead: juce_audio_processors, and the modules built on it, compiled with
# VST3 and LV2 hosting, which the plug-in itself must not carry; the other modules are shared
# with vantiro_juce, compiled once for both.
function (vantiro_add_juce_library)
    vantiro_juce_module_closure (modules ${ARGN})

    set (hosting_modules)
    foreach (module IN LISTS modules)
        vantiro_juce_module_closure (needs ${module})
        if (juce_audio_processors IN_LIST needs)
            list (APPEND hosting_modules ${module})
        endif()
    endforeach()

    set (shared_modules ${modules})
    if (hosting_modules)
        list (REMOVE_ITEM shared_modules ${hosting_modules})
    endif()

    vantiro_take_juce_module_sources (shared_sources ${shared_modules})
    vantiro_take_juce_module_sources (hosting_sources ${hosting_modules})

    add_library (vantiro_juce_shared OBJECT ${shared_sources})
    vantiro_juce_usage (vantiro_juce_shared ${modules})

    # What vantiro_add_juce_jack_audio_devices compiles again, with the same modules around it.
    list (FILTER shared_sources INCLUDE REGEX "/juce_audio_devices/juce_audio_devices\\.cpp$")
    set_property (GLOBAL PROPERTY VANTIRO_JUCE_MODULES ${modules})
    set_property (GLOBAL PROPERTY VANTIRO_JUCE_AUDIO_DEVICES_SOURCE ${shared_sources})

    add_library (vantiro_juce STATIC $<TARGET_OBJECTS:vantiro_juce_shared> ${hosting_sources})
    vantiro_juce_usage (vantiro_juce ${modules})

    if (hosting_modules)
        add_library (vantiro_juce_hosting STATIC EXCLUDE_FROM_ALL $<TARGET_OBJECTS:vantiro_juce_shared> ${hosting_sources})
        vantiro_juce_usage (vantiro_juce_hosting ${modules})
        # No Windows host loads LV2, and the Windows build makes none to load.
        target_compile_definitions (vantiro_juce_hosting PUBLIC JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_LV2=$<NOT:$<BOOL:${WIN32}>> JUCE_PLUGINHOST_VST=0)
    endif()

    # The common test main: JUCE started once for a test program's run.
    if (VANTIRO_BUILD_TESTS)
        add_library (vantiro_juce_test_main STATIC EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/tests/common/JuceTestMain.cpp")
        target_link_libraries (vantiro_juce_test_main PUBLIC vantiro_juce PRIVATE GTest::gtest)
        vantiro_strict_warnings (vantiro_juce_test_main)
    endif()
endfunction()

# The Standalone plays through JACK as well as ALSA; the plug-ins and every other program keep the
# toolkit without it. JACK lives in one source of JUCE's, juce_audio_devices.cpp, which is compiled
# again here with JUCE_JACK=1 and linked into target as an object of its own: the linker then
# takes that module from it and never from vantiro_juce (the same symbols, JACK's added). The
# toolkit opens libjack.so.0 at run time, so target links no JACK library and starts without one.
function (vantiro_add_juce_jack_audio_devices target)
    get_property (modules GLOBAL PROPERTY VANTIRO_JUCE_MODULES)
    get_property (source GLOBAL PROPERTY VANTIRO_JUCE_AUDIO_DEVICES_SOURCE)

    if (NOT source)
        message (FATAL_ERROR "vantiro_add_juce_jack_audio_devices (${target}): JUCE's library has no juce_audio_devices")
    endif()

    pkg_check_modules (VANTIRO_JACK REQUIRED jack)

    add_library (vantiro_juce_audio_devices_jack OBJECT ${source})
    vantiro_juce_usage (vantiro_juce_audio_devices_jack ${modules})
    target_compile_definitions (vantiro_juce_audio_devices_jack PRIVATE JUCE_JACK=1)
    target_include_directories (vantiro_juce_audio_devices_jack PRIVATE ${VANTIRO_JACK_INCLUDE_DIRS})
    target_sources (${target} PRIVATE $<TARGET_OBJECTS:vantiro_juce_audio_devices_jack>)
endfunction()

# JUCE's sources read some of a plug-in's definitions (its name, which formats are built): they are
# compiled with every definition of the plug-in's shared code target, as its own sources are.
function (vantiro_compile_juce_for_plugin shared_code_target)
    get_property (juce_targets GLOBAL PROPERTY VANTIRO_JUCE_TARGETS)
    foreach (target IN LISTS juce_targets)
        target_compile_definitions (${target} PRIVATE
            $<TARGET_GENEX_EVAL:${shared_code_target},$<TARGET_PROPERTY:${shared_code_target},COMPILE_DEFINITIONS>>)
    endforeach()
endfunction()
