/*
 * Helpers for reading damaged or hostile state. readClamped turns a var into a bounded number,
 * keepFirstOfEachProperty removes repeated property names, and putParametersInOrder reorders PARAM
 * children to a given list of IDs.
 */
#include "StateValues.h"

#include "StateIdentifiers.h"

#include <cmath>
#include <vector>

namespace kalvo
{
namespace
{
// Clamping in double first keeps the narrowing casts defined for huge or hostile texts.
template <typename Number>
Number readClamped (const juce::var& stored, Number lo, Number hi, Number fallback) noexcept
{
    // Vars that are not scalars return the fallback before any conversion to double is attempted.
    if (stored.isVoid() || stored.isUndefined() || stored.isObject() || stored.isArray() || stored.isBinaryData())
        return fallback;
    const auto d = (double) stored;
    if (! std::isfinite (d))
        return fallback;
    // A stored "1e40" with the int range 0..10 becomes 10, because clamping happens in double
    // before the narrowing cast.
    return (Number) juce::jlimit ((double) lo, (double) hi, d);
}
}

int readClampedInt (const juce::var& stored, int lo, int hi, int fallback) noexcept
{
    return readClamped (stored, lo, hi, fallback);
}

float readClampedFloat (const juce::var& stored, float lo, float hi, float fallback) noexcept
{
    return readClamped (stored, lo, hi, fallback);
}

void keepFirstOfEachProperty (juce::ValueTree tree)
{
    // A stack, not recursion: hostile blocks nest deeply.
    std::vector<juce::ValueTree> pending { tree };
    while (! pending.empty())
    {
        auto node = pending.back();
        pending.pop_back();
        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto name = node.getPropertyName (i);
            const auto first = node.getProperty (name);
            bool repeated = false;
            for (int j = i + 1; j < node.getNumProperties() && ! repeated; ++j)
                repeated = node.getPropertyName (j) == name;
            if (! repeated)
                continue;
            // Every copy is removed and only the first value is put back. setProperty then appends
            // it at the end, which shifts the indices the loop uses.
            while (node.hasProperty (name))
                node.removeProperty (name, nullptr);
            node.setProperty (name, first, nullptr);
            i = -1; // the order changed: look again from the start
        }
        for (auto child : node)
            pending.push_back (child);
    }
}

void putParametersInOrder (juce::ValueTree tree, const juce::StringArray& order)
{
    // next is the slot for the next ID found. The search starts at next, so children already
    // placed stay put, and IDs missing from the tree do not advance it. Children [b, x, a] with
    // order [a, b] become [a, b, x].
    int next = 0;
    for (const auto& id : order)
    {
        for (int i = next; i < tree.getNumChildren(); ++i)
        {
            const auto child = tree.getChild (i);
            if (! child.hasType (ids::paramType) || child[ids::idProperty].toString() != id)
                continue;
            if (i != next)
                tree.moveChild (i, next, nullptr);
            ++next;
            break;
        }
    }
}
}
