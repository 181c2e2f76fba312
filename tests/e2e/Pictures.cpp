/*
 * Compares pictures pixel by pixel and puts the result into words for failure messages. All
 * comparisons go through rgbAt, so alpha never makes two pixels differ.
 */
#include "Pictures.h"

#include <QColor>

#include <sstream>

namespace {

QRgb rgbAt(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}

} // namespace

std::optional<QPoint> firstDifference(const QImage &actual, const QImage &expected)
{
    // Pictures of different sizes yield (0, 0) too, so a caller that must tell the cases apart
    // checks the sizes first, as describeDifference does.
    if (actual.size() != expected.size())
        return QPoint(0, 0);
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (rgbAt(actual, x, y) != rgbAt(expected, x, y))
                return QPoint(x, y);
    return std::nullopt;
}

std::string describeDifference(const QImage &actual, const QImage &expected)
{
    std::ostringstream text;
    // Tested before the sizes, since two null pictures would otherwise pass as equal.
    if (actual.isNull()) {
        text << "no picture could be read";
        return text.str();
    }
    if (actual.size() != expected.size()) {
        text << "size " << actual.width() << "x" << actual.height() << ", expected "
             << expected.width() << "x" << expected.height();
        return text.str();
    }
    const auto first = firstDifference(actual, expected);
    if (!first)
        return "equal";
    int count = 0;
    // Each comparison adds 0 or 1; the sizes are known to match here.
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            count += rgbAt(actual, x, y) != rgbAt(expected, x, y);
    text << count << " of " << actual.width() * actual.height() << " pixels differ; the first at ("
         << first->x() << ", " << first->y() << ") is "
         << colourName(rgbAt(actual, first->x(), first->y())) << ", expected "
         << colourName(rgbAt(expected, first->x(), first->y()));
    return text.str();
}

std::optional<QRgb> uniformColour(const QImage &image)
{
    // No picture and a picture of several colours give the same empty result.
    if (image.isNull())
        return std::nullopt;
    const QRgb colour = rgbAt(image, 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (rgbAt(image, x, y) != colour)
                return std::nullopt;
    return colour;
}

std::string colourName(QRgb colour)
{
    // Gives the form "#rrggbb", so white reads "#ffffff".
    return QColor::fromRgb(colour).name().toStdString();
}
