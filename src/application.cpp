#include "application.h"

#include "conversions.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

#include <exception>

QString ApplicationTitle(const QString &executablePath)
{
    const QString fileName = QFileInfo(executablePath).fileName();
    const QString name = fileName.left(fileName.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

void InitializeApplication(QApplication &app)
{
    app.setApplicationName(ApplicationTitle(QApplication::applicationFilePath()));
    app.setApplicationVersion(QStringLiteral(TINTOR_VERSION));
    // The window places its controls at fixed positions and all its text reads left to right, so
    // a right-to-left desktop (or -reverse) must not mirror it or reorder its captions.
    app.setLayoutDirection(Qt::LeftToRight);
    // Ties the running windows to the installed desktop entry and its icon.
    app.setDesktopFileName(QStringLiteral(TINTOR_APP_ID));
    // Read as PNG by name: a file left for Qt to recognise would have it load every image format
    // plugin, a few hundred kilobytes, to ask each whether it reads the file.
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/icons/tintor-16.png"), "PNG"));
    icon.addPixmap(QPixmap(QStringLiteral(":/icons/tintor-32.png"), "PNG"));
    app.setWindowIcon(icon);
}

namespace {
// Ends whatever the mouse holds in the window. A pressed scroll bar takes no explicit grab, and
// the release of its button goes to the modal box, so without this a held arrow or trough would
// go on stepping the bar, and rewriting the color, behind the box and after it.
void releaseHeldInput(QWidget *window)
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    for (QScrollBar *bar : window->findChildren<QScrollBar *>()) {
        // A bar that holds nothing ignores the release.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), bar->mapToGlobal(QPointF()),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &release);
    }
}
} // namespace

namespace {
// A Wayland program cannot take the keyboard itself. A compositor that gives it to no window when
// the box closes, and offers no way to ask for it (Weston's kiosk shell does both), would leave
// every key lost until the user clicks the window; it activates every window that it maps, so the
// window is mapped again.
void regainKeyboard(QWidget *window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QTimer::singleShot(200, window, [window] {
        if (window->isActiveWindow() || QApplication::activeModalWidget() || !window->isVisible())
            return;
        window->hide();
        window->show();
    });
}
} // namespace

void ShowException(QWidget *window, const QString &message)
{
    releaseHeldInput(window);

    QString text = Printable(message);
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += u'.';
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    window);
    box.setWindowModality(Qt::WindowModal);
    // Messages quote what the user typed or pasted: it is shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Not every window system hands activation back to the window the box came from.
    window->activateWindow();
    regainKeyboard(window);
}

void CallHandler(QWidget *window, const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (const Exception &error) {
        ShowException(window, error.message());
    } catch (const std::exception &error) {
        ShowException(window, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(window, QApplication::translate("Tintor", "Unexpected error"));
    }
}
