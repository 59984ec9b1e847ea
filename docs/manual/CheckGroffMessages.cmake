# Fails the manual's build when groff said anything (a picture it could not place, a macro it did
# not know): the half-made PDF is removed so the next build typesets it again.
# Usage: cmake -DLOG=<groff's messages> -DOUTPUT=<the PDF> -P CheckGroffMessages.cmake
file (READ "${LOG}" messages)

if (NOT messages STREQUAL "")
    file (REMOVE "${OUTPUT}")
    message (FATAL_ERROR "groff, typesetting the user manual:\n${messages}")
endif()
