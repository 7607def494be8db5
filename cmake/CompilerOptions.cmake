# Options shared by every target of the tree.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# Reproducible floating point: no fused multiply-add contraction, no
# fast-math, baseline x86-64 instruction set only.
add_compile_options(-Wall -Wextra -ffp-contract=off)
if(GLIMRA_WERROR)
  add_compile_options(-Werror)
endif()

if(GLIMRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(GLIMRA_TEST_SEAMS)
  add_compile_definitions(GLIMRA_TEST_SEAMS=1)
endif()

# Shared libraries must resolve every symbol at link time.
add_link_options(-Wl,--no-undefined)
