#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <map>

// Ardour hosts VST3 modules with code of its own, not JUCE's: its scanner indexes the bundle in a
// process of its own, as the DAW does, and a headless session on its dummy audio engine plays a
// sine through the plug-in, switches it, saves, and loads again.
namespace
{
const juce::File ardourLibraries ("/usr/lib/ardour7");
const juce::File scanner = ardourLibraries.getChildFile ("ardour-vst3-scanner");
const juce::File luaSession ("/usr/bin/ardour7-lua");
const juce::String bundleName ("Corvel Equalizer.vst3");

/** A home folder of the test's own: Ardour's plug-in folder, caches and settings live in it. */
class ArdourHome
{
public:
    ArdourHome()
    {
        bundleLink().getParentDirectory().createDirectory();
        juce::File (QUIRN_BUNDLE_PATH).createSymbolicLink (bundleLink(), true);
    }

    juce::File bundleLink() const { return folder.get().getChildFile (".vst3").getChildFile (bundleName); }
    juce::File cache() const { return folder.get().getChildFile (".cache"); }
    juce::File session() const { return folder.get().getChildFile ("session"); }

    /** Runs a command with this home; returns its exit code, and its output in output. */
    int run (juce::StringArray command, const juce::StringArray& environment, juce::String& output) const
    {
        const auto home = folder.get().getFullPathName();
        juce::StringArray line { "/usr/bin/env", "HOME=" + home, "XDG_CACHE_HOME=" + cache().getFullPathName(),
                                 "XDG_CONFIG_HOME=" + home + "/.config", "XDG_DATA_HOME=" + home + "/.local/share",
                                 "LD_LIBRARY_PATH=" + ardourLibraries.getFullPathName() };
        line.addArray (environment);
        line.addArray (command);
        juce::ChildProcess process;
        if (! process.start (line))
            return -1;
        output = process.readAllProcessOutput();
        process.waitForProcessToFinish (10000);
        return (int) process.getExitCode();
    }

private:
    TemporaryFolder folder;
};

bool ardourInstalled()
{
    return scanner.existsAsFile() && luaSession.existsAsFile();
}

/** What the scanner wrote about the bundle into its cache. */
std::unique_ptr<juce::XmlElement> scannedInfo (const ArdourHome& home)
{
    for (const auto& file : home.cache().findChildFiles (juce::File::findFiles, true, "*.v3i"))
        if (auto cache = juce::parseXML (file))
            if (auto* info = cache->getChildByName ("VST3Info"))
                return std::make_unique<juce::XmlElement> (*info);
    return nullptr;
}

TEST (ArdourHost, ScannerIndexesTheBundle)
{
    ASSERT_TRUE (ardourInstalled()) << "Ardour 7 is missing: tools/setup.sh installs it";
    ArdourHome home;
    juce::String output;
    ASSERT_EQ (home.run ({ scanner.getFullPathName(), "-f", home.bundleLink().getFullPathName() }, {}, output), 0) << output;

    const auto info = scannedInfo (home);
    ASSERT_NE (info, nullptr) << output;
    const std::pair<const char*, const char*> expected[] = {
        { "name", "Corvel Equalizer" }, { "vendor", "Tovaran" }, { "category", "Fx|Fx|EQ" }, { "version", "1.0.12" },
        { "n_inputs", "2" },            { "n_outputs", "2" },    { "n_aux_inputs", "0" },    { "n_midi_inputs", "0" },
    };
    for (const auto& [attribute, value] : expected)
        EXPECT_EQ (info->getStringAttribute (attribute), value) << attribute;
}

/** The session script's lines, each a key and its values. */
std::map<juce::String, juce::StringArray> factsOf (const juce::String& output)
{
    std::map<juce::String, juce::StringArray> facts;
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        auto words = juce::StringArray::fromTokens (line.trim(), " ", "");
        if (words.size() < 2)
            continue;
        const auto key = words[0];
        words.remove (0);
        facts[key] = words;
    }
    return facts;
}

/** The peak of each channel the script measured under name, in dBFS. */
std::vector<double> levelOf (std::map<juce::String, juce::StringArray>& facts, const juce::String& name)
{
    std::vector<double> peaks;
    for (const auto& value : facts["level." + name])
        peaks.push_back (value.getDoubleValue());
    return peaks;
}

void expectLevels (const std::vector<double>& measured, const std::vector<double>& input, double offsetDb, const char* what)
{
    ASSERT_EQ (measured.size(), input.size()) << what;
    for (size_t ch = 0; ch < input.size(); ++ch)
        EXPECT_NEAR (measured[ch], input[ch] + offsetDb, 0.05) << what << ", channel " << ch;
}

struct SessionCase
{
    const char* name;
    int sampleRate;
    int blockSize;
    int channels;
};

TEST (ArdourHost, PlaysSwitchesSavesAndReloadsASession)
{
    ASSERT_TRUE (ardourInstalled()) << "Ardour 7 is missing: tools/setup.sh installs it";
    const SessionCase cases[] = {
        { "stereo track, 48 kHz, 1024-sample cycles", 48000, 1024, 2 },
        { "mono track, 44.1 kHz, 64-sample cycles", 44100, 64, 1 },
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        ArdourHome home;
        juce::String output;
        ASSERT_EQ (home.run ({ scanner.getFullPathName(), "-q", home.bundleLink().getFullPathName() }, {}, output), 0) << output;
        const juce::StringArray environment { "QUIRN_SESSION=" + home.session().getFullPathName(),
                                              "QUIRN_RATE=" + juce::String (row.sampleRate),
                                              "QUIRN_BLOCK=" + juce::String (row.blockSize),
                                              "QUIRN_CHANNELS=" + juce::String (row.channels) };
        ASSERT_EQ (home.run ({ luaSession.getFullPathName(), QUIRN_ARDOUR_SESSION_SCRIPT }, environment, output), 0) << output;
        SCOPED_TRACE (output.toStdString());
        auto facts = factsOf (output);

        EXPECT_EQ (facts["engine"].joinIntoString (" "), juce::String (row.sampleRate) + " " + juce::String (row.blockSize));
        ASSERT_EQ (facts["plugin"].joinIntoString (" "), "Corvel Equalizer | Tovaran");
        EXPECT_EQ (facts["parameters"].joinIntoString (" "), "244");
        EXPECT_EQ (facts["first"].joinIntoString (" "), "Band 1 On");
        EXPECT_EQ (facts["last"].joinIntoString (" "), "Bypass");
        EXPECT_EQ (facts["latency"].joinIntoString (" "), "0");

        // Output at a quarter of its range is -12 dB; the insert switched off in Ardour is the
        // plug-in's own bypass, so the input comes through untouched.
        const auto input = levelOf (facts, "input");
        ASSERT_EQ (input.size(), (size_t) row.channels);
        for (const auto peak : input)
            ASSERT_GT (peak, -30.0) << "the dummy engine plays a sine into the track";
        expectLevels (levelOf (facts, "defaults"), input, 0.0, "every band off");
        expectLevels (levelOf (facts, "lowered"), input, -12.0, "Output at -12 dB");
        expectLevels (levelOf (facts, "disabled"), input, 0.0, "insert switched off");
        EXPECT_EQ (facts["bypass"].joinIntoString (" ").getDoubleValue(), 1.0);
        expectLevels (levelOf (facts, "enabled"), input, -12.0, "insert switched on again");

        EXPECT_EQ (facts["reloaded"].joinIntoString (" "), "Corvel Equalizer");
        EXPECT_NEAR (facts["output"].joinIntoString (" ").getDoubleValue(), 0.25, 1.0e-6);
        const auto reloadedInput = levelOf (facts, "reloadedInput");
        ASSERT_EQ (reloadedInput.size(), (size_t) row.channels);
        expectLevels (levelOf (facts, "reloaded"), reloadedInput, -12.0, "the reloaded session");
    }
}
} // namespace
