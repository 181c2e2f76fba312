#pragma once

#include <QImage>
#include <QWidget>

// Shows a bitmap at its top-left corner, once there is one.
class ImageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImageWidget(QWidget *parent = nullptr);

    QImage &makeBitmap();
    const QImage &bitmap() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
