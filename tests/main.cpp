#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>

namespace
{
// Every processor scans the user's preset folder and deleting moves files to the desktop
// trash: each test process gets a home of its own, so no test reads or writes the user's
// real folders.
std::filesystem::path useScratchHome()
{
    char pattern[] = "/tmp/quirn-test-home-XXXXXX";
    const char* home = mkdtemp (pattern);
    if (home == nullptr)
        return {};

    const std::filesystem::path root (home);
    setenv ("HOME", home, 1);
    setenv ("XDG_DATA_HOME", (root / ".local/share").c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (root / ".config").c_str(), 1);
    unsetenv ("XDG_DOCUMENTS_DIR");
    return root;
}

// One JUCE GUI initialiser for the whole run: processors, editors and images need it.
class JuceEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

// Without DISPLAY JUCE falls back to ":0", which may be the private X server that the window
// tests start and stop meanwhile; a display that never exists keeps headless runs headless.
void stayHeadlessWithoutDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        setenv ("DISPLAY", ":65535", 1);
}
}

int main (int argc, char** argv)
{
    stayHeadlessWithoutDisplay();
    const auto home = useScratchHome();
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    const int result = RUN_ALL_TESTS();
    if (! home.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all (home, ignored);
    }
    return result;
}
