#include "framework/presets/UserFolders.h"
#include "tests/support/TemporaryFolder.h"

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
        root = std::make_unique<TemporaryFolder>();
        isolation = std::make_unique<kalvo::UserFolders::ScopedOverride> (
            kalvo::UserFolders { root->get().getChildFile ("Documents"), root->get().getChildFile ("share") });
    }

    void TearDown() override
    {
        isolation.reset();
        root.reset();
    }

private:
    std::unique_ptr<TemporaryFolder> root;
    std::unique_ptr<kalvo::UserFolders::ScopedOverride> isolation;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new IsolatedUserFolders());
} // namespace
