#pragma once

#include "dsp/Kernel.h"

#include <cstddef>
#include <limits>
#include <type_traits>
#include <utility>

/*  What the block loops are built from; for the .cpp files of the DSP only.

    A loop body is written once, as a generic lambda over the kind of value it works on, and
    runIn compiles it once per kernel: for the baseline with plain floats and doubles, one sample
    at a time, in the per-sample formulas; for the vector kernel with vectors of eight floats or
    four doubles, in AVX2 and FMA. Everything a body calls is forced inline, so the vectors never
    cross a call (and GCC's note about how they would is silenced here).
*/

#pragma GCC diagnostic ignored "-Wpsabi"

#define VANTIRO_INLINE __attribute__ ((always_inline)) inline
#define VANTIRO_INLINE_BODY __attribute__ ((always_inline)) // for lambdas

#if defined(__GNUC__) && defined(__x86_64__)
 #define VANTIRO_VECTOR_TARGET __attribute__ ((target ("avx2,fma")))
#else
 #define VANTIRO_VECTOR_TARGET
#endif

namespace lanes
{
using Floats4 = float __attribute__ ((vector_size (16)));
using Floats8 = float __attribute__ ((vector_size (32)));
using Doubles4 = double __attribute__ ((vector_size (32)));

/** A value type's element, its number of lanes, the floats that match its doubles, and the
    same vector at any address of an element (a typedef: the only form in which both compilers
    take the lowered alignment). Vectors are accessed as their elements are (and not as raw
    bytes), so that a store to samples need not be assumed to change anything else.
*/
template <typename V>
struct Traits
{
    using Element = V;
    using FloatsLike = float;
    using Unaligned = V;
    static constexpr int count = 1;
};

template <>
struct Traits<Floats4>
{
    using Element = float;
    using FloatsLike = Floats4;
    typedef float Unaligned __attribute__ ((vector_size (16), aligned (alignof (float))));
    static constexpr int count = 4;
};

template <>
struct Traits<Floats8>
{
    using Element = float;
    using FloatsLike = Floats8;
    typedef float Unaligned __attribute__ ((vector_size (32), aligned (alignof (float))));
    static constexpr int count = 8;
};

template <>
struct Traits<Doubles4>
{
    using Element = double;
    using FloatsLike = Floats4;
    typedef double Unaligned __attribute__ ((vector_size (32), aligned (alignof (double))));
    static constexpr int count = 4;
};

template <typename V>
using Element = typename Traits<V>::Element;

/** The floats with as many lanes as V. */
template <typename V>
using FloatsLike = typename Traits<V>::FloatsLike;

template <typename V>
inline constexpr int count = Traits<V>::count;

/** What a loop body works with in each kernel. */
struct Baseline
{
    static constexpr Kernel kernel = Kernel::baseline;
    using Floats = float;
    using Doubles = double;
};

struct Vector
{
    static constexpr Kernel kernel = Kernel::vector;
    using Floats = Floats8;
    using Doubles = Doubles4;
};

/** The value whose lane i is valueOfLane (i), a lambda marked VANTIRO_INLINE_BODY (so that the
    compiler sees the lanes' values, and a broadcast as one).
*/
template <typename V, typename Function>
VANTIRO_INLINE V fromLanes (const Function& valueOfLane) noexcept
{
    return [&]<std::size_t... lane> (std::index_sequence<lane...>) VANTIRO_INLINE_BODY { return V { static_cast<Element<V>> (valueOfLane (lane))... }; }
    (std::make_index_sequence<count<V>> {});
}

/** x in every lane. */
template <typename V>
VANTIRO_INLINE V splat (Element<V> x) noexcept
{
    return fromLanes<V> ([x] (std::size_t) VANTIRO_INLINE_BODY { return x; });
}

template <typename V>
VANTIRO_INLINE V load (const Element<V>* p) noexcept
{
    return *reinterpret_cast<const typename Traits<V>::Unaligned*> (p);
}

template <typename V>
VANTIRO_INLINE void store (Element<V>* p, const V& v) noexcept
{
    *reinterpret_cast<typename Traits<V>::Unaligned*> (p) = v;
}

// GCC (12) converts four floats to four doubles in two halves and a merge, and holds doubles
// in a range by a compare and a blend at each end; the vector kernel's loops get the single
// instructions by name. The baseline never reaches these forms.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
 #define VANTIRO_NAMED_VECTOR_INSTRUCTIONS 1
#else
 #define VANTIRO_NAMED_VECTOR_INSTRUCTIONS 0
#endif

template <typename To, typename From>
VANTIRO_INLINE To convert (const From& v) noexcept
{
    if constexpr (count<From> == 1)
    {
        return static_cast<To> (v);
    }
#if VANTIRO_NAMED_VECTOR_INSTRUCTIONS
    else if constexpr (std::is_same_v<To, Doubles4> && std::is_same_v<From, Floats4>)
    {
        Doubles4 widened;
        asm("vcvtps2pd %1, %0" : "=x"(widened) : "xm"(v));
        return widened;
    }
#endif
    else
    {
        return __builtin_convertvector(v, To);
    }
}

template <typename V>
VANTIRO_INLINE Element<V> firstLane (const V& v) noexcept
{
    if constexpr (count<V> == 1)
        return v;
    else
        return v[0];
}

/** A double on its way to float precision: past the float range it is held at the range's
    edge rather than becoming infinite (a NaN stays NaN).
*/
template <typename T>
VANTIRO_INLINE T heldInFloatRange (const T& x) noexcept
{
    constexpr double largest = std::numeric_limits<float>::max();
    const T top = splat<T> (largest), bottom = splat<T> (-largest);

#if VANTIRO_NAMED_VECTOR_INSTRUCTIONS
    if constexpr (std::is_same_v<T, Doubles4>)
    {
        // min and max give their second operand, x, when either is a NaN.
        T below, held;
        asm("vminpd %2, %1, %0" : "=x"(below) : "x"(top), "xm"(x));
        asm("vmaxpd %2, %1, %0" : "=x"(held) : "x"(bottom), "x"(below));
        return held;
    }
#endif

    const T below = x > top ? top : x;
    return below < bottom ? bottom : below;
}

/** body (i, std::type_identity<V> {}) for i = 0, n, 2n... while a whole vector of n = count<V>
    values fits, then body (i, std::type_identity<Element<V>> {}) for each value left: the body
    works on the type its second argument names.
*/
template <typename V, typename Body>
VANTIRO_INLINE void forEachGroup (int numValues, const Body& body) noexcept
{
    int i = 0;

    if constexpr (count < V >> 1)
        for (; i + count<V> <= numValues; i += count<V>)
            body (i, std::type_identity<V> {});

    for (; i < numValues; ++i)
        body (i, std::type_identity<Element<V>> {});
}

/** values[i] = formula (values[i]), with the floats of the kernel whose Lanes are given. */
template <typename Lanes, typename Formula>
VANTIRO_INLINE void transformInPlace (float* values, int numValues, const Formula& formula) noexcept
{
    forEachGroup<typename Lanes::Floats> (numValues,
                                          [&] (int i, auto type) VANTIRO_INLINE_BODY
                                          {
                                              using T = typename decltype (type)::type;
                                              store<T> (values + i, formula (load<T> (values + i)));
                                          });
}

template <typename Body>
VANTIRO_VECTOR_TARGET void runVector (const Body& body) noexcept
{
    body (Vector {});
}

/** Runs body (Baseline {}) or body (Vector {}), the latter compiled for AVX2 and FMA. The body
    is a generic lambda marked VANTIRO_INLINE_BODY, so that it is compiled into each.
*/
template <typename Body>
inline void runIn (Kernel kernel, const Body& body) noexcept
{
    if (kernel == Kernel::vector)
        runVector (body);
    else
        body (Baseline {});
}
} // namespace lanes
