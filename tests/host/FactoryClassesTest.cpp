/*
 * Loads the built VST3 module as a plain shared library and reaches its factory through the
 * exported entry points, calling ModuleEntry with the native handle before GetPluginFactory.
 * TearDown releases the factory and calls ModuleExit only when entry succeeded, so each entry is
 * paired with one exit. The tests then read the factory's vendor and the class list from
 * IPluginFactory2.
 */
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <pluginterfaces/base/ipluginbase.h>

namespace
{
// The module's own factory, read through the plain VST3 entry points as a host's scanner does.
class FactoryClasses : public ::testing::Test
{
protected:
    using ModuleEntry = bool (*) (void*);
    using ModuleExit = bool (*)();
    using GetPluginFactory = Steinberg::IPluginFactory* (*)();

    void SetUp() override
    {
        // The macro and the suffix are adjacent string literals, joined at compile time into one
        // path.
        ASSERT_TRUE (module.open (QUIRN_BUNDLE_PATH "/Contents/x86_64-linux/Corvel Equalizer.so"));
        const auto entry = reinterpret_cast<ModuleEntry> (module.getFunction ("ModuleEntry"));
        const auto getFactory = reinterpret_cast<GetPluginFactory> (module.getFunction ("GetPluginFactory"));
        ASSERT_NE (entry, nullptr);
        ASSERT_NE (getFactory, nullptr);
        ASSERT_TRUE (entry (module.getNativeHandle()));
        // Set only after ModuleEntry returns true; a failed ASSERT returns from SetUp early, but
        // TearDown still runs and relies on this flag.
        entered = true;
        factory = getFactory();
        ASSERT_NE (factory, nullptr);
    }

    void TearDown() override
    {
        // Gives back the reference GetPluginFactory handed out.
        if (factory != nullptr)
            factory->release();
        if (entered)
            reinterpret_cast<ModuleExit> (module.getFunction ("ModuleExit"))();
    }

    juce::DynamicLibrary module;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
};

TEST_F (FactoryClasses, ExportsTheModuleEntryPoints)
{
    for (const auto* name : { "GetPluginFactory", "ModuleEntry", "ModuleExit" })
        EXPECT_NE (module.getFunction (name), nullptr) << name;
}

TEST_F (FactoryClasses, NamesTheVendor)
{
    Steinberg::PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Tovaran");
}

TEST_F (FactoryClasses, OffersTheProcessorAndItsController)
{
    Steinberg::IPluginFactory2* factory2 = nullptr;
    // queryInterface adds a reference, which is released once the loop ends.
    ASSERT_EQ (factory->queryInterface (Steinberg::IPluginFactory2_iid, reinterpret_cast<void**> (&factory2)), Steinberg::kResultOk);

    juce::StringArray categories;
    // Every class must carry the product name, but only the audio module class is checked for
    // subcategories, vendor and versions.
    for (Steinberg::int32 index = 0; index < factory2->countClasses(); ++index)
    {
        Steinberg::PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), Steinberg::kResultOk);
        categories.add (info.category);
        EXPECT_STREQ (info.name, "Corvel Equalizer") << info.category;
        if (juce::String (info.category) != "Audio Module Class")
            continue;
        EXPECT_STREQ (info.subCategories, "Fx|Fx|EQ");
        EXPECT_STREQ (info.vendor, "Tovaran");
        EXPECT_STREQ (info.version, "1.0.12");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.2") << "the VST3 SDK bundled with JUCE 7.0.5";
    }
    factory2->release();
    // Both the processor class and its controller class must be listed.
    EXPECT_TRUE (categories.contains ("Audio Module Class")) << categories.joinIntoString (", ");
    EXPECT_TRUE (categories.contains ("Component Controller Class")) << categories.joinIntoString (", ");
}
}
