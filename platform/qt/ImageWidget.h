#pragma once

#include "QtPeers.h"

#include <QWidget>

// Shows a bitmap at its top-left corner, once there is one.
class ImageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImageWidget(QWidget *parent = nullptr);

    BitmapPeer &makeBitmap();
    const QImage &bitmap() const { return m_bitmap.image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BitmapPeer m_bitmap;
};
