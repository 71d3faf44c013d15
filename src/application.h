#pragma once

#include <QString>

#include <functional>

class QApplication;
class QWidget;

// The application's title from its executable's path: the file name cut before its first
// period, every character after the first in lower case ("PALETTE.Tool.EXE" gives "Palette").
QString ApplicationTitle(const QString &executablePath);

// Gives the application its title and icon, and keeps it left to right. The window keeps its own
// caption: no display name is set, since X11 would append it to every window title.
void InitializeApplication(QApplication &app);

// The error report: a box with the stop icon, one OK button, the application title as its caption
// and the message, ended with a period unless it already ends in punctuation or a blank. Messages
// quote outside text, so the message is shown as plain text, made printable. It is
// owned by, centred on and modal to the window, whether or not that window is active, and any
// scroll bar of the window still held by the mouse lets go before it opens.
void ShowException(QWidget *window, const QString &message);

// Runs a handler of the window on behalf of Qt. Qt is built without exceptions and must never be
// unwound through, so any exception a handler lets escape ends here, as the window's error report.
void CallHandler(QWidget *window, const std::function<void()> &handler) noexcept;
