#pragma once

#include "framework/interface/PanelCard.h"

namespace kalvo::test
{
/** Stands in for the editor shell, which keeps the live-resize state. */
class LiveResizeShell final : public juce::Component, public kalvo::vesk::LiveResizeState
{
public:
    bool isLiveResizing() const override { return resizing; }
    float getResizeDisplayScale() const override { return displayScale; }
    void setResizeDisplayScale (float scale) override { displayScale = scale; }

    bool resizing = false;
    float displayScale = 0.0f;
};
}
