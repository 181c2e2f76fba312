#include "AsForm1.h"
#include "Axes.h"
#include "ImageForm.h"
#include "TestSupport.h"

#include <QImage>
#include <QLineF>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QRgb red = qRgb(255, 0, 0);
const QRgb white = qRgb(255, 255, 255);

struct AxisEnd {
    const char *label;
    QPoint end;
};

const QPoint origin(64, 46);
const std::array<AxisEnd, 3> ends = {{{"x", {192, 92}}, {"y", {128, 138}}, {"z", {128, 92}}}};

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double t
            = std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// The picture the draw request makes on a 257 x 185 image area.
class PictureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetViewAndDraw();
        picture = BitmapOf(window.form.Image1).copy();
        TCanvas *canvas = window.form.Image1->Canvas();
        for (const AxisEnd &axis : ends)
            cells.push_back(
                    QRect(axis.end, QSize(canvas->TextWidth(axis.label), canvas->TextHeight())));
    }

    bool inLabelCell(QPoint p) const
    {
        return std::any_of(cells.begin(), cells.end(),
                           [&](const QRect &cell) { return cell.contains(p); });
    }

    AsForm1<ImageForm> window{257, 185};
    QImage picture;
    std::vector<QRect> cells;
};

TEST_F(PictureTest, FillsTheImageArea)
{
    EXPECT_EQ(picture.size(), QSize(257, 185));
}

TEST_F(PictureTest, IsWhiteAndRedOutsideTheLabels)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (inLabelCell({x, y}))
                continue;
            const QRgb pixel = picture.pixel(x, y);
            ASSERT_TRUE(pixel == white || pixel == red)
                    << "at " << x << "," << y << ": " << std::hex << pixel;
        }
}

TEST_F(PictureTest, LinesStartAtTheQuarterPoint)
{
    EXPECT_EQ(picture.pixel(origin), red);
}

TEST_F(PictureTest, EveryRedPixelLiesOnAnAxis)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != red)
                continue;
            double nearest = 1e9;
            for (const AxisEnd &axis : ends)
                nearest = std::min(nearest, distanceToSegment(QPointF(x, y), origin, axis.end));
            ASSERT_LE(nearest, 1.0) << "stray red pixel at " << x << "," << y;
        }
}

TEST_F(PictureTest, EveryAxisIsDrawnWithoutGapsUpToItsLabel)
{
    for (const AxisEnd &axis : ends) {
        const QLineF line(origin, axis.end);
        const int steps = std::max(std::abs(axis.end.x() - origin.x()),
                                   std::abs(axis.end.y() - origin.y()));
        for (int step = 0; step <= steps; ++step) {
            const QPointF ideal = line.pointAt(double(step) / steps);
            const QPoint nearest = ideal.toPoint();
            if (inLabelCell(nearest))
                continue;
            bool covered = false;
            for (int dy = -1; dy <= 1 && !covered; ++dy)
                for (int dx = -1; dx <= 1 && !covered; ++dx)
                    covered = picture.pixel(nearest + QPoint(dx, dy)) == red;
            ASSERT_TRUE(covered) << "axis " << axis.label << " has a gap near " << nearest.x()
                                 << "," << nearest.y();
        }
    }
}

TEST_F(PictureTest, EachLabelIsInkInItsCellAtTheEndOfItsAxis)
{
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const QRect &cell = cells[i];
        EXPECT_EQ(cell.topLeft(), ends[i].end);
        int ink = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                EXPECT_NE(pixel, red)
                        << ends[i].label << " cell is not opaque at " << x << "," << y;
                if (qGray(pixel) < 128)
                    ++ink;
            }
        EXPECT_GT(ink, 3) << "no ink for label " << ends[i].label;
    }
}

TEST_F(PictureTest, RepeatedDrawRequestsGiveTheSamePixels)
{
    for (int request = 2; request <= 3; ++request) {
        ResetViewAndDraw();
        ASSERT_EQ(BitmapOf(window.form.Image1), picture)
                << "draw request " << request << " differs";
    }
}

TEST_F(PictureTest, DrawRequestResetsTheViewFirst)
{
    ViewMatrix[3] = {0.5, 0.5, 0, 1};
    ViewMatrix[0][0] = 3;
    ResetViewAndDraw();
    EXPECT_EQ(ViewMatrix, IdentityMatrix);
    EXPECT_EQ(BitmapOf(window.form.Image1), picture);
}

TEST_F(PictureTest, DrawAxesFollowsItsMatrix)
{
    TMatrix shifted = IdentityMatrix;
    shifted[3] = {0.5, 0.25, 0, 1}; // the x end moves to (224, 103)
    DrawAxes(shifted);
    const QImage moved = BitmapOf(window.form.Image1);
    const QRect xCell = cells[0].translated(224 - 192, 103 - 92);
    int inkAtNewEnd = 0;
    for (int y = xCell.top(); y <= xCell.bottom(); ++y)
        for (int x = xCell.left(); x <= xCell.right(); ++x)
            inkAtNewEnd += qGray(moved.pixel(x, y)) < 128;
    EXPECT_GT(inkAtNewEnd, 3);
    EXPECT_EQ(moved.pixel(origin), red);
    EXPECT_NE(moved, picture);
}

} // namespace
