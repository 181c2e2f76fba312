#include "ImageWidget.h"

#include <QPainter>

ImageWidget::ImageWidget(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QImage &ImageWidget::makeBitmap()
{
    // At the screen's own resolution, so that on a scaled desktop lines and
    // text are drawn sharp rather than stretched; the canvas keeps drawing in
    // the control's pixels.
    const qreal ratio = devicePixelRatioF();
    m_image = QImage(size() * ratio, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::white);
    update();
    return m_image;
}

void ImageWidget::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;  // the parent's background shows through
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}
