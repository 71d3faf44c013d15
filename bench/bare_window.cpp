// The smallest Qt Widgets programs with a window of Tintor's size, the floors Tintor's start-up
// time and memory are measured against: an empty window, and with --text one that shows a single
// line of text and so pays, as Tintor does, for the font machinery.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(425, 257);
    if (QCoreApplication::arguments().contains(QStringLiteral("--text")))
        new QLabel(QStringLiteral("Forecolor"), &window);
    window.show();
    return app.exec();
}
