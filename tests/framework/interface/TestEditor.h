#pragma once

#include "framework/interface/KalvoEditor.h"
#include "framework/interface/PanelCard.h"

namespace kalvo::test
{
/** A card, so that the editor has a cached painter that records its display scale. */
class CardPanel final : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { vesk::drawCard (cache, g, *this, getLocalBounds(), vesk::Finish::Purple, 11); }

    vesk::PanelCardCache cache;
};

/** A product editor on the shell with one small card; the shell's steps reachable for tests. */
class TestEditor final : public KalvoEditor
{
public:
    static constexpr int width = 1100;
    static constexpr int height = 720;

    explicit TestEditor (KalvoProcessor& processorToEdit)
        : KalvoEditor (processorToEdit, "Test", productAccent, width, height)
    {
        content.addAndMakeVisible (card);
        finishSetup();
    }

    void layoutContent (juce::Rectangle<int> area) override
    {
        productArea = area;
        card.setBounds (area.getX() + 40, area.getY() + 40, 200, 120);
    }

    using KalvoEditor::bypassChip;
    using KalvoEditor::constrainer;
    using KalvoEditor::content;
    using KalvoEditor::deltaChip;
    using KalvoEditor::finishLiveResize;
    using KalvoEditor::footer;
    using KalvoEditor::header;
    using KalvoEditor::hostSizeTimer;
    using KalvoEditor::matchChip;
    using KalvoEditor::matchLabelTimer;
    using KalvoEditor::resizeSettleTimer;
    using KalvoEditor::syncHostSize;
    using KalvoEditor::updateMatchLabel;

    CardPanel card;
    juce::Rectangle<int> productArea;
};
}
