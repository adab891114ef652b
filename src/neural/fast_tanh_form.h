#pragma once

// The fast tanh's rational form and its sigmoid, written once over an operation set Ops so that
// the scalar activation and the vector loops of every instruction set compute the same values in
// the same order. Ops supplies reg, set1, add, mul, div, abs, and min and max with the
// instruction set's rule: max (a, b) = a > b ? a : b, min (a, b) = a < b ? a : b.

namespace neural::activations
{

// Beyond this magnitude the rational form's fourth powers overflow a float (inf / inf); the
// approximation has long settled on its limit there, so inputs are clamped to it.
inline constexpr float kFastTanhInputLimit = 1.0e9f;

// Always inlined: a call would cost the vector loops more than the form itself.
template <class Ops> [[gnu::always_inline]] inline typename Ops::reg fast_tanh_form (typename Ops::reg x)
{
    using R = typename Ops::reg;
    // max (-L, x) keeps a NaN x, as min (L, ·) then does.
    x = Ops::min (Ops::set1 (kFastTanhInputLimit), Ops::max (Ops::set1 (-kFastTanhInputLimit), x));
    const R a = Ops::abs (x);
    const R s = Ops::mul (x, x);
    const R numerator = Ops::mul (
        x, Ops::add (Ops::add (Ops::set1 (2.4555075f), Ops::mul (Ops::set1 (2.4555075f), a)),
                     Ops::mul (Ops::add (Ops::set1 (0.89322984f), Ops::mul (Ops::set1 (0.82122666f), a)), s)));
    const R denominator = Ops::add (
        Ops::set1 (2.4450665f), Ops::mul (Ops::add (Ops::set1 (2.4450665f), s),
                                          Ops::abs (Ops::add (x, Ops::mul (Ops::mul (Ops::set1 (0.8146427f), x), a)))));
    // The rational form overshoots to about 1.008 for large inputs; a tanh stays within [-1, 1].
    // max (-1, y) keeps a NaN y, as min (1, ·) then does.
    return Ops::min (Ops::set1 (1.0f), Ops::max (Ops::set1 (-1.0f), Ops::div (numerator, denominator)));
}

template <class Ops> [[gnu::always_inline]] inline typename Ops::reg fast_sigmoid_form (typename Ops::reg x)
{
    return Ops::mul (Ops::add (fast_tanh_form<Ops> (Ops::mul (Ops::set1 (0.5f), x)), Ops::set1 (1.0f)),
                     Ops::set1 (0.5f));
}

} // namespace neural::activations
