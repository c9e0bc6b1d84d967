#include "framework/interface/SharedLookAndFeel.h"

namespace kalvo
{
std::shared_ptr<LookAndFeel> sharedLookAndFeel()
{
    static juce::SpinLock lock;
    static std::weak_ptr<LookAndFeel> holder;

    const juce::SpinLock::ScopedLockType scopedLock (lock);
    if (auto live = holder.lock())
        return live;

    auto created = std::make_shared<LookAndFeel>();
    updateLookAndFeelColours (*created);
    holder = created;
    return created;
}

void setDefaultLookAndFeel (juce::LookAndFeel* lookAndFeel)
{
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel);
    // JUCE keeps the typefaces it resolved through the old default; fonts made by name must ask the new one.
    juce::Typeface::clearTypefaceCache();
}
}
