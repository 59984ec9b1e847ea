cmake_minimum_required (VERSION 3.22)

# Dependencies point downward: src/dsp → src/engine → src/core (the JUCE adapter) → the editor,
# which is src/gui and src/presets together (the preset views use the film-strip controls, the
# editor holds the preset views). A source may include its own layer and the layers below it.
# The processor's createEditor is defined above them all, in src/wrappers/PluginFactory.cpp.
# Run with: cmake -DSOURCE_DIR=<checkout> -P LayeringCheck.cmake

set (layers dsp engine core presets gui)
set (below_dsp "")
set (below_engine dsp)
set (below_core dsp engine)
set (below_presets dsp engine gui)
set (below_gui dsp engine presets core)

set (problems "")

foreach (layer IN LISTS layers)
    file (GLOB sources "${SOURCE_DIR}/src/${layer}/*.h" "${SOURCE_DIR}/src/${layer}/*.cpp")

    foreach (source IN LISTS sources)
        file (RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        file (STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](dsp|engine|core|presets|gui)/")

        foreach (line IN LISTS includes)
            string (REGEX MATCH "(dsp|engine|core|presets|gui)/[^\">]+" included "${line}")
            string (REGEX MATCH "^[a-z]+" target_layer "${included}")

            if (target_layer STREQUAL layer OR target_layer IN_LIST below_${layer})
                continue()
            endif()

            string (APPEND problems "  ${shown} includes ${included}\n")
        endforeach()
    endforeach()
endforeach()

if (problems)
    message (FATAL_ERROR "Includes that point up a layer:\n${problems}")
endif()
