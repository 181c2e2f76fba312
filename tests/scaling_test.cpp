// On a scaled desktop (run with QT_SCALE_FACTOR set) the picture is drawn at
// the screen's resolution: the same geometry, scaled, sharp, not a stretched
// copy of the 1:1 bitmap.
#include "AsForm1.h"
#include "MainForm.h"
#include "QtFacts.h"
#include "QtPeers.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// Opaque, as QImage gives its pixels.
const QRgb red = 0xFF000000u | WindowFacts::LineColour;
const QRgb white = 0xFF000000u | WindowFacts::Background;

// Shows the form and draws once per test; the tests then compare the bitmap in device pixels with
// facts given in logical ones, ratio being the factor between them.
class ScaledPictureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ratio = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        // An unset variable reads as 1 and text that is no number as 0, so both stop here, and the
        // test body does not run.
        ASSERT_GT(ratio, 1.0) << "run with QT_SCALE_FACTOR above 1";
        form.Show();
        form.Button2Click(&form);
        picture = BitmapOf(form.Image1);
    }

    // The label cells in device pixels.
    std::vector<QRect> labelCells()
    {
        TCanvas *canvas = form.Image1->Canvas();
        std::vector<QRect> cells;
        for (const auto &[label, end] : WindowFacts::Axes) {
            const QRectF logical(toQPoint(end),
                                 QSizeF(canvas->TextWidth(label), canvas->TextHeight()));
            // Rounds outwards, so a device pixel that a cell only partly covers still belongs to
            // it: at a ratio of 1.5 a left edge of 101 becomes 151.5 and then 151.
            cells.push_back(
                    QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect());
        }
        return cells;
    }

    static constexpr auto &ends = WindowFacts::Axes;
    const QPointF origin = toQPoint(WindowFacts::QuarterPoint);
    AsForm1<TForm1> window{nullptr};
    // Refers into window, so it must be declared after it: members are initialised in the order of
    // their declaration.
    TForm1 &form = window.form;
    qreal ratio = 1;
    QImage picture;
};

TEST_F(ScaledPictureTest, BitmapHasTheScreensResolution)
{
    EXPECT_EQ(picture.devicePixelRatio(), ratio);
    constexpr WindowFacts::Size size = WindowFacts::ImageSize;
    EXPECT_EQ(picture.size(), QSize(qRound(size.width * ratio), qRound(size.height * ratio)));
    EXPECT_EQ(form.Image1->Width(), size.width); // the control still measures in its own pixels
}

TEST_F(ScaledPictureTest, LinesAreSharpAndWhereTheyBelong)
{
    const std::vector<QRect> cells = labelCells();
    std::array<int, 3> redNear = {};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint device(x, y);
            // Text may have blended edge pixels, which the strict test for pure white or red below
            // would reject.
            if (std::any_of(cells.begin(), cells.end(),
                            [&](const QRect &c) { return c.contains(device); }))
                continue;
            const QRgb pixel = picture.pixel(device);
            ASSERT_TRUE(pixel == white || pixel == red) << "blurred pixel at " << x << "," << y;
            if (pixel != red)
                continue;
            // Distance in logical pixels from the device pixel's centre to each axis.
            const QPointF p = (QPointF(x, y) + QPointF(0.5, 0.5)) / ratio;
            bool onAxis = false;
            for (std::size_t axis = 0; axis < ends.size(); ++axis) {
                const QPointF a = origin, b = toQPoint(ends[axis].end);
                const QPointF ab = b - a;
                // Position of the nearest point along the axis, 0 at the origin and 1 at the end.
                // The clamp measures to the segment, not to the endless line, so red running on
                // past an end counts as stray.
                const double t = std::clamp(
                        QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
                const QPointF d = p - (a + t * ab);
                if (std::hypot(d.x(), d.y()) <= 1.5) {
                    onAxis = true;
                    // No break here: a pixel near the origin lies close to several axes and counts
                    // for each of them.
                    ++redNear[axis];
                }
            }
            ASSERT_TRUE(onAxis) << "stray red pixel at " << x << "," << y;
        }
    // The count is in device pixels, so the bound grows with the ratio: at 2, each axis needs more
    // than 120 red pixels.
    for (std::size_t axis = 0; axis < ends.size(); ++axis)
        EXPECT_GT(redNear[axis], 60 * ratio) << "axis " << ends[axis].label << " is missing";
}

TEST_F(ScaledPictureTest, TextIsRenderedAtTheScreensResolution)
{
    // Stretching a 1:1 bitmap would give each label's ink in blocks copied
    // from the small glyphs; text drawn at this resolution differs from that.
    BitmapPeer small{QImage(toQSize(WindowFacts::ImageSize), QImage::Format_RGB32)};
    // A QImage made from a size alone has undefined pixels, so it must be filled before the labels
    // are drawn.
    small.image.fill(Qt::white);
    TCanvas canvas(small, {});
    for (const auto &[label, end] : ends)
        canvas.TextOut(end.x, end.y, label);
    // The fast transformation copies pixels without blending. A smooth one would bring in shades
    // of its own, and those differences would let even a stretched picture pass.
    const QImage stretched
            = small.image.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (const QRect &cell : labelCells()) {
        int differing = 0;
        // QRect's bottom() and right() are the last row and column inside the cell, hence <=.
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                differing += picture.pixel(x, y) != stretched.pixel(x, y);
        EXPECT_GT(differing, 4) << "label cell at " << cell.x() << "," << cell.y()
                                << " looks stretched";
    }
}

TEST_F(ScaledPictureTest, ScreenShowsTheBitmapAtFullResolution)
{
    const QPixmap shown = widgetOf(&form)->grab(toQRect(WindowFacts::Image1.place));
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    // Both sides get the same format, so that the comparison turns on the pixels and not on how
    // each image stores them.
    EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));
}

} // namespace
