// Basic types and export conventions of the core runtime and the libraries
// built on it.
#pragma once

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
// char16_t is a keyword in C++ but a typedef of <uchar.h> in C.
#include <uchar.h>
#endif

#ifdef __cplusplus
#define N_EXTERN_C extern "C"
#else
#define N_EXTERN_C
#endif

#define N_EXPORT __attribute__((visibility("default")))

// What the shared headers spell differently in the two languages. C++ code
// relies on member initialisers to zero a default-initialised structure, and
// may evaluate a header's small functions at compile time; C has neither, and
// its structures stay plain.
#ifdef __cplusplus
#define N_ZERO_INIT {}
#define N_CONSTEXPR_FUNCTION constexpr
#else
#define N_ZERO_INIT
#define N_CONSTEXPR_FUNCTION static inline
#endif

// Every export of the core runtime. Built into a shared library, these are the
// library's only visible symbols; linked statically into another deliverable,
// that deliverable hides them again.
#define NBASE_API N_EXTERN_C N_EXPORT

typedef int32_t NResult;
typedef int16_t NShort;
typedef uint16_t NUShort;
typedef int32_t NInt;
typedef uint32_t NUInt;
typedef int64_t NLong;
typedef uint64_t NULong;
typedef int32_t NBool;
typedef uint8_t NByte;
typedef uint32_t NSizeType;
typedef char NAChar;
// Wide text of the libraries: UTF-16 code units.
typedef char16_t NWChar;

#define NTrue 1
#define NFalse 0

#define NSucceeded(result) ((result) >= 0)
#define NFailed(result) ((result) < 0)
