#include "framework/interface/FinishMenu.h"

namespace kalvo::vesk
{
const juce::Identifier finishProperty ("veskFinish");

namespace
{
void chooseFinish (juce::ValueTree state, Finish finish, const std::function<void()>& onChanged)
{
    // The look is not an edit of the sound: it stays out of the undo history.
    state.setProperty (finishProperty, (int) finish, nullptr);
    if (onChanged)
        onChanged();
}
}

Finish getFinish (const juce::ValueTree& state)
{
    return (int) state.getProperty (finishProperty, (int) Finish::Purple) == (int) Finish::Purple ? Finish::Purple
                                                                                                  : Finish::Black;
}

void addFinishMenu (juce::PopupMenu& menu, juce::ValueTree state, std::function<void()> onChanged)
{
    const auto current = getFinish (state);
    juce::PopupMenu colours;
    for (const auto& [name, finish] : { std::pair { "Purple", Finish::Purple }, std::pair { "Black", Finish::Black } })
        colours.addItem (name, true, current == finish,
                         [state, finish = finish, onChanged] { chooseFinish (state, finish, onChanged); });
    menu.addSubMenu ("Colour", colours);
}
}
