# Language level, warnings, sanitizers, and the build accelerators where they are installed.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Without a build type: optimised, with line numbers for back traces.
if(NOT CMAKE_BUILD_TYPE)
    add_compile_options(-O2 -g1)
endif()

add_compile_options(-Wall -Wextra -Werror -Wformat=2 -Wno-format-nonliteral -Wno-missing-field-initializers -Wno-psabi)
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)

# On the unit, files of 2 GB and dates beyond 2038 need these.
add_compile_definitions(_FILE_OFFSET_BITS=64 _TIME_BITS=64)

if(MXR_SANITIZE)
    add_compile_options(-O1 -fsanitize=${MXR_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${MXR_SANITIZE})
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD AND NOT CMAKE_CROSSCOMPILING)
    add_link_options(-fuse-ld=mold)
endif()
