#pragma once

#include <utility>

// A few straight loops over arrays are compiled twice, for the x86-64 base
// and with AVX2, and the one the processor runs is taken at run time.
// Element by element both do the same IEEE operations (no fused
// multiply-add: contraction is off), so the results do not depend on it.
// The batched expm1 also needs FMA, whose fused steps it copies on purpose.
namespace varnek::detail {

inline bool has_avx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
#else
    return false;
#endif
}

inline bool has_avx2_fma() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool yes = has_avx2() && __builtin_cpu_supports("fma");
    return yes;
#else
    return false;
#endif
}

}  // namespace varnek::detail

#if defined(__x86_64__) || defined(__i386__)
#define VARNEK_AVX2 __attribute__((target("avx2")))
#define VARNEK_AVX2_FMA __attribute__((target("avx2,fma")))
#else
#define VARNEK_AVX2
#define VARNEK_AVX2_FMA
#endif

namespace varnek::detail {

// The kernel compiled with AVX2: an always-inline kernel is compiled anew
// into this instantiation, its loops into the wider vector instructions.
template <auto kernel, class... Args>
VARNEK_AVX2 void run_with_avx2(Args&&... args) {
    kernel(std::forward<Args>(args)...);
}

// Runs the kernel as built for the processor it runs on: with AVX2 where the
// processor has it, else for the x86-64 base. Both give the same bits.
template <auto kernel, class... Args>
void run_vectorised(Args&&... args) {
    if (has_avx2()) return run_with_avx2<kernel>(std::forward<Args>(args)...);
    kernel(std::forward<Args>(args)...);
}

}  // namespace varnek::detail
