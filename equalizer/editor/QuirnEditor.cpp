/*
 * Builds the equalizer's editor: the curve display, a band panel laid over its lower part, and a
 * side strip with output, scale and auto gain controls. The constructor wires them by callbacks:
 * selecting a band on the display sets the panel's band, the panel asks for the selected node's
 * position and bounds in its own coordinates, and any change in panel placement sends the panel's
 * covered areas to the display so labels can avoid them. finishSetup runs after all children and
 * callbacks exist.
 */
#include "equalizer/editor/QuirnEditor.h"

#include "equalizer/editor/ParameterEdits.h"

#include "equalizer/engine/ParameterLayout.h"
#include "equalizer/engine/QuirnProcessor.h"
#include "framework/interface/FinishMenu.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/Theme.h"
#include "framework/processor/NamedCommand.h"

namespace quirn
{
namespace
{
constexpr int editorWidth = 1100;
constexpr int editorHeight = 720;
constexpr int panelHeight = 336;

juce::RangedAudioParameter& parameterOf (QuirnProcessor& processor, const juce::String& id)
{
    // The id must name an existing parameter; the reference is taken from the looked-up pointer.
    auto* parameter = processor.parameters.getParameter (id);
    jassert (parameter != nullptr);
    return *parameter;
}

// Index of the first band whose on switch is set, or -1 when none is.
int firstBandThatIsOn (const QuirnProcessor& processor)
{
    for (int band = 0; band < numBands; ++band)
        if (processor.bandParameters[(size_t) band].on->get())
            return band;
    return -1;
}
} // namespace

QuirnEditor::QuirnEditor (QuirnProcessor& p)
    : KalvoEditor (p, "Quirn", kalvo::productAccent, editorWidth, editorHeight),
      processor (p),
      display (p),
      panel (p),
      outputKnob (parameterOf (p, outputId), &p.undoManager, "Output", kalvo::Knob::Style::prominent),
      scaleKnob (parameterOf (p, gainScaleId), &p.undoManager, "Scale", kalvo::Knob::Style::plain),
      strip (p.outputMeter, { &outputKnob, &scaleKnob }, "Peak"),
      autoGainSwitch ({ "AUTO" }, "Auto Gain"),
      autoGainAttachment (autoGainSwitch, parameterOf (p, autoGainId), &p.undoManager)
{
    content.addAndMakeVisible (display);
    content.addAndMakeVisible (panel);
    content.addAndMakeVisible (strip);
    // While hidden, updateCoveredAreas hands the display an empty list.
    panel.setVisible (false);

    panel.finishProvider = [this] { return getEditorFinish(); };
    strip.finishProvider = [this] { return getEditorFinish(); };

    display.onBandSelected = [this] (int band) { panel.setBand (band); };
    panel.nodeXProvider = [this] { return getSelectedNodeX(); };
    panel.bandBoundsProvider = [this] { return getSelectedBandBounds(); };
    panel.onPlacementChanged = [this] { updateCoveredAreas(); };

    // The editor opens with the first enabled band selected, if any.
    if (const auto band = firstBandThatIsOn (processor); band >= 0)
        display.selectBand (band);

    panel.onRemove = [this] { removeSelectedBand(); };

    strip.setAccessory (&autoGainSwitch, 0);
    autoGainSwitch.finishProvider = [this] { return getEditorFinish(); };

    kalvo::setHelp (autoGainSwitch, "Auto Gain: keeps loudness steady as you boost or cut bands, for fair comparison");
    kalvo::setHelp (outputKnob, "Output: level after processing. Turning it switches Auto Gain (AUTO) off");
    kalvo::setHelp (scaleKnob, "Scale: multiplies the gain of every band at once, so it changes the sound (not the display "
                               "range, which is the +-12 dB in the graph corner). 0% = flat, 100% = as set, 200% = double");
    // Any Output change turns Auto Gain off.
    outputKnob.onChange = [this] { switchAutoGainOff(); };

    header.onSettingsMenu = [this] (juce::PopupMenu& menu) { addSettings (menu); };

    finishSetup();
}

QuirnEditor::~QuirnEditor() = default;

void QuirnEditor::layoutContent (juce::Rectangle<int> area)
{
    // The strip takes at most 88 px on the right; display and panel share the rest, and the strip
    // is inset 6 px at the sides and 10 px top and bottom, never below zero size.
    const auto s = juce::jmin (area.getWidth(), 88);
    display.setBounds (area.getX(), area.getY(), area.getWidth() - s, area.getHeight());
    strip.setBounds (area.getRight() - s + 6, area.getY() + 10, juce::jmax (0, s - 12), juce::jmax (0, area.getHeight() - 20));
    panel.setBounds (area.getX(), area.getBottom() - panelHeight, area.getWidth() - s, panelHeight);
    // Layout changes the panel's place, so the covered areas are refreshed.
    if (panel.onPlacementChanged)
        panel.onPlacementChanged();
}

void QuirnEditor::addSettings (juce::PopupMenu& menu)
{
    kalvo::vesk::addFinishMenu (menu, processor, *this, [this] { repaintFinishViews(); });
    menu.addSubMenu ("Spectrum", display.addAnalyzerMenuItems(), true);
}

void QuirnEditor::switchAutoGainOff()
{
    // No command of its own: the gesture joins the Output knob's open one.
    if (processor.autoGainParameter->get())
        setInGesture (*processor.autoGainParameter, 0.0f);
}

void QuirnEditor::removeSelectedBand()
{
    const auto band = display.getSelectedBand();
    // Band indices outside the range are ignored.
    if (band < 0 || band >= numBands)
        return;
    {
        const kalvo::NamedCommand command (processor.parameters, "Remove band");
        // Switching the band off removes it, inside one named undoable command; band index 0 maps
        // to id "b1_on". The selection is cleared afterwards.
        setInGesture (parameterOf (processor, "b" + juce::String (band + 1) + "_on"), 0.0f);
    }
    display.selectBand (-1);
}

kalvo::vesk::Finish QuirnEditor::getEditorFinish() const
{
    return kalvo::vesk::getFinish (processor.parameters.state);
}

float QuirnEditor::getSelectedNodeX() const
{
    const auto band = display.getSelectedBand();
    if (band < 0)
        return -1.0f;
    // Converts the node's x from display to panel coordinates; -1 means no selection.
    return display.getNodePosition (band).x + (float) (display.getX() - panel.getX());
}

juce::Rectangle<float> QuirnEditor::getSelectedBandBounds() const
{
    const auto band = display.getSelectedBand();
    if (band < 0)
        return {};
    return display.getBandBounds (band).translated ((float) (display.getX() - panel.getX()),
                                                    (float) (display.getY() - panel.getY()));
}

void QuirnEditor::updateCoveredAreas()
{
    auto areas = panel.isVisible() ? panel.getCoveredAreas() : juce::RectangleList<int>();
    // Panel coordinates become display coordinates by the difference of their positions.
    areas.offsetAll (panel.getPosition() - display.getPosition());
    display.setCoveredAreas (areas);
}

void QuirnEditor::repaintFinishViews()
{
    panel.repaint();
    strip.repaint();
}
} // namespace quirn
