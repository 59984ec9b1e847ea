/*
 * Converts between float channel buffers and double buffers. It widens floats into contiguous
 * doubles or into interleaved stereo frames, and it narrows doubles back with every value passed
 * through heldInFloatRange first. Each routine runs inside lanes::runIn for the given kernel.
 * fromFrames deinterleaves four frames at a time when the double vector has four lanes, then
 * finishes the rest one frame at a time.
 */
#include "dsp/SampleConversions.h"

#include "dsp/Lanes.h"

using lanes::heldInFloatRange;

void toDoubles (Kernel kernel, const float* in, double* out, int numSamples) noexcept
{
    // Plain loops that the compiler vectorises well by itself.
    lanes::runIn (kernel,
                  [=] (auto) VANTIRO_INLINE_BODY
                  {
                      for (int i = 0; i < numSamples; ++i)
                          out[i] = static_cast<double> (in[i]);
                  });
}

void toFrames (Kernel kernel, const float* left, const float* right, double* frames, int numFrames) noexcept
{
    lanes::runIn (kernel,
                  [=] (auto) VANTIRO_INLINE_BODY
                  {
                      // Frame i takes frames[2 * i] for left and frames[2 * i + 1] for right, so
                      // frames must hold 2 * numFrames doubles.
                      for (int i = 0; i < numFrames; ++i)
                      {
                          frames[2 * i] = static_cast<double> (left[i]);
                          frames[2 * i + 1] = static_cast<double> (right[i]);
                      }
                  });
}

void toFloats (Kernel kernel, const double* in, float* out, int numSamples) noexcept
{
    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY
                  {
                      // The lambda gets a start index and a type tag whose nested type names the
                      // value type to load there.
                      lanes::forEachGroup<typename decltype (lanes)::Doubles> (numSamples,
                                                                               [&] (int i, auto type) VANTIRO_INLINE_BODY
                                                                               {
                                                                                   using T = typename decltype (type)::type;
                                                                                   // Each value goes through heldInFloatRange before it
                                                                                   // is narrowed to float.
                                                                                   const T held = heldInFloatRange (lanes::load<T> (in + i));
                                                                                   lanes::store<lanes::FloatsLike<T>> (
                                                                                       out + i, lanes::convert<lanes::FloatsLike<T>> (held));
                                                                               });
                  });
}

void fromFrames (Kernel kernel, const double* frames, float* left, float* right, int numFrames) noexcept
{
    lanes::runIn (kernel,
                  [&] (auto lanes) VANTIRO_INLINE_BODY
                  {
                      using V = typename decltype (lanes)::Doubles;
                      int i = 0;

                      if constexpr (lanes::count<V> == 4)
                      {
                          // Each pass takes four frames, that is eight doubles, as two vectors.
                          for (; i + 4 <= numFrames; i += 4)
                          {
                              const V first = heldInFloatRange (lanes::load<V> (frames + 2 * i));
                              const V second = heldInFloatRange (lanes::load<V> (frames + 2 * i + 4));
                              // Lanes 0, 2, 4 and 6 of the pair are the even slots: L0 R0 L1 R1 |
                              // L2 R2 L3 R3 gives L0 L1 L2 L3.
                              const V leftOnes = __builtin_shufflevector (first, second, 0, 2, 4, 6);
                              const V rightOnes = __builtin_shufflevector (first, second, 1, 3, 5, 7);
                              lanes::store<lanes::Floats4> (left + i, lanes::convert<lanes::Floats4> (leftOnes));
                              lanes::store<lanes::Floats4> (right + i, lanes::convert<lanes::Floats4> (rightOnes));
                          }
                      }

                      // This handles the leftover frames, or every frame when the vector width is
                      // not four.
                      for (; i < numFrames; ++i)
                      {
                          // The scalar path gets the same range holding as the vector path.
                          left[i] = static_cast<float> (heldInFloatRange (frames[2 * i]));
                          right[i] = static_cast<float> (heldInFloatRange (frames[2 * i + 1]));
                      }
                  });
}
