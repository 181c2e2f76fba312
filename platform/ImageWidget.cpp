#include "ImageWidget.h"

#include <QPainter>

ImageWidget::ImageWidget(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QImage &ImageWidget::makeBitmap()
{
    m_image = QImage(size(), QImage::Format_RGB32);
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
