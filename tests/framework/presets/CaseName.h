#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// Names a table row after its "name" field, letters only, so that a failure names the case.
struct CaseName
{
    template <typename Row>
    std::string operator() (const ::testing::TestParamInfo<Row>& row) const
    {
        return juce::String (row.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").toStdString();
    }
};
