// The time to read a text and its background from a piece of the screen of 1000 x 200 device
// pixels: a paragraph drawn with anti-aliasing, and the worst case for counting colors, every
// pixel of another color. Prints the median and the worst of each; the goal is under 5 ms.

#include "textcolors.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QImage paragraph(1000, 200, QImage::Format_RGB32);
    paragraph.fill(QColor(0xFF, 0xF8, 0xE1));
    {
        QPainter painter(&paragraph);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(QColor(0x39, 0x73, 0xE6));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(16);
        painter.setFont(font);
        painter.drawText(paragraph.rect(), Qt::TextWordWrap,
                         QStringLiteral("Pack my box with five dozen liquor jugs. ").repeated(40));
    }
    QImage noise(1000, 200, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(x % 256, y, (x * 7 + y * 13) % 256));

    std::printf("Reading a text and its background from 1000 x 200 device pixels, 50 rounds:\n");
    for (const auto &[name, image] :
         {std::pair{"a paragraph", &paragraph}, {"200,000 colors", &noise}}) {
        std::vector<double> times;
        for (int round = 0; round < 50; ++round) {
            QElapsedTimer clock;
            clock.start();
            const auto found = FindTextOnBackground(*image);
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (round == 0 && found)
                std::printf(
                    "  %-16s found %s on %s\n", name,
                    qPrintable(RGBToHexText(found->text[0], found->text[1], found->text[2])),
                    qPrintable(RGBToHexText(found->background[0], found->background[1],
                                            found->background[2])));
        }
        std::sort(times.begin(), times.end());
        std::printf("  %-16s median %6.3f ms, worst %6.3f ms (goal: under 5 ms)\n", name,
                    times[times.size() / 2], times.back());
    }
}
