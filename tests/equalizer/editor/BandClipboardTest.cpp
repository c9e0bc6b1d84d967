/*
 * Tests the clipboard text form of one band. makeBandText writes a leading tag followed by
 * key=value pairs with four decimals. readClipboardValue finds one key in such text. The display's
 * pasteBandText applies the text to a band through the processor. Each test builds its own
 * DisplayRig and checks clamping, defaults, the band that is filled and selected, the single undo
 * step, and refusals that leave both the parameters and the undo history untouched.
 */
#include "DisplayRig.h"
#include "equalizer/editor/BandClipboard.h"

#include <gtest/gtest.h>

namespace quirn::test
{
namespace
{
using quirn::test::operator<<;

// The expected string fixes the order of the keys. on and byp are absent from it, and the paste
// tests below expect a pasted band to be on and not bypassed.
TEST (BandText, WritesEverySettingButOnAndBypassWithFourDecimals)
{
    DisplayRig rig;
    // Settings not given here appear in the text at their defaults, such as q=1.0000 and
    // thr=-30.0000.
    rig.setBand (0, { FilterType::bell, 1000.0f, 3.5f });
    EXPECT_EQ (makeBandText (rig.band (0)),
               "KalvoQuirnBand1 type=0.0000 freq=1000.0000 gain=3.5000 q=1.0000 slope=1.0000 bslope=0.0000 "
               "stereo=0.0000 dyn=0.0000 thr=-30.0000 ratio=1.0000 dmode=0.0000 att=0.0000 rel=0.0000");
}

// name labels the row through rowName; expected is the value read, or the -99 fallback when the
// key is absent.
struct ReadRow
{
    const char* name;
    const char* text;
    const char* key;
    float expected;
};

class ReadValue : public ::testing::TestWithParam<ReadRow>
{
};

TEST_P (ReadValue, FindsTheKeyAfterABlank)
{
    const auto& row = GetParam();
    // -99 is the fallback. Rows expecting it show the key was not found, while rows expecting 0
    // show a key found with no readable number after it.
    EXPECT_FLOAT_EQ (readClipboardValue (row.text, row.key, -99.0f), row.expected) << row.name;
}

// The bslope rows show that a key must follow a blank, so "slope" is not matched inside "bslope="
// and the later "slope=5" is read. "nan" counts as no number.
INSTANTIATE_TEST_SUITE_P (
    Texts, ReadValue,
    ::testing::Values (ReadRow { "value in the middle", "KalvoQuirnBand1 freq=250.5000 gain=1", "freq", 250.5f },
                       ReadRow { "value at the end", "KalvoQuirnBand1 freq=250.5000 gain=-1.25", "gain", -1.25f },
                       ReadRow { "slope not inside bslope", "KalvoQuirnBand1 bslope=3.0000", "slope", -99.0f },
                       ReadRow { "slope after bslope", "KalvoQuirnBand1 bslope=3.0000 slope=5.0000", "slope", 5.0f },
                       ReadRow { "missing key takes the default", "KalvoQuirnBand1 q=2", "freq", -99.0f },
                       ReadRow { "no number reads 0", "KalvoQuirnBand1 q=wide", "q", 0.0f },
                       ReadRow { "nan is no number and reads 0", "KalvoQuirnBand1 gain=nan", "gain", 0.0f }),
    rowName<ReadRow>);

TEST (BandPaste, ClampsTheTypeAndRangesAndSelectsTheNewBand)
{
    DisplayRig rig;
    // -2 is neither a band index nor -1, so any other value shows that onBandSelected was called.
    int reported = -2;
    rig.display->onBandSelected = [&] (int band) { reported = band; };
    // type 9 and freq 50000 lie past their ranges; every other setting is missing and should take
    // its default.
    ASSERT_TRUE (rig.display->pasteBandText ("KalvoQuirnBand1 type=9 freq=50000"));

    auto& band = rig.band (0);
    EXPECT_EQ (band.type->getIndex(), FilterType::tiltShelf) << "type 9 is held at 7";
    EXPECT_FLOAT_EQ (band.freq->get(), 30000.0f) << "50 kHz is held at the range's end";
    EXPECT_FLOAT_EQ (band.q->get(), 1.0f) << "missing settings take their defaults";
    EXPECT_FLOAT_EQ (band.thr->get(), -30.0f);
    EXPECT_EQ (band.slope->getIndex(), 1);
    EXPECT_TRUE (band.on->get());
    EXPECT_FALSE (band.byp->get());
    EXPECT_EQ (reported, 0);
    EXPECT_EQ (rig.lastUndoStep(), "Paste band");
    // The band was off before the paste, so seeing on false again shows the whole paste was one
    // undo step.
    rig.processor.undo();
    EXPECT_FALSE (band.on->get()) << "one undo step takes the paste back";
}

// suffix picks the band-0 parameter to read; expected is in that parameter's real units.
struct MalformedRow
{
    const char* name;
    const char* text;
    const char* suffix;
    float expected;
};

class MalformedPaste : public ::testing::TestWithParam<MalformedRow>
{
};

TEST_P (MalformedPaste, GivesTheClampedReading)
{
    const auto& row = GetParam();
    DisplayRig rig;
    ASSERT_TRUE (rig.display->pasteBandText (row.text)) << row.name;
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (rig.processor.parameters.getParameter (bandParameterId (0, row.suffix)));
    // convertFrom0to1 turns the stored normalised value back into real units for the comparison.
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), row.expected) << row.name;
}

// inf is held at the top of a range and -inf at the bottom, while nan reads 0: type 7, gain 30 dB,
// freq 10 Hz.
INSTANTIATE_TEST_SUITE_P (
    Texts, MalformedPaste,
    ::testing::Values (MalformedRow { "an infinite type is held at 7", "KalvoQuirnBand1 type=inf", "type", 7.0f },
                       MalformedRow { "a nan type reads 0", "KalvoQuirnBand1 type=nan", "type", 0.0f },
                       MalformedRow { "a nan gain reads 0 dB", "KalvoQuirnBand1 gain=nan", "gain", 0.0f },
                       MalformedRow { "a nan threshold reads 0 dB", "KalvoQuirnBand1 thr=nan", "thr", 0.0f },
                       MalformedRow { "an infinite gain is held at the range's end", "KalvoQuirnBand1 gain=inf", "gain", 30.0f },
                       MalformedRow { "a negative infinite frequency is held at the start", "KalvoQuirnBand1 freq=-inf", "freq", 10.0f }),
    rowName<MalformedRow>);

TEST (BandPaste, ACopyOfABypassedDynamicBandComesBackActive)
{
    DisplayRig rig;
    // The source is band 2, so band 0, still off, receives the copy.
    rig.setBand (2, { FilterType::highShelf, 3150.0f, -4.5f, 0.9f, 4, true, 7.5f });
    auto& source = rig.band (2);
    setRealValue (*source.thr, -21.0f);
    setRealValue (*source.stereo, 3.0f);
    setRealValue (*source.ratio, 4.0f);
    setRealValue (*source.dmode, 1.0f);
    setRealValue (*source.att, 12.0f);
    setRealValue (*source.rel, 300.0f);
    setRealValue (*source.bslope, 2.0f);

    ASSERT_TRUE (rig.display->pasteBandText (makeBandText (source)));
    auto& copy = rig.band (0);
    EXPECT_TRUE (copy.on->get());
    EXPECT_FALSE (copy.byp->get()) << "the copy is active";
    // Every suffix except on and byp is compared in normalised form, since the text does not carry
    // those two.
    for (size_t i = 0; i < bandParameterSuffixes.size(); ++i)
    {
        const juce::String suffix (bandParameterSuffixes[i]);
        if (suffix == "on" || suffix == "byp")
            continue;
        auto* from = rig.processor.parameters.getParameter (bandParameterId (2, suffix));
        auto* to = rig.processor.parameters.getParameter (bandParameterId (0, suffix));
        EXPECT_NEAR (to->getValue(), from->getValue(), 1.0e-5f) << suffix << " travels with the text";
    }
}

struct RefusedRow
{
    const char* name;
    const char* text;
};

class RefusedPaste : public ::testing::TestWithParam<RefusedRow>
{
};

TEST_P (RefusedPaste, ChangesNothing)
{
    const auto& row = GetParam();
    DisplayRig rig;
    // Cleared so that canUndo afterwards can only reflect this paste attempt.
    rig.processor.undoManager.clearUndoHistory();
    // The bytes as another program's clipboard hands them over, UTF-8 or not.
    EXPECT_FALSE (rig.display->pasteBandText (juce::String::fromUTF8 (row.text))) << row.name;
    EXPECT_FALSE (rig.band (0).on->get()) << row.name;
    EXPECT_FALSE (rig.processor.undoManager.canUndo()) << row.name << ": no undo step";
}

// Refused inputs: text without the leading tag, the tag after a blank, empty text, and bytes that
// are not valid UTF-8.
INSTANTIATE_TEST_SUITE_P (Texts, RefusedPaste,
                          ::testing::Values (RefusedRow { "text of another program", "type=0 freq=1000" },
                                             RefusedRow { "band text with a leading blank", " KalvoQuirnBand1 type=0" },
                                             RefusedRow { "empty clipboard", "" },
                                             RefusedRow { "band text that is no valid UTF-8",
                                                          "KalvoQuirnBand1 att=\xff\xfe q=1 ratio=\xff\xfe" }),
                          rowName<RefusedRow>);

TEST (BandPaste, WithEveryBandOnPastesNothing)
{
    DisplayRig rig;
    for (int b = 0; b < numBands; ++b)
        rig.setBand (b, { FilterType::bell, 40.0f * (float) (b + 1) });
    rig.processor.undoManager.clearUndoHistory();
    // With every band on, the paste is refused and leaves no undo step.
    EXPECT_FALSE (rig.display->pasteBandText ("KalvoQuirnBand1 type=1"));
    EXPECT_FALSE (rig.processor.undoManager.canUndo());
}
}
}
