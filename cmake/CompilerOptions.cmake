# Options shared by every target of the tree.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# Sources of a target are compiled in batches, each one translation unit:
# headers are parsed and their inline functions compiled once per batch
# instead of once per source, which more than halves the compile time of
# the test folders. A source that cannot share a unit with its neighbours
# says so with SKIP_UNITY_BUILD_INCLUSION.
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)

# Reproducible floating point: no fused multiply-add contraction, no
# fast-math, baseline x86-64 instruction set only.
add_compile_options(-Wall -Wextra -ffp-contract=off)
if(GLIMRA_WERROR)
  add_compile_options(-Werror)
endif()

if(GLIMRA_SANITIZE AND GLIMRA_SANITIZE_THREADS)
  message(FATAL_ERROR "ThreadSanitizer cannot run beside the address and undefined-behaviour "
                      "sanitizers: set one of GLIMRA_SANITIZE and GLIMRA_SANITIZE_THREADS")
endif()
if(GLIMRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(GLIMRA_SANITIZE_THREADS)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(GLIMRA_TEST_SEAMS)
  add_compile_definitions(GLIMRA_TEST_SEAMS=1)
endif()

# Shared libraries must resolve every symbol at link time.
add_link_options(-Wl,--no-undefined)
