// The Windows program on scaled screens: with LogPixels set in the prefix,
// the frame, the controls and the font scale from the description's 96 dpi,
// and the picture is drawn at the screen's resolution.
#include "AxesOnWine.h"
#include "AxesPicture.h"
#include "Pictures.h"
#include "TestSupport.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class WineScaling : public AxesOnWine, public testing::WithParamInterface<int>
{
protected:
    int dpi() const { return GetParam(); }
    int device(int logical) const { return (logical * dpi() + 48) / 96; }
    QRect device(const QRect &logical) const
    {
        return {device(logical.x()), device(logical.y()), device(logical.width()),
                device(logical.height())};
    }
    void clickOnScaled(const QRect &control)
    {
        x->click(clientGeometry.topLeft() + device(control).center());
    }

    // The axes as they must stand on the screen: red only along the scaled
    // lines, at most a pen's width off them, and no gap along any of them up
    // to its label.
    std::optional<std::string> scaledAxesFault(const QImage &shown) const
    {
        const QPointF origin(device(AxesPicture::Origin.X), device(AxesPicture::Origin.Y));
        const double reach = device(1) / 2.0 + 1.0;
        const auto distance = [](QPointF p, QPointF a, QPointF b) {
            const QPointF ab = b - a;
            const double t = std::clamp(
                    QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
            const QPointF d = p - (a + t * ab);
            return std::hypot(d.x(), d.y());
        };
        const QRgb red = qRgb(255, 0, 0);
        std::vector<QPointF> ends;
        for (const AxesPicture::Axis &axis : AxesPicture::IdentityView)
            ends.emplace_back(device(axis.end.X), device(axis.end.Y));
        // Drawn without smoothing, as GDI draws: white and red alone outside
        // the labels, where a stretched picture would blend them.
        std::vector<QRect> labels;
        for (const QPointF &end : ends)
            labels.emplace_back(end.toPoint(), QSize(device(10), device(14)));
        for (int row = 0; row < shown.height(); ++row)
            for (int column = 0; column < shown.width(); ++column) {
                const QRgb pixel = shown.pixel(column, row);
                if (pixel != red && pixel != qRgb(255, 255, 255)
                    && std::none_of(labels.begin(), labels.end(),
                                    [&](const QRect &cell) { return cell.contains(column, row); }))
                    return "outside the labels " + std::to_string(column) + ","
                            + std::to_string(row) + " is neither white nor red";
                if (pixel != red)
                    continue;
                const QPointF p(column, row);
                if (std::none_of(ends.begin(), ends.end(),
                                 [&](QPointF end) { return distance(p, origin, end) <= reach; }))
                    return "red at " + std::to_string(column) + "," + std::to_string(row)
                            + " lies on no axis";
            }
        for (const QPointF &end : ends) {
            const QLineF line(origin, end);
            const int steps = int(std::max(std::abs(line.dx()), std::abs(line.dy())));
            for (int step = 0; step <= steps; ++step) {
                const QPoint near = line.pointAt(double(step) / steps).toPoint();
                if (QLineF(near, end).length() < device(3))
                    break; // the label's cell begins at the end
                bool covered = false;
                for (int dy = -1; dy <= 1 && !covered; ++dy)
                    for (int dx = -1; dx <= 1 && !covered; ++dx)
                        covered = shown.valid(near + QPoint(dx, dy))
                                && shown.pixel(near + QPoint(dx, dy)) == red;
                if (!covered)
                    return "an axis has a gap near " + std::to_string(near.x()) + ","
                            + std::to_string(near.y());
            }
        }
        return std::nullopt;
    }

    void SetUp() override
    {
        AxesOnWine::SetUp();
        serverOptions.screen = {2560, 1600};
    }
};

TEST_P(WineScaling, WindowControlsAndPictureScale)
{
    ASSERT_NO_FATAL_FAILURE(startWine());
    ASSERT_NO_FATAL_FAILURE(setRegistryValue("HKCU\\Control Panel\\Desktop", "LogPixels",
                                             "REG_DWORD", std::to_string(dpi())));
    ASSERT_TRUE(endPrefix());
    ASSERT_EQ(probe({"dpi"}), std::to_string(dpi()) + "\r\n") << "LogPixels did not reach Windows";
    ASSERT_NO_FATAL_FAILURE(launchProgram());

    EXPECT_EQ(clientGeometry.size(),
              QSize(device(Layout::ClientSize.width()), device(Layout::ClientSize.height())));
    ASSERT_FALSE(waitForPaintedForm().isNull()) << context();
    for (const QRect &button : {Layout::DrawButton, Layout::ExitButton}) {
        const QRect scaled = device(button);
        EXPECT_EQ(uniformColour(borderOf(grabClient(scaled.adjusted(-1, -1, 1, 1)))), formColour)
                << "around the button at " << scaled.x() << "," << scaled.y();
        EXPECT_NE(uniformColour(grabClient(QRect(scaled.topLeft(), QSize(scaled.width(), 1)))),
                  formColour)
                << "no button edge at " << scaled.x() << "," << scaled.y();
    }

    // The caption's letters are as tall as the form's font at this
    // resolution: "рисовать" stands about 8 pixels high at 96 dpi.
    const QImage face = grabClient(device(Layout::DrawButton).adjusted(3, 3, -3, -3));
    int inkedRows = 0;
    for (int row = 0; row < face.height(); ++row) {
        bool inked = false;
        for (int column = 0; column < face.width(); ++column)
            inked = inked || qGray(face.pixel(column, row)) < 100;
        inkedRows += inked;
    }
    EXPECT_GE(inkedRows, dpi() * 7 / 96) << "the caption's font did not scale";

    clickOnScaled(Layout::DrawButton);
    const QRect image = device(Layout::ImageArea);
    std::optional<std::string> fault;
    QImage shown;
    pollUntil(
            [&] {
                shown = grabClient(image);
                fault = scaledAxesFault(shown);
                return !fault;
            },
            Limits::Repaint, std::chrono::milliseconds(20));
    EXPECT_FALSE(fault) << *fault << "\n" << context();
    EXPECT_EQ(uniformColour(borderOf(grabClient(image.adjusted(-1, -1, 1, 1)))), formColour)
            << "the image area is not " << image.width() << " x " << image.height();
    // The axis lines are one description pixel wide on the screen too: here
    // only the x axis crosses the column.
    int redRows = 0;
    const int column = device(160);
    for (int y = 0; y < shown.height(); ++y)
        redRows += shown.pixel(column, y) == qRgb(255, 0, 0);
    EXPECT_GE(redRows, 1);
    EXPECT_LE(redRows, device(1) + 1);
    // Drawn at the screen's resolution, not a 96-dpi picture stretched: at
    // twice the resolution a stretched one has its red in pairs of columns.
    if (dpi() == 192) {
        int unpaired = 0;
        for (int row = 0; row < shown.height(); ++row)
            for (int left = 0; left + 1 < shown.width(); left += 2)
                unpaired += (shown.pixel(left, row) == qRgb(255, 0, 0))
                        != (shown.pixel(left + 1, row) == qRgb(255, 0, 0));
        EXPECT_GT(unpaired, 20) << "the picture is a 96-dpi one stretched";
    }

    clickOnScaled(Layout::ExitButton);
    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "still running after the exit button\n" << context();
    EXPECT_TRUE(ending->exited && ending->exitCode == 0) << ending->describe();
}

INSTANTIATE_TEST_SUITE_P(Wine, WineScaling, testing::Values(120, 144, 192),
                         [](const testing::TestParamInfo<int> &dpi) {
                             return "Dpi" + std::to_string(dpi.param);
                         });

} // namespace
