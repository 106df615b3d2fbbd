# SPDX-License-Identifier: GPL-3.0-or-later
# One interface target that carries the language standard, the warnings and the sanitizers.
add_library(tovan_common INTERFACE)
target_compile_features(tovan_common INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
# The stricter set catches what review misses: a name that hides another, a C cast, a base
# class deleted through a pointer without a virtual destructor, a format string that is not one.
target_compile_options(tovan_common INTERFACE -Wall -Wextra -pedantic -Wshadow -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2)
if(TOVAN_WERROR)
    target_compile_options(tovan_common INTERFACE -Werror)
endif()
if(TOVAN_SANITIZE)
    # Any undefined behaviour ends the program, so that a test run cannot pass over it.
    target_compile_options(tovan_common INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(tovan_common INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
target_compile_definitions(tovan_common INTERFACE
    QT_DISABLE_DEPRECATED_BEFORE=0x060400
    QT_NO_KEYWORDS
    # A QString never turns into bytes without saying in which encoding.
    QT_NO_CAST_TO_ASCII
    TOVAN_VERSION="${PROJECT_VERSION}")

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()
if(TOVAN_SANITIZE)
    # Reports need file and line, not a debugger's view: -O1 with line tables builds in half the
    # time of -O2 -g and keeps every check.
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()
