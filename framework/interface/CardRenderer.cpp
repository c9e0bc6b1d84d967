/*
 * Renders a metal panel card into an offscreen image. It draws a chamfered body with drop shadows
 * and a bevel, then an inset plate clipped to the chamfered shape and filled with a procedural
 * texture, then plate lighting and four screws. Every random choice draws on one 32-bit state,
 * seeded from the seed index and passed by reference through the texture painters. The order of
 * the painters and of their nextRandom calls therefore fixes the result. Geometry is in units of
 * 0.8 px; the texture is rasterised at pixelsPerUnit and painted onto the plate twice.
 */
#include "framework/interface/CardRenderer.h"

#include "framework/interface/Drawing.h"
#include "framework/interface/NoiseGrid.h"

#include <cmath>

namespace kalvo::vesk
{
namespace
{
// The card is designed in units of 0.8 px with a margin of 40 units on every side.
constexpr float unitSize = 0.8f;
// 40 units at 0.8 px is 32 px times scale, half of the 64 px added to each image dimension, so the
// card sits centred in its shadow margin.
constexpr float marginUnits = 40.0f;
// The plate starts 3 units in from the card edge on each side, so it is 6 units smaller than the
// card in each direction.
constexpr float insetUnits = 3.0f;

// A swirl centre in texture units; the sign of spin, +1 or -1 in the vortices used here, sets
// which way the flow turns around it.
struct Vortex
{
    float x, y, spin;
};

// The second point only sets the radius, because the gradient is radial; it fades from inner to
// fully transparent at that distance.
juce::ColourGradient radial (juce::Colour inner, juce::Point<float> centre, float radius)
{
    return { inner, centre, inner.withAlpha (0.0f), centre.translated (radius, 0.0f), true };
}

// A two-segment ramp: palette[0] to palette[1] over t 0..0.6, then palette[1] to palette[2] over
// 0.6..1; for example, t 0.8 gives the midpoint of palette[1] and palette[2].
juce::Colour textureBase (const FinishColours& palette, float t)
{
    return t < 0.6f ? palette[0].interpolatedWith (palette[1], t / 0.6f)
                    : palette[1].interpolatedWith (palette[2], (t - 0.6f) / 0.4f);
}

// The clamp stops a factor above 1 from overflowing the byte: 250 × 1.1 = 275 becomes 255, and a
// negative result becomes 0.
juce::uint8 scaledChannel (juce::uint8 channel, float factor)
{
    return (juce::uint8) juce::jlimit (0, 255, (int) ((float) channel * factor));
}

// Writes every pixel directly, without a Graphics context: a diagonal base ramp varied by two
// noise grids and by one fresh random draw per pixel. k scales both grid parameters with the pixel
// density.
void paintPixelNoise (juce::Image& texture, const FinishColours& palette, std::uint32_t& state, float k)
{
    const auto width = texture.getWidth(), height = texture.getHeight();
    const NoiseGrid coarse (state, width, height, 34.0f * k);
    const NoiseGrid fine (state, width, height, 7.0f * k);

    const juce::Image::BitmapData pixels (texture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // t is 0 at the top-left corner and approaches 1 at the bottom-right, weighted 55 % by
            // x and 45 % by y.
            const auto t = 0.55f * (float) x / (float) width + 0.45f * (float) y / (float) height;
            const auto base = textureBase (palette, t);
            // Each noise term is centred by subtracting 0.5 and weighted by 0.07, 0.2 and 0.08.
            // Red and green are scaled by 1 + n, while blue gets only 90 % of the deviation.
            const auto n = (fine.value ((float) x, (float) y) - 0.5f) * 0.07f
                           + (coarse.value ((float) x, (float) y) - 0.5f) * 0.2f
                           + (nextRandom (state) - 0.5f) * 0.08f;
            pixels.setPixelColour (x, y,
                                   juce::Colour (scaledChannel (base.getRed(), 1.0f + n),
                                                 scaledChannel (base.getGreen(), 1.0f + n),
                                                 scaledChannel (base.getBlue(), 1.0f + 0.9f * n)));
        }
    }
}

// Seven soft palette[3] glows at random places, each with a radius of 60 plus up to 120 times a
// draw. Each fills the whole rectangle with a radial gradient, so it has no visible edge.
void paintBlotches (juce::Graphics& g, const FinishColours& palette, std::uint32_t& state, float w, float h)
{
    for (int i = 0; i < 7; ++i)
    {
        const auto cx = nextRandom (state) * w;
        const auto cy = nextRandom (state) * h;
        const auto radius = nextRandom (state) * 120.0f + 60.0f;
        g.setGradientFill (radial (palette[3].withAlpha (0.05f), { cx, cy }, radius));
        g.fillRect (0.0f, 0.0f, w, h);
    }
}

// Stacks filled wavy bands down the texture, cycling through four colours, with an occasional thin
// highlight line. Each band gets its own random spacing, two sine frequencies, two amplitudes and
// a phase.
void paintContourBands (juce::Graphics& g, std::uint32_t& state, float w, float h)
{
    const juce::Colour bandColours[] { juce::Colour (0xffaaaab2).withAlpha (0.07f),
                                       juce::Colour (0xff787880).withAlpha (0.035f), juce::Colours::black.withAlpha (0.28f),
                                       juce::Colour (0xff787880).withAlpha (0.035f) };
    int band = 0;
    // y runs from -h/2 to 1.5h, wider than the texture, because every wave also tilts by 0.22
    // units per unit of x. y advances only at the end of the body, by that band's spacing.
    for (auto y = -h / 2.0f; y < 1.5f * h; ++band)
    {
        const auto spacing = nextRandom (state) * 22.0f + 5.0f;
        const auto f1 = nextRandom (state) * 0.003f + 0.003f;
        const auto f2 = nextRandom (state) * 0.008f + 0.011f;
        const auto a1 = nextRandom (state) * 16.0f + 10.0f;
        const auto a2 = nextRandom (state) * 3.0f + 2.0f;
        const auto phase = nextRandom (state) * 6.0f;
        // The wave at x is its offset y0, plus the 0.22 slope, plus a slow large sine and a faster
        // small one that share the phase.
        const auto wave = [&] (float y0, float x)
        { return y0 + 0.22f * x + a1 * std::sin (f1 * x + phase) + a2 * std::sin (f2 * x + 2.0f * phase); };
        const auto waveLine = [&] (float y0)
        {
            juce::Path line;
            line.startNewSubPath (-10.0f, wave (y0, -10.0f));
            // The x range runs from -10 past w + 10 in steps of 6, so the band overshoots both
            // edges. The return edge below walks the same range in reverse to close the shape.
            for (auto x = -4.0f; x <= w + 10.0f; x += 6.0f)
                line.lineTo (x, wave (y0, x));
            return line;
        };

        auto shape = waveLine (y);
        for (auto x = w + 10.0f; x >= -10.0f; x -= 6.0f)
            shape.lineTo (x, wave (y + spacing, x));
        shape.closeSubPath();
        // band % 4 cycles the four colours, so every third band of each cycle is the strong black
        // one.
        g.setColour (bandColours[band % 4]);
        g.fillPath (shape);

        // The three extra draws happen only when this test passes, so the branch shifts the random
        // sequence for all later painting.
        if (nextRandom (state) < 0.22f)
        {
            const auto lineY = y + nextRandom (state) * spacing;
            const auto alpha = nextRandom (state) * 0.1f + 0.08f;
            const auto thickness = nextRandom (state) * 0.8f + 0.5f;
            g.setColour (juce::Colour (0xffe1e1e8).withAlpha (alpha));
            g.strokePath (waveLine (lineY), juce::PathStrokeType (thickness));
        }
        y += spacing;
    }
}

// Traces 170 streamlines from x = -20, with start heights spread over -0.15h to about 1.14h. They
// move through a field made of a constant drift to the right and slightly down, plus one swirl per
// vortex.
void paintFlowLines (juce::Graphics& g, const FinishColours& palette, std::uint32_t& state, const Vortex (&vortices)[4],
                     float w, float h)
{
    constexpr int lineCount = 170;
    for (int i = 0; i < lineCount; ++i)
    {
        juce::Point<float> point (-20.0f, 1.3f * h * (float) i / (float) lineCount - 0.15f * h);
        juce::Path line;
        line.startNewSubPath (point);
        // Stops after 260 steps of 3 units (780 units) or once past the right edge, so a line
        // caught circling a vortex still ends.
        for (int step = 0; step < 260 && point.x < w + 20.0f; ++step)
        {
            juce::Point<float> direction (1.0f, 0.15f);
            for (const auto& v : vortices)
            {
                const auto dx = point.x - v.x, dy = point.y - v.y;
                // The swirl weight 2600 / (d² + 900) is about 2.9 at the centre and halves at 30
                // units. The term (-dy, dx) is perpendicular to the offset, so it turns the line
                // around the vortex.
                const auto e = 2600.0f / (dy * dy + dx * dx + 900.0f);
                direction.x -= e * dy * v.spin / 30.0f;
                direction.y += e * dx * v.spin / 30.0f;
            }
            // The direction is normalised so each step is exactly 3 units. jmax keeps the division
            // finite where the swirls cancel the drift.
            point += direction / juce::jmax (direction.getDistanceFromOrigin(), 1.0e-6f) * 3.0f;
            line.lineTo (point);
        }

        const auto alpha = nextRandom (state) * 0.1f + 0.08f;
        // Every third line uses palette[4] and the rest palette[3]. Each is stroked wide at 30 %
        // of its alpha, then thin at full alpha, for a soft halo.
        const auto ink = i % 3 == 0 ? palette[4] : palette[3];
        g.setColour (ink.withAlpha (alpha * 0.3f));
        g.strokePath (line, juce::PathStrokeType (1.8f));
        g.setColour (ink.withAlpha (alpha));
        g.strokePath (line, juce::PathStrokeType (0.6f));
    }
}

void paintVortexGlows (juce::Graphics& g, const FinishColours& palette, const Vortex (&vortices)[4])
{
    for (const auto& v : vortices)
    {
        // Thirteen rings, radius 5 to 77 in steps of 6, fading linearly as 0.13 × (1 - r/80); then
        // a radial glow of radius 60 on top.
        for (auto radius = 5.0f; radius <= 77.0f; radius += 6.0f)
        {
            g.setColour (palette[3].withAlpha ((1.0f - radius / 80.0f) * 0.13f));
            g.drawEllipse (v.x - radius, v.y - radius, 2.0f * radius, 2.0f * radius, 1.0f);
        }
        g.setGradientFill (radial (palette[3].withAlpha (0.16f), { v.x, v.y }, 60.0f));
        g.fillEllipse (v.x - 60.0f, v.y - 60.0f, 120.0f, 120.0f);
    }
}

void paintDotLattice (juce::Graphics& g, const FinishColours& palette, float w, float h)
{
    g.setColour (palette[3].withAlpha (0.07f));
    int row = 0;
    // Rows are 12 units apart and dots 14 apart, with odd rows shifted by 7, so the dots form a
    // staggered lattice.
    for (auto y = 6.0f; y < h; y += 12.0f, ++row)
        for (auto x = 4.0f + 7.0f * (float) (row % 2); x < w; x += 14.0f)
            g.fillEllipse (x - 0.55f, y - 0.55f, 1.1f, 1.1f);
}

// 28 curved strokes. Raising the draw to the power 2.2 biases lengths towards the 4-unit minimum.
// The angle is based at -0.5 rad when the first draw is under 0.6, otherwise at 0.9 rad, and
// varies by ±0.6 around that base.
void paintScratches (juce::Graphics& g, const FinishColours& palette, std::uint32_t& state, float w, float h)
{
    for (int i = 0; i < 28; ++i)
    {
        const juce::Point<float> start (nextRandom (state) * w, nextRandom (state) * h);
        const auto length = std::pow (nextRandom (state), 2.2f) * 110.0f + 4.0f;
        const auto base = nextRandom (state) < 0.6f ? -0.5f : 0.9f;
        const auto angle = base + (nextRandom (state) - 0.5f) * 1.2f;
        const auto bend = (nextRandom (state) - 0.5f) * length * 0.25f;
        const auto alpha = nextRandom (state) * 0.08f + 0.02f;
        const auto thickness = nextRandom (state) * 0.7f + 0.35f;

        const auto c = std::cos (angle), s = std::sin (angle);
        juce::Path scratch;
        scratch.startNewSubPath (start);
        // The control point is the chord's midpoint pushed sideways by bend along the normal (-s,
        // c), so bend 0 gives a straight scratch.
        scratch.quadraticTo (start + juce::Point<float> (0.5f * length * c - bend * s, 0.5f * length * s + bend * c),
                             start + juce::Point<float> (length * c, length * s));
        g.setColour (palette[3].withAlpha (alpha));
        g.strokePath (scratch, juce::PathStrokeType (thickness, juce::PathStrokeType::curved,
                                                     juce::PathStrokeType::rounded));
    }
}

void paintEdgeShade (juce::Graphics& g, const FinishColours& palette, float w, float h)
{
    // A vertical gradient: a palette[3] tint fading out over the top 8 %, transparent from 8 % to
    // 92 %, then darkening to 25 % black at the bottom edge.
    juce::ColourGradient shade (palette[3].withAlpha (0.09f), 0.0f, 0.0f, juce::Colours::black.withAlpha (0.25f), 0.0f,
                                h, false);
    shade.addColour (0.08, juce::Colours::transparentBlack);
    shade.addColour (0.92, juce::Colours::transparentBlack);
    g.setGradientFill (shade);
    g.fillRect (0.0f, 0.0f, w, h);
}

void fillQuad (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d)
{
    juce::Path quad;
    quad.startNewSubPath (a);
    quad.lineTo (b);
    quad.lineTo (c);
    quad.lineTo (d);
    quad.closeSubPath();
    g.fillPath (quad);
}

// Fills the four chamfer faces as strips d = 2.5 units deep inside each cut corner. The top-left
// face is the brightest and the top-right lighter, while the bottom-left and bottom-right are
// darkened by 35 % and 60 % black.
void paintBevel (juce::Graphics& g, const FinishColours& palette, float u, float v, float c)
{
    constexpr float d = 2.5f;
    g.setColour (palette[3].withAlpha (0.55f));
    fillQuad (g, { 0, c }, { c, 0 }, { c + d, d }, { d, c + d });
    g.setColour (palette[3].withAlpha (0.22f));
    fillQuad (g, { u - c, 0 }, { u, c }, { u - d, c + d }, { u - c - d, d });
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    fillQuad (g, { 0, v - c }, { c, v }, { c + d, v - d }, { d, v - c - d });
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    fillQuad (g, { u, v - c }, { u - c, v }, { u - c - d, v - d }, { u - d, v - c - d });
}

// Layers the plate lighting in card units, with gradients offset by the 3-unit inset. It draws a
// top-left falloff, a glow centred above the plate, a diagonal glint for the black finish only, a
// darkening towards the bottom, and an elliptical sheen around sheenCentre.
void paintPlateLights (juce::Graphics& g, const FinishColours& palette, Finish finish, juce::Rectangle<float> plate,
                       juce::Point<float> sheenCentre)
{
    const auto i = plate.getWidth(), gh = plate.getHeight();

    juce::ColourGradient topLeft (palette[3].withAlpha (0.1f), 3.0f, 3.0f, palette[3].withAlpha (0.0f),
                                  0.55f * i + 3.0f, gh + 3.0f, false);
    topLeft.addColour (0.3, palette[3].withAlpha (0.02f));
    g.setGradientFill (topLeft);
    g.fillRect (plate);

    g.setGradientFill (radial (palette[3].withAlpha (0.12f), { 0.2f * i + 3.0f, 3.0f - 0.4f * gh }, 0.5f * i));
    g.fillRect (plate);

    if (finish == Finish::Black)
    {
        juce::ColourGradient glint (juce::Colours::transparentWhite, 3.0f, 3.0f, juce::Colours::transparentWhite,
                                    i + 3.0f, gh + 3.0f, false);
        glint.addColour (0.18, juce::Colours::transparentWhite);
        glint.addColour (0.26, juce::Colours::white.withAlpha (0.045f));
        glint.addColour (0.3, juce::Colours::transparentWhite);
        g.setGradientFill (glint);
        g.fillRect (plate);
    }

    juce::ColourGradient bottom (juce::Colours::transparentBlack, 0.0f, 3.0f, juce::Colours::black.withAlpha (0.35f),
                                 0.0f, gh + 3.0f, false);
    bottom.addColour (0.6, juce::Colours::black.withAlpha (0.05f));
    g.setGradientFill (bottom);
    g.fillRect (plate);

    {
        const juce::Graphics::ScopedSaveState sheenState (g);
        // Scaling y by 0.6 about sheenCentre flattens the 500-unit circle into a 500 × 300
        // ellipse. The saved state drops the transform again when the block ends.
        g.addTransform (juce::AffineTransform::scale (1.0f, 0.6f, sheenCentre.x, sheenCentre.y));
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.17f), sheenCentre, juce::Colours::transparentWhite,
                                    sheenCentre.translated (250.0f, 0.0f), true);
        sheen.addColour (0.35, juce::Colours::white.withAlpha (0.085f));
        sheen.addColour (0.7, juce::Colours::white.withAlpha (0.015f));
        g.setGradientFill (sheen);
        g.fillEllipse (juce::Rectangle<float> (500.0f, 500.0f).withCentre (sheenCentre));
    }
}
}

// Draws the head 10 units wide over a slightly larger shadow offset down and right. A radial
// gradient through palette[9], [10] and [11] shades the head, then a faint rim and a near-black
// hexagonal socket follow.
void drawScrew (juce::Graphics& g, juce::Point<float> centre, int index, const FinishColours& palette)
{
    const auto x = centre.x, y = centre.y;
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillEllipse (juce::Rectangle<float> (10.8f, 10.8f).withCentre ({ x + 0.8f, y + 1.4f }));

    const auto head = juce::Rectangle<float> (10.0f, 10.0f).withCentre (centre);
    juce::ColourGradient light (palette[9], x - 1.8f, y - 2.0f, palette[11], x + 3.2f, y + 3.0f, true);
    light.addColour (0.45, palette[10]);
    g.setGradientFill (light);
    g.fillEllipse (head);

    g.setColour (palette[3].withAlpha (0.25f));
    g.drawEllipse (head, 0.7f);

    juce::Path socket;
    for (int k = 0; k < 6; ++k)
    {
        // The corners are 60° apart at radius 2.2, starting at 0.2 + 0.6 × index rad; index 2, for
        // example, starts at 1.4 rad, so each screw's socket is turned differently.
        const auto angle = (float) k * juce::MathConstants<float>::pi / 3.0f + 0.6f * (float) index + 0.2f;
        const juce::Point<float> corner (x + 2.2f * std::cos (angle), y + 2.2f * std::sin (angle));
        if (k == 0)
            socket.startNewSubPath (corner);
        else
            socket.lineTo (corner);
    }
    socket.closeSubPath();
    g.setColour (juce::Colour (0xff050407));
    g.fillPath (socket);
}

// The pixel noise is written first, through BitmapData, before the Graphics context exists. The
// vector layers then paint in unit coordinates scaled by pixelsPerUnit, each consuming state in
// turn, so reordering any call changes the texture.
void renderCardTexture (juce::Image& texture, float width, float height, float pixelsPerUnit, Finish finish,
                        std::uint32_t& state)
{
    const auto& palette = finishPalette (finish);
    paintPixelNoise (texture, palette, state, pixelsPerUnit);

    juce::Graphics g (texture);
    g.addTransform (juce::AffineTransform::scale (pixelsPerUnit));
    // The vortex positions are fixed fractions of the texture size with alternating spin, and both
    // the flow lines and the glows use them.
    const Vortex vortices[4] { { 0.24f * width, 0.5f * height, 1.0f },
                               { 0.62f * width, 0.35f * height, -1.0f },
                               { 0.88f * width, 0.75f * height, 1.0f },
                               { 0.45f * width, 0.95f * height, -1.0f } };
    paintBlotches (g, palette, state, width, height);
    paintContourBands (g, state, width, height);
    paintFlowLines (g, palette, state, vortices, width, height);
    paintVortexGlows (g, palette, vortices);
    paintDotLattice (g, palette, width, height);
    paintScratches (g, palette, state, width, height);
    paintEdgeShade (g, palette, width, height);
}

std::uint32_t cardGeneratorSeed (int seedIndex)
{
    // Multiplies by an odd constant and subtracts from a base in unsigned wrap-around arithmetic,
    // so neighbouring indices give distant states; index 0 gives 1234567.
    return 1234567u - (std::uint32_t) seedIndex * 1640531535u;
}

juce::Image renderCardImage (juce::Point<int> size, float scale, Finish finish, int seedIndex,
                             juce::Point<float> light, float chamfer)
{
    const auto& palette = finishPalette (finish);
    auto state = cardGeneratorSeed (seedIndex);

    const auto w = (float) size.x, h = (float) size.y;
    // The image adds 64 px to each dimension before scaling, for the shadow margin, and is never
    // smaller than 1 × 1.
    juce::Image image (juce::Image::ARGB, juce::jmax (juce::roundToInt ((w + 64.0f) * scale), 1),
                       juce::jmax (juce::roundToInt ((h + 64.0f) * scale), 1), true);
    juce::Graphics g (image);
    const auto pixelsPerUnit = unitSize * scale;
    g.addTransform (juce::AffineTransform::translation (marginUnits, marginUnits).scaled (pixelsPerUnit));

    // u and v are the card size in units, e.g. a 400 × 240 px card is 500 × 300 units. The chamfer
    // is used as given, in units.
    const auto u = w / unitSize, v = h / unitSize, c = chamfer;
    const auto outline = kalvo::cardPath ({ 0.0f, 0.0f, u, v }, c);
    // The first shadow is wide and soft and follows the whole outline. The second is darker and
    // tighter: it comes from a shape inset 4 units at the sides and 8 at the top, offset 14
    // further down.
    juce::DropShadow (juce::Colours::black.withAlpha (0.55f), 30, {}).drawForPath (g, outline);
    juce::DropShadow (juce::Colours::black.withAlpha (0.95f), 22, { 0, 14 })
        .drawForPath (g, kalvo::cardPath ({ 4.0f, 8.0f, juce::jmax (u - 8.0f, 0.0f), juce::jmax (v - 8.0f, 0.0f) }, c));

    juce::ColourGradient body (palette[5], 0.0f, 0.0f, palette[8], 0.35f * u, 1.4f * v, false);
    body.addColour (0.22, palette[6]);
    body.addColour (0.7, palette[7]);
    g.setGradientFill (body);
    g.fillPath (outline);

    paintBevel (g, palette, u, v, c);

    // The plate is clipped to a chamfer one unit smaller than the card's, so its cut corners run
    // parallel to the outer ones.
    const juce::Rectangle<float> plate (insetUnits, insetUnits, juce::jmax (u - 6.0f, 0.0f), juce::jmax (v - 6.0f, 0.0f));
    {
        const juce::Graphics::ScopedSaveState plateState (g);
        g.reduceClipRegion (kalvo::cardPath (plate, c - 1.0f));

        // The texture is sized in device pixels of the plate, rounded, so one texture pixel
        // matches one image pixel.
        juce::Image texture (juce::Image::RGB, juce::jmax (juce::roundToInt (pixelsPerUnit * plate.getWidth()), 1),
                             juce::jmax (juce::roundToInt (pixelsPerUnit * plate.getHeight()), 1), false);
        renderCardTexture (texture, plate.getWidth(), plate.getHeight(), pixelsPerUnit, finish, state);
        g.drawImage (texture, plate);
        // Once more one texture pixel to one image pixel, so that the fine grain stays sharp.
        const auto pixelX = std::round ((marginUnits + insetUnits) * pixelsPerUnit);
        g.drawImageTransformed (texture, juce::AffineTransform::scale (1.0f / pixelsPerUnit)
                                             .translated (pixelX / pixelsPerUnit - marginUnits,
                                                          pixelX / pixelsPerUnit - marginUnits));

        // light arrives in pixels and is divided by the unit size to give the sheen centre in
        // units.
        paintPlateLights (g, palette, finish, plate, light / unitSize);

        g.setColour (juce::Colours::black.withAlpha (0.7f));
        // A dark edge is stroked half a unit inside the plate, then a faint highlight line runs
        // along the top between the chamfers.
        const juce::Rectangle<float> innerEdge (3.5f, 3.5f, juce::jmax (plate.getWidth() - 1.0f, 0.0f),
                                                juce::jmax (plate.getHeight() - 1.0f, 0.0f));
        g.strokePath (kalvo::cardPath (innerEdge, c - 1.0f), juce::PathStrokeType (1.0f));
        g.setColour (palette[3].withAlpha (0.22f));
        g.drawLine (c + 3.0f, 4.5f, plate.getWidth() + 3.0f - c, 4.5f, 1.0f);
    }

    // The screws sit 14 units in from each corner and are drawn after the plate's clip is
    // restored, so they are not cut to the plate.
    drawScrew (g, { 14.0f, 14.0f }, 0, palette);
    drawScrew (g, { u - 14.0f, 14.0f }, 1, palette);
    drawScrew (g, { 14.0f, v - 14.0f }, 2, palette);
    drawScrew (g, { u - 14.0f, v - 14.0f }, 3, palette);
    return image;
}
}
