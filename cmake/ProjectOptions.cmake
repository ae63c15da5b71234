# One interface target carries the language level, the warning set and the
# sanitizer flags; every target of the project links it.
add_library(velluno_options INTERFACE)
target_compile_features(velluno_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(velluno_options INTERFACE
    -Wall -Wextra -Wpedantic -Woverloaded-virtual -Wnon-virtual-dtor
    -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wcast-qual
    -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations
    -Wundef -Wextra-semi)
# Checks only GCC knows; clang builds (the fuzzers) go without them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(velluno_options INTERFACE
        -Wuseless-cast -Wduplicated-cond -Wduplicated-branches -Wlogical-op)
endif()
target_compile_definitions(velluno_options INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_USE_QSTRINGBUILDER)

option(VELLUNO_TSAN "Build with ThreadSanitizer" OFF)
if(VELLUNO_SANITIZE AND VELLUNO_TSAN)
    message(FATAL_ERROR "VELLUNO_SANITIZE and VELLUNO_TSAN cannot be combined: "
        "AddressSanitizer and ThreadSanitizer exclude each other; use the sanitize or the tsan preset")
endif()

if(VELLUNO_SANITIZE)
    set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    target_compile_options(velluno_options INTERFACE ${sanitizer_flags})
    target_link_options(velluno_options INTERFACE ${sanitizer_flags})
endif()

# The hand-off from a worker to the window thread tells ThreadSanitizer of its
# order (app/flow/handoff_annotation.h); tests/tsan.supp lists the libraries
# whose calls it skips, and tests/check-tsan-reports leaves out only reports
# wholly inside libraries not built with it.
if(VELLUNO_TSAN)
    set(sanitizer_flags -fsanitize=thread -fno-omit-frame-pointer)
    target_compile_options(velluno_options INTERFACE ${sanitizer_flags})
    target_link_options(velluno_options INTERFACE ${sanitizer_flags})
    # The tsan test preset has every process write its reports here.
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/tsan-reports")
endif()

# A library's headers are included as "<folder>/<file>.h" (for example
# "text/charset.h"), and only by targets that link the library: each library
# gets an include root of its own in the build tree, holding a link to its
# folder and nothing else. A text/ file that includes a net/ or app/ header
# therefore fails to build.
function(velluno_export_headers target folder)
    set(root "${PROJECT_BINARY_DIR}/include-roots/${target}")
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY "${root}/${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "${root}")
    else()
        target_include_directories(${target} PUBLIC "${root}")
    endif()
endfunction()
