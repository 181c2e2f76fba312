// The same window and picture as the program, written straight on Qt Widgets
// with no layer: what the start-up benchmark measures the program against.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

class Picture : public QWidget
{
public:
    using QWidget::QWidget;
    // Null until the first click on the draw button; until then nothing is painted and the form's
    // background shows through.
    QImage image;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!image.isNull())
            QPainter(this).drawImage(0, 0, image);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget form;
    form.setWindowTitle("Form1");
    form.move(858, 117);
    form.resize(655, 417);
    QPalette palette = form.palette();
    // The form takes the button colour as its background, the colour the benchmark's first-paint
    // check expects by default.
    palette.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
    form.setPalette(palette);
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    form.setFont(font);

    // The form owns its child widgets and deletes them, so none is deleted by hand.
    auto *picture = new Picture(&form);
    picture->setGeometry(128, 40, 257, 185);
    auto *quit = new QPushButton("выход", &form);
    quit->setGeometry(328, 360, 75, 25);
    auto *draw = new QPushButton("рисовать", &form);
    draw->setGeometry(248, 360, 75, 25);
    for (QPushButton *button : {quit, draw})
        button->setAutoDefault(true); // Enter presses the focused button
    QWidget::setTabOrder(quit, draw);
    quit->setFocus();

    // Closing the only window ends app.exec(), by Qt's default.
    QObject::connect(quit, &QPushButton::clicked, &form, &QWidget::close);
    QObject::connect(draw, &QPushButton::clicked, picture, [=] {
        const int w = picture->width(), h = picture->height();
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        const QFontMetrics metrics(font, &image);
        // With the 257 by 185 picture, integer division puts the origin at (64, 46) and the ends
        // at x (192, 92), y (128, 138) and z (128, 92).
        const struct {
            QPoint end;
            QString label;
        } axes[] = {{{3 * w / 4, h / 2}, "x"}, {{w / 2, 3 * h / 4}, "y"}, {{w / 2, h / 2}, "z"}};
        for (const auto &[end, label] : axes) {
            painter.setPen(Qt::red);
            painter.drawLine(QPoint(w / 4, h / 4), end);
            // Blanks the label's box first, so the line's end does not show behind the letter.
            painter.fillRect(end.x(), end.y(), metrics.horizontalAdvance(label), metrics.height(),
                             Qt::white);
            painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
            // drawText places the baseline, so the ascent is added to put the top of the text at
            // the end point.
            painter.drawText(end.x(), end.y() + metrics.ascent(), label);
        }
        picture->image = image;
        // Only schedules a repaint; paintEvent shows the image once control is back in the event
        // loop.
        picture->update();
    });

    form.show();
    return app.exec();
}
