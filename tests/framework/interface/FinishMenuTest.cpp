/*
 * Tests the finish choice. getFinish reads the "veskFinish" property from the plugin state, and
 * addFinishMenu builds a "Colour" submenu whose Purple and Black items show ticks and carry
 * actions. Choosing an item writes the state without an undo step and calls the optional onChanged
 * callback. Later tests check that the finish survives a getStateInformation and
 * setStateInformation round trip, including while another thread keeps saving. The fixture
 * rebuilds the menu whenever it needs fresh ticks.
 */
#include "../processor/TestProduct.h"

#include "framework/interface/FinishMenu.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kalvo::vesk
{
namespace
{
// Searches only the menu's top level, because the iterator is not recursive; the returned pointer
// points into the menu's own items, so it is valid only while that menu lives, and nullptr means
// no text matched.
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

class FinishChoice : public ::testing::Test
{
protected:
    juce::ValueTree state() { return product.parameters.state; }

    // Each call builds a new menu, with onChanged counting into changes, and returns a copy of the
    // Colour submenu; if that submenu is missing, the expectation fails and an empty menu is
    // returned.
    juce::PopupMenu colourMenu()
    {
        juce::PopupMenu menu;
        addFinishMenu (menu, product, editor, [this] { ++changes; });
        const auto* colour = findItem (menu, "Colour");
        EXPECT_NE (colour, nullptr) << "the submenu is called Colour";
        return colour != nullptr && colour->subMenu != nullptr ? *colour->subMenu : juce::PopupMenu();
    }

    testing::TestProduct product;
    juce::Component editor;
    int changes = 0;
};

TEST_F (FinishChoice, PurpleIsTheDefaultAndReadsFromTheState)
{
    // A tree lacking the property reads Purple; the product's fresh state reads Purple too.
    EXPECT_EQ (getFinish (juce::ValueTree ("EMPTY")), Finish::Purple) << "a missing property reads Purple";
    EXPECT_EQ (getFinish (state()), Finish::Purple);
    // Passing a null undo manager keeps this write out of any history; the value 0 reads as Black.
    state().setProperty ("veskFinish", 0, nullptr);
    EXPECT_EQ (getFinish (state()), Finish::Black);
    state().setProperty ("veskFinish", 7, nullptr);
    EXPECT_EQ (getFinish (state()), Finish::Black) << "anything but 1 reads Black";
}

TEST_F (FinishChoice, TheSubmenuTicksTheCurrentFinish)
{
    auto menu = colourMenu();
    ASSERT_NE (findItem (menu, "Purple"), nullptr);
    ASSERT_NE (findItem (menu, "Black"), nullptr);
    EXPECT_TRUE (findItem (menu, "Purple")->isTicked) << "Purple is ticked by default";
    EXPECT_FALSE (findItem (menu, "Black")->isTicked);
    EXPECT_TRUE (findItem (menu, "Black")->isEnabled);

    state().setProperty ("veskFinish", 0, nullptr);
    // The menu is rebuilt so that its ticks are read again from the changed state.
    menu = colourMenu();
    EXPECT_TRUE (findItem (menu, "Black")->isTicked) << "Black is ticked once chosen";
    EXPECT_FALSE (findItem (menu, "Purple")->isTicked);
}

TEST_F (FinishChoice, ChoosingWritesTheStateWithoutAnUndoStepAndReports)
{
    // The copied submenu is const, but its items' actions still run and write into product's
    // state.
    const auto menu = colourMenu();
    findItem (menu, "Black")->action();
    EXPECT_EQ ((int) state().getProperty ("veskFinish"), 0);
    EXPECT_EQ (changes, 1) << "onChanged is called";
    // No undo step after a choice shows that the write bypasses product.undoManager.
    EXPECT_FALSE (product.undoManager.canUndo()) << "the finish is not an undoable edit";
    findItem (menu, "Purple")->action();
    EXPECT_EQ (getFinish (state()), Finish::Purple);
    EXPECT_EQ (changes, 2);

    juce::PopupMenu quiet;
    // A null onChanged must be accepted, and choosing must still write the state.
    addFinishMenu (quiet, product, editor, nullptr);
    findItem (*findItem (quiet, "Colour")->subMenu, "Black")->action();
    EXPECT_EQ (getFinish (state()), Finish::Black) << "choosing works without onChanged";
}

TEST_F (FinishChoice, TheFinishTravelsWithThePluginState)
{
    // The first call's menu is thrown away; in the next line the temporary menu lives to the end
    // of the full expression, so the item pointer stays valid while action() runs.
    colourMenu();
    findItem (colourMenu(), "Black")->action();
    juce::MemoryBlock block;
    product.getStateInformation (block);
    testing::TestProduct other;
    // A fresh product loaded from the saved block reads Black, so the property is part of the
    // saved state.
    other.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (getFinish (other.parameters.state), Finish::Black);
}

// The host saves on a thread of its own while the user picks finishes.
TEST (FinishChoiceConcurrency, ChoosingWhileTheHostSavesSavesTheLastChoice)
{
    // Choices run at least 200 times and until the host has saved 20 more times; the 200000 cap
    // ends the loop even if the host thread stalls.
    constexpr int minChoices = 200, maxChoices = 200000, savesDuringChoices = 20;
    testing::TestProduct product;
    juce::Component editor;
    juce::PopupMenu menu;
    addFinishMenu (menu, product, editor, nullptr);
    const auto& colours = *findItem (menu, "Colour")->subMenu;

    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 };
    std::thread host ([&]
    {
        for (; ! stop; ++saves)
        {
            juce::MemoryBlock block;
            product.getStateInformation (block);
        }
    });
    // Waiting for the first save ensures the host thread is running before any choice is made.
    while (saves == 0)
        std::this_thread::yield();
    const int savesBefore = saves;
    int choices = 0;
    for (; (choices < minChoices || saves < savesBefore + savesDuringChoices) && choices < maxChoices; ++choices)
        findItem (colours, choices % 2 == 0 ? "Black" : "Purple")->action();
    stop = true;
    host.join();

    EXPECT_GE (saves, savesBefore + savesDuringChoices) << "saves during " << choices << " choices";
    juce::MemoryBlock block;
    product.getStateInformation (block);
    testing::TestProduct reloaded;
    reloaded.setStateInformation (block.getData(), (int) block.getSize());
    // The last choice had index choices - 1, and odd indices pick Purple; 200 choices end on index
    // 199, so an even count expects Purple and an odd count Black.
    EXPECT_EQ (getFinish (reloaded.parameters.state), choices % 2 == 0 ? Finish::Purple : Finish::Black);
}
}
}
