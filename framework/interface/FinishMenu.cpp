#include "framework/interface/FinishMenu.h"

#include "framework/processor/KalvoProcessor.h"

namespace kalvo::vesk
{
const juce::Identifier finishProperty ("veskFinish");

namespace
{
void chooseFinish (KalvoProcessor& processor, Finish finish, const std::function<void()>& onChanged)
{
    // The look is not an edit of the sound: it stays out of the undo history. The processor
    // writes it under its state lock, as a host thread may be saving the state.
    processor.setStateProperty (finishProperty, (int) finish);
    if (onChanged)
        onChanged();
}
}

Finish getFinish (const juce::ValueTree& state)
{
    return (int) state.getProperty (finishProperty, (int) Finish::Purple) == (int) Finish::Purple ? Finish::Purple
                                                                                                  : Finish::Black;
}

void addFinishMenu (juce::PopupMenu& menu, KalvoProcessor& processor, juce::Component& owner,
                    std::function<void()> onChanged)
{
    const auto current = getFinish (processor.parameters.state);
    juce::PopupMenu colours;
    // The chosen item acts through a posted message: by then the editor, and the processor after it, may be gone.
    const juce::Component::SafePointer<juce::Component> editor (&owner);
    for (const auto& [name, finish] : { std::pair { "Purple", Finish::Purple }, std::pair { "Black", Finish::Black } })
        colours.addItem (name, true, current == finish,
                         [&processor, editor, finish = finish, onChanged]
                         {
                             if (editor != nullptr)
                                 chooseFinish (processor, finish, onChanged);
                         });
    menu.addSubMenu ("Colour", colours);
}
}
