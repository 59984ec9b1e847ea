# Settings every target that compiles JUCE modules shares.

# The warnings we hold our own code to; JUCE's sources are compiled with their own flags.
set (VANTIRO_WARNING_FLAGS -Wall -Wextra)

# Compile definitions that keep JUCE off the network and away from optional system features.
set (VANTIRO_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=0)

# Debian's JUCE links the system's codec libraries instead of bundling them.
find_package (PkgConfig REQUIRED)
pkg_check_modules (VANTIRO_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)

# A console program or test that uses a few JUCE modules (no plug-in wrapper).
function (vantiro_juce_console target)
    target_compile_definitions (${target} PRIVATE ${VANTIRO_JUCE_DEFINITIONS}
        JUCE_STANDALONE_APPLICATION=1)
    target_link_libraries (${target} PRIVATE
        juce::juce_recommended_config_flags)
endfunction()

# Our own sources get the strict warnings; JUCE's module sources do not.
function (vantiro_strict_warnings target)
    get_target_property (sources ${target} SOURCES)
    foreach (source IN LISTS sources)
        if (source MATCHES "^${CMAKE_SOURCE_DIR}/(src|tests|bench|tools)/")
            set_property (SOURCE "${source}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${VANTIRO_WARNING_FLAGS})
        endif()
    endforeach()
endfunction()

# A test program on the plug-in's shared code: JUCE started once by the common test main, the
# tests folder on the include path, strict warnings, every test registered with CTest.
function (vantiro_add_plugin_tests target)
    add_executable (${target} ${ARGN} "${CMAKE_SOURCE_DIR}/tests/common/JuceTestMain.cpp")
    target_include_directories (${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries (${target} PRIVATE vantiro_plugin_code GTest::gtest)
    target_compile_options (${target} PRIVATE ${VANTIRO_WARNING_FLAGS})
    gtest_discover_tests (${target} DISCOVERY_MODE PRE_TEST)
endfunction()
