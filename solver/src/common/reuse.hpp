// A solution's values written over those of the previous equation, keeping their storage.
//
// The console solves line after line into one `solution`. Each working
// writes its results into the values already there when they are of the
// kind it computes (a GMP rational keeps its limbs, a decimal its heap
// block), and makes new ones only where they are missing or of the other
// kind. A record is written only from a working's whole `results`
// (store_results), so that every line that solves sets all three parts:
// D, √D (or none) and the roots, keeping exactly as many as it found.
#ifndef QUADRATIC_REUSE_HPP
#define QUADRATIC_REUSE_HPP

#include <cstddef>
#include <utility>
#include <variant>

#include "common/working.hpp"
#include "quadratic/solver.hpp"

namespace quadratic::detail {

// n as a T: the value it holds if it holds a T, a new T otherwise.
template <class T>
T& reuse_as(number& n) {
    if (auto* held = std::get_if<T>(&n)) return *held;
    return n.template emplace<T>();
}

template <class T>
T& reuse_sqrt(solution& res) {
    if (res.Dsqrt) return reuse_as<T>(*res.Dsqrt);
    return std::get<T>(res.Dsqrt.emplace(std::in_place_type<T>));
}

// The root i, roots taken in order (0, then 1).
template <class T>
T& reuse_root(solution& res, std::size_t i) {
    if (i < res.Xs.size()) return reuse_as<T>(res.Xs[i]);
    res.Xs.reserve(2);
    return std::get<T>(res.Xs.emplace_back(std::in_place_type<T>));
}

// Drops the roots past the first n.
inline void keep_roots(solution& res, std::size_t n) {
    if (res.Xs.size() > n) res.Xs.erase(res.Xs.begin() + static_cast<std::ptrdiff_t>(n), res.Xs.end());
}

// The record set from a working's results, each value of kind T put from
// the working's own by `put(T&, V&)`.
template <class T, class V, class Put>
void store_results(V& s, solution& res, Put put) {
    if (s.roots > 0) {
        put(reuse_sqrt<T>(res), s.sqrt);
        for (int i = 0; i < s.roots; ++i) put(reuse_root<T>(res, static_cast<std::size_t>(i)), s.x[i]);
    } else {
        res.Dsqrt.reset();
    }
    keep_roots(res, static_cast<std::size_t>(s.roots));
    put(reuse_as<T>(res.discr), s.discr);
}

}  // namespace quadratic::detail

#endif  // QUADRATIC_REUSE_HPP
