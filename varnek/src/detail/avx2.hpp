#pragma once

// A few straight loops over arrays are compiled twice, for the x86-64 base
// and with AVX2, and the one the processor runs is taken at run time.
// Element by element both do the same IEEE operations (no fused
// multiply-add: contraction is off), so the results do not depend on it.
namespace varnek::detail {

inline bool has_avx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
#else
    return false;
#endif
}

}  // namespace varnek::detail

#if defined(__x86_64__) || defined(__i386__)
#define VARNEK_AVX2 __attribute__((target("avx2")))
#else
#define VARNEK_AVX2
#endif
