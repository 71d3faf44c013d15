#include "application.h"

#include "conversions.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>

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
    // Ties the running windows to the installed desktop entry and its icon.
    app.setDesktopFileName(QStringLiteral(TINTOR_APP_ID));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/tintor-16.png"));
    icon.addFile(QStringLiteral(":/icons/tintor-32.png"));
    app.setWindowIcon(icon);
}

void ShowException(const QString &message)
{
    // A drag in progress would otherwise go on under the modal box.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    QString text = message;
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += u'.';
    QWidget *active = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    active);
    box.exec();
    // Not every window system hands activation back to the window the box came from.
    if (active)
        active->activateWindow();
}

void CallHandler(const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (const Exception &error) {
        ShowException(error.message());
    } catch (const std::exception &error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QApplication::translate("Tintor", "Unexpected error"));
    }
}
