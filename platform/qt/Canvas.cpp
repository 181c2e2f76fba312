#include "Graphics.h"
#include "QtColors.h"
#include "QtPeers.h"
#include "TextColor.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

QPen qPen(const TPen &pen)
{
    QPen result(toQColor(pen.Color));
    result.setWidth(1);
    result.setStyle(Qt::SolidLine);
    return result;
}

} // namespace

// Each operation paints with a painter of its own (antialiasing is off by
// default on a QImage), reading the pen, brush and font as they are now.
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    if (X2 <= X1 || Y2 <= Y1)
        return;
    QPainter painter(&m_bitmap.image);
    const QRect area(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1));
    painter.fillRect(area, toQColor(Brush->Color));
    painter.setPen(qPen(*Pen));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel outline of QRect(x, y, w, h) covers columns x to x + w.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    changed();
}

void TCanvas::LineTo(int X, int Y)
{
    QPainter painter(&m_bitmap.image);
    painter.setPen(qPen(*Pen));
    painter.drawLine(m_penPos.X, m_penPos.Y, X, Y);
    m_penPos = {X, Y};
    changed();
}

void TCanvas::TextOut(int X, int Y, const std::string &Text)
{
    const QString text = QString::fromStdString(Text);
    const QFont qfont = toQFont(*Font);
    const QFontMetrics metrics(qfont, &m_bitmap.image);
    const int width = metrics.horizontalAdvance(text);

    QPainter painter(&m_bitmap.image);
    painter.fillRect(X, Y, width, metrics.height(), toQColor(Brush->Color));
    painter.setFont(qfont);
    painter.setPen(toQColor(LegibleTextColor(Font->Color, Brush->Color)));
    painter.drawText(X, Y + metrics.ascent(), text);
    m_penPos = {X + width, Y};
    changed();
}

int TCanvas::TextWidth(const std::string &Text) const
{
    return QFontMetrics(toQFont(*Font), &m_bitmap.image)
            .horizontalAdvance(QString::fromStdString(Text));
}

int TCanvas::TextHeight() const
{
    return QFontMetrics(toQFont(*Font), &m_bitmap.image).height();
}
