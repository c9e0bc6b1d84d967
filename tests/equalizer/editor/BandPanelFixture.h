#pragma once

#include "equalizer/editor/BandPanel.h"

#include <gtest/gtest.h>

namespace quirn::test
{
/** A band panel 1000 x 336 on a fresh processor, counting its placement reports. */
class BandPanelFixture : public ::testing::Test
{
protected:
    static constexpr int panelWidth = 1000;
    static constexpr int panelHeight = 336;

    BandPanelFixture()
    {
        panel.setBounds (0, 0, panelWidth, panelHeight);
        panel.onPlacementChanged = [this] { ++placementChanges; };
    }

    juce::RangedAudioParameter& parameter (int band, const char* suffix)
    {
        return *processor.parameters.getParameter (bandParameterId (band, suffix));
    }

    float value (int band, const char* suffix) { return parameter (band, suffix).convertFrom0to1 (parameter (band, suffix).getValue()); }

    /** Sets a parameter the way the host does, outside any gesture. */
    void setFromHost (int band, const char* suffix, float realValue)
    {
        auto& p = parameter (band, suffix);
        p.setValueNotifyingHost (p.convertTo0to1 (realValue));
    }

    QuirnProcessor processor;
    BandPanel panel { processor };
    int placementChanges = 0;
};
}
