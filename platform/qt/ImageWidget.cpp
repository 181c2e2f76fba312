#include "ImageWidget.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

// Screen readers present the image area as a picture, not as a container.
QAccessibleInterface *accessibleImage(const QString &className, QObject *object)
{
    if (className == QLatin1String("ImageWidget") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

ImageWidget::ImageWidget(QWidget *parent)
    : QWidget(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleImage), true);
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::NoFocus);
}

BitmapPeer &ImageWidget::makeBitmap()
{
    // At the screen's own resolution, so that on a scaled desktop lines and
    // text are drawn sharp rather than stretched; the canvas keeps drawing in
    // the control's pixels.
    const qreal ratio = devicePixelRatioF();
    QImage &image = m_bitmap.image;
    image = QImage(size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    update();
    return m_bitmap;
}

void ImageWidget::paintEvent(QPaintEvent *)
{
    if (m_bitmap.image.isNull())
        return; // the parent's background shows through
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap.image);
}
