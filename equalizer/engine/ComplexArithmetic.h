#pragma once

#include <cmath>
#include <complex>

namespace quirn
{

// Complex arithmetic written out in real operations. The library's versions guard against
// overflow and infinities that the finite, moderate values of the designs never reach, and cost
// several times more (std::norm, for one, goes through a hypotenuse).

/** |z|^2. */
inline double squaredMagnitude (std::complex<double> z) noexcept
{
    return z.real() * z.real() + z.imag() * z.imag();
}

/** a / b. */
inline std::complex<double> quotient (std::complex<double> a, std::complex<double> b) noexcept
{
    const auto inversePower = 1.0 / squaredMagnitude (b);
    return { (a.real() * b.real() + a.imag() * b.imag()) * inversePower,
             (a.imag() * b.real() - a.real() * b.imag()) * inversePower };
}

/** The principal square root. */
inline std::complex<double> principalSqrt (std::complex<double> z) noexcept
{
    const auto t = std::sqrt ((std::abs (z.real()) + std::sqrt (squaredMagnitude (z))) / 2.0);

    if (t == 0.0)
        return {};

    if (z.real() >= 0.0)
        return { t, z.imag() / (2.0 * t) };

    return { std::abs (z.imag()) / (2.0 * t), std::copysign (t, z.imag()) };
}

/** The principal square root of a real number. */
inline std::complex<double> principalSqrt (double x) noexcept
{
    return x >= 0.0 ? std::complex<double> (std::sqrt (x), 0.0) : std::complex<double> (0.0, std::sqrt (-x));
}

} // namespace quirn
