// The working of one equation, step by step in its order, over any representation of the numbers.
//
// This is the one place where the order of the working is written: read
// a, then b, then c; b², 4·a, (4·a)·c, D; D against zero; for D > 0 the
// nearest double of D, its correctly rounded square root, that root's
// shortest text read back as √D, then −b, −b + √D, 2·a, x1, −b − √D, x2;
// for D = 0 √D = 0, −b, 2·a and the one root; for D < 0 nothing more.
//
// What the numbers are and how each operation is done is the `Ops`
// argument's: the Dec working on 128-bit values (dec/small_working.cpp),
// the Frc working in machine integers (frc/arithmetic.cpp), and the
// general ones on decimals and GMP rationals (api/solve.cpp), which also
// record each step for `steps_of` (api/steps.cpp). An operation that
// cannot be done exactly in its representation returns false, and so does
// one that fails; the working then stops there, and its caller either
// hands the line to a general representation or reports the failure
// that `Ops` kept.
//
// An `Ops` has a type `value` and these members, each returning whether
// it went through (the step's name is for a recording `Ops`; the others
// ignore it):
//   read(step, value&, input)            a coefficient in the kind
//   square(step, value&, x)              the standard's power x², for b²
//   times(step, value&, k, x)            k·x for the integer k (4·a, 2·a)
//   multiply / add / subtract(step, value&, x, y)
//   minus(step, value&, x)               −x
//   compare(d, int& sign)                D against zero (a NaN fails)
//   to_double(d, double&)                the nearest double of D
//   read_root(value&, double root)       √D: the root's shortest text as the kind reads it
//   zero_root(value&)                    √D for D = 0: the text "0" as the kind reads it
//   divide(step, value&, x, two_a)       x / (2·a), a zero 2·a included
#ifndef QUADRATIC_COMMON_WORKING_HPP
#define QUADRATIC_COMMON_WORKING_HPP

#include "common/binary64.hpp"
#include "quadratic/solver.hpp"

namespace quadratic::detail {

// The steps of the working, in their order: the public step_kind.
using step_name = step_kind;

// D, √D and the roots as the working leaves them: `roots` is 2 for D > 0,
// 1 for D = 0 (√D then 0) and 0 for D < 0 (no √D); the roots past
// `roots`, and √D without a root, mean nothing. A record is written from
// a whole `results` only (common/reuse.hpp's store), so that every line
// that solves sets all three of its parts.
template <class V>
struct results {
    V discr, sqrt;
    V x[2];
    int roots;
};

template <class Ops, class Input>
bool work_through(Ops& ops, const Input& in_a, const Input& in_b, const Input& in_c,
                  results<typename Ops::value>& out) {
    using V = typename Ops::value;
    using s = step_name;
    V a, b, c;
    if (!ops.read(s::read_a, a, in_a) || !ops.read(s::read_b, b, in_b) || !ops.read(s::read_c, c, in_c)) return false;
    V b_squared, four_a, four_a_c;
    V& d = out.discr;
    if (!ops.square(s::b_squared, b_squared, b) || !ops.times(s::four_a, four_a, 4, a) ||
        !ops.multiply(s::four_a_c, four_a_c, four_a, c) || !ops.subtract(s::discriminant, d, b_squared, four_a_c))
        return false;
    int sign = 0;
    if (!ops.compare(d, sign)) return false;
    if (sign > 0) {
        double v;
        if (!ops.to_double(d, v) || !ops.read_root(out.sqrt, square_root(v))) return false;
        V minus_b, sum, two_a, difference;
        if (!ops.minus(s::minus_b, minus_b, b) || !ops.add(s::sum, sum, minus_b, out.sqrt) ||
            !ops.times(s::two_a, two_a, 2, a) || !ops.divide(s::root1, out.x[0], sum, two_a) ||
            !ops.subtract(s::difference, difference, minus_b, out.sqrt) ||
            !ops.divide(s::root2, out.x[1], difference, two_a))
            return false;
        out.roots = 2;
    } else if (sign == 0) {
        V minus_b, two_a;
        if (!ops.zero_root(out.sqrt) || !ops.minus(s::minus_b, minus_b, b) || !ops.times(s::two_a, two_a, 2, a) ||
            !ops.divide(s::root, out.x[0], minus_b, two_a))
            return false;
        out.roots = 1;
    } else {
        out.roots = 0;
    }
    return true;
}

}  // namespace quadratic::detail

#endif  // QUADRATIC_COMMON_WORKING_HPP
