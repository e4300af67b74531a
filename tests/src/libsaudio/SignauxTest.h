#pragma once
// Deterministic noises for module tests: a seed gives the same samples on
// every run, so that measured figures repeat exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// White noise, uniform in -1..1, from a Mersenne twister.
inline std::vector<float> BruitUniforme(std::size_t n, unsigned graine)
{
    std::mt19937 gen(graine);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (float& v : x)
        v = u(gen);
    return x;
}

// White noise, uniform in -amplitude..amplitude, from a 32-bit linear
// congruential generator started at `etat`: cheap, and the same on every
// standard library.
inline std::vector<float> BruitCongruentiel(std::size_t n, uint32_t etat, float amplitude)
{
    std::vector<float> x(n);
    for (float& e : x)
    {
        etat = etat * 1664525u + 1013904223u;
        e = amplitude * (static_cast<float>(etat >> 8) / 8388608.0f - 1.0f);
    }
    return x;
}

// The last n samples of a signal (all of it when shorter): the part a
// measurement reads once the module has settled.
inline std::vector<float> Queue(const std::vector<float>& x, std::size_t n)
{
    return std::vector<float>(x.end() - static_cast<long>(std::min(n, x.size())), x.end());
}
