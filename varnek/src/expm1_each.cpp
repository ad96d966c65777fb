#include "varnek/expm1_each.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "detail/avx2.hpp"
#include "support/speed_switches.hpp"

namespace varnek {

// The exponentials of the segment integrals are evaluated at g (c - x) with
// x inside cell j and g the EEDF's log-slope there: almost always an
// argument below ln 2 / 2 in size. There the C library's expm1 is one
// rational approximation (the classic one: a polynomial of five coefficients
// in x·x/2, one division, no reduction by ln 2), evaluated with a
// fixed sequence of multiplications, fused multiply-adds and one division on
// processors with FMA. The same sequence on four arguments at a time gives
// the same bits, because each IEEE operation is exactly rounded whatever
// lane it runs in. Every other argument (tiny, larger, infinite, NaN) is
// passed to std::expm1.
//
// The sequence is the library's, not the language's: it is used only after
// a check at first use (about 8,000 arguments across the whole range) has
// found it to give the bits of std::expm1. A library with another
// approximation fails that check (in trials, so did most ways of rounding a
// single step differently), and then every element goes to std::expm1; the
// unit tests compare millions of arguments.

namespace {

#if defined(__x86_64__)

// |x| in [2^-54, bits 0x3FD62E43'00000000): the arguments the library sends
// to its polynomial without any reduction.
constexpr double SMALLEST = 0x1p-54;
constexpr double BEYOND = std::bit_cast<double>(std::uint64_t{0x3FD62E4300000000});

constexpr double Q1 = std::bit_cast<double>(std::uint64_t{0xBFA11111111110F4});
constexpr double Q2 = std::bit_cast<double>(std::uint64_t{0x3F5A01A019FE5585});
constexpr double Q3 = std::bit_cast<double>(std::uint64_t{0xBF14CE199EAADBB7});
constexpr double Q4 = std::bit_cast<double>(std::uint64_t{0x3ED0CFCA86E65239});
constexpr double Q5 = std::bit_cast<double>(std::uint64_t{0xBE8AFDB76E09C32D});

// Four arguments, each of them inside [SMALLEST, BEYOND) in size or not used.
VARNEK_AVX2_FMA inline __m256d small_expm1(__m256d x) {
    const __m256d hfx = _mm256_mul_pd(x, _mm256_set1_pd(0.5));
    const __m256d hxs = _mm256_mul_pd(x, hfx);
    const __m256d R1 = _mm256_fmadd_pd(hxs, _mm256_set1_pd(Q1), _mm256_set1_pd(1.0));
    const __m256d R2 = _mm256_fmadd_pd(hxs, _mm256_set1_pd(Q3), _mm256_set1_pd(Q2));
    const __m256d R3 = _mm256_fmadd_pd(hxs, _mm256_set1_pd(Q5), _mm256_set1_pd(Q4));
    const __m256d h2 = _mm256_mul_pd(hxs, hxs);
    const __m256d h4 = _mm256_mul_pd(h2, h2);
    const __m256d r1 = _mm256_fmadd_pd(h4, R3, _mm256_fmadd_pd(h2, R2, R1));
    const __m256d t = _mm256_fnmadd_pd(r1, hfx, _mm256_set1_pd(3.0));
    const __m256d e = _mm256_mul_pd(_mm256_div_pd(_mm256_sub_pd(r1, t), _mm256_fnmadd_pd(x, t, _mm256_set1_pd(6.0))),
                                    hxs);
    return _mm256_sub_pd(x, _mm256_fmsub_pd(e, x, hxs));
}

VARNEK_AVX2_FMA void expm1_each_avx2(double* x, std::size_t n) {
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m256d smallest = _mm256_set1_pd(SMALLEST);
    const __m256d beyond = _mm256_set1_pd(BEYOND);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d v = _mm256_loadu_pd(x + i);
        const __m256d size = _mm256_and_pd(v, magnitude);
        const int small = _mm256_movemask_pd(
            _mm256_and_pd(_mm256_cmp_pd(size, smallest, _CMP_GE_OQ), _mm256_cmp_pd(size, beyond, _CMP_LT_OQ)));
        if (small == 0) {
            for (std::size_t k = i; k < i + 4; ++k) x[k] = std::expm1(x[k]);
            continue;
        }
        // Other lanes' results are discarded; their arguments are taken from v.
        alignas(32) double given[4];
        _mm256_store_pd(given, v);
        _mm256_storeu_pd(x + i, small_expm1(v));
        if (small != 0xF) {
            for (int lane = 0; lane < 4; ++lane)
                if (!(small >> lane & 1)) x[i + lane] = std::expm1(given[lane]);
        }
    }
    for (; i < n; ++i) x[i] = std::expm1(x[i]);
}

// Arguments that reach every part of the polynomial's range, both signs: its
// ends and their neighbours, a geometric sweep across it, and a dense even
// sweep of its top, where a rounding done differently shows most often.
bool agrees_with_library() {
    const double top = std::nextafter(BEYOND, 0.0);
    std::vector<double> args{SMALLEST, std::nextafter(SMALLEST, 1.0), top, std::nextafter(top, 0.0)};
    const double ratio = std::pow(BEYOND / SMALLEST, 1.0 / 1024);
    double a = SMALLEST;
    for (int k = 0; k < 1024; ++k, a *= ratio) args.push_back(std::fmin(a, top));
    for (int k = 0; k < 3072; ++k) args.push_back(0.0625 + (top - 0.0625) * k / 3072);
    for (std::size_t k = 0, m = args.size(); k < m; ++k) args.push_back(-args[k]);
    std::vector<double> got = args;
    expm1_each_avx2(got.data(), got.size());
    for (std::size_t k = 0; k < args.size(); ++k)
        if (std::bit_cast<std::uint64_t>(got[k]) != std::bit_cast<std::uint64_t>(std::expm1(args[k]))) return false;
    return true;
}

#endif

bool vectorised() {
#if defined(__x86_64__)
    static const bool yes =
        detail::has_avx2_fma() && !support::switched_off("BATCHED_EXPM1") && agrees_with_library();
    return yes;
#else
    return false;
#endif
}

}  // namespace

void expm1_each(std::span<double> x) {
#if defined(__x86_64__)
    if (vectorised()) return expm1_each_avx2(x.data(), x.size());
#endif
    for (double& v : x) v = std::expm1(v);
}

bool expm1_each_is_vectorised() { return vectorised(); }

}  // namespace varnek
