#pragma once

namespace kalvo::vesk
{
/** The colouring of the widget set's cards and glass screens. */
enum class Finish
{
    Black = 0,
    Purple = 1
};
}
