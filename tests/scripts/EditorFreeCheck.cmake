cmake_minimum_required (VERSION 3.22)

# The programs that only process audio (the render tool, the core tests, the fuzz replay) carry
# nothing of the editor: no class or namespace that src/gui or src/presets declares is among
# their symbols, and no static initialiser of a source there. JUCE's own GUI classes may be: its
# processors module needs them.
# Run with: cmake -DSOURCE_DIR=<checkout> -DNM=<nm> "-DPROGRAMS=<program>;..." -P EditorFreeCheck.cmake

file (GLOB_RECURSE headers "${SOURCE_DIR}/src/gui/*.h" "${SOURCE_DIR}/src/presets/*.h")
file (GLOB_RECURSE sources "${SOURCE_DIR}/src/gui/*.cpp" "${SOURCE_DIR}/src/presets/*.cpp")

# A header holds one class, or functions and constants in a namespace of its own: the namespace
# then names everything in it.
set (names "")
foreach (header IN LISTS headers)
    file (STRINGS "${header}" namespaces REGEX "^namespace [A-Za-z_][A-Za-z0-9_:]*$")

    if (namespaces)
        list (TRANSFORM namespaces REPLACE "^namespace " "")
        list (APPEND names ${namespaces})
    else()
        # Declarations only, not the names a header merely mentions ("class Foo;").
        file (STRINGS "${header}" classes REGEX "^(class|struct) [A-Za-z_][A-Za-z0-9_]*([^;]*)$")
        list (TRANSFORM classes REPLACE "^(class|struct) ([A-Za-z_][A-Za-z0-9_]*).*$" "\\2")
        list (APPEND names ${classes})
    endif()
endforeach()
list (REMOVE_DUPLICATES names)

set (files "")
foreach (source IN LISTS sources)
    get_filename_component (name "${source}" NAME_WE)
    list (APPEND files "${name}")
endforeach()

if (NOT names OR NOT files)
    message (FATAL_ERROR "No classes or sources found below ${SOURCE_DIR}/src/gui and src/presets")
endif()

# A name as a whole, not the end of a longer one and not a member of another namespace
# (juce::Box is not Box).
list (JOIN names "|" name_alternatives)
list (JOIN files "|" file_alternatives)
set (editor_symbol "(^|[^A-Za-z0-9_:])(${name_alternatives})([^A-Za-z0-9_]|$)|_GLOBAL__sub_I_(${file_alternatives})\\.cpp")

set (problems "")
foreach (program IN LISTS PROGRAMS)
    set (listing "${CMAKE_CURRENT_BINARY_DIR}/editor-free-check.symbols")
    execute_process (COMMAND "${NM}" -C "${program}" OUTPUT_FILE "${listing}" RESULT_VARIABLE result)
    file (STRINGS "${listing}" symbols)
    list (LENGTH symbols count)

    # A program without its symbol table would pass without being looked at.
    if (NOT result EQUAL 0 OR count LESS 1000)
        string (APPEND problems "  ${program}: no symbol table to check (${count} symbols)\n")
        continue()
    endif()

    file (STRINGS "${listing}" found REGEX "${editor_symbol}")
    file (REMOVE "${listing}")

    foreach (symbol IN LISTS found)
        string (REGEX REPLACE "^[0-9a-f]* *[A-Za-z] " "" symbol "${symbol}")
        string (APPEND problems "  ${program}: ${symbol}\n")
    endforeach()
endforeach()

if (problems)
    message (FATAL_ERROR "Code of the editor in programs that only process audio:\n${problems}")
endif()
