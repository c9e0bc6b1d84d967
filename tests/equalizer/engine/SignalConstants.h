#pragma once

namespace quirn::testing
{
/** The rate the engine tests run at unless a test says otherwise. */
constexpr double fs = 48000.0;
constexpr double pi = 3.14159265358979323846;
}
