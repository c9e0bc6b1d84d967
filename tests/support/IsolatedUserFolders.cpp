#include "framework/presets/UserFolders.h"

#include <gtest/gtest.h>

namespace
{
// Every processor a test builds keeps its presets, default, favourites and trash in a
// temporary folder: no test reads or writes the account's real folders.
class IsolatedUserFolders final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kalvo-user", "");
        root.createDirectory();
        isolation = std::make_unique<kalvo::UserFolders::ScopedOverride> (
            kalvo::UserFolders { root.getChildFile ("Documents"), root.getChildFile ("share") });
    }

    void TearDown() override
    {
        isolation.reset();
        root.deleteRecursively (false);
    }

private:
    juce::File root;
    std::unique_ptr<kalvo::UserFolders::ScopedOverride> isolation;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new IsolatedUserFolders());
} // namespace
