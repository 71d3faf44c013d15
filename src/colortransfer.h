#pragma once

// Colors through the clipboard and drag and drop.

#include "cssstylesheet.h"

#include <QObject>

#include <functional>
#include <initializer_list>
#include <optional>

class QMimeData;
class QWidget;

// The colors that pasted or dropped data sets: its color data, if any, else what its text names
// as ReadPageColors reads it. Throws Exception, with a message for the user, when it sets none.
// The same text is read once, however often it comes: as a drag enters and as it drops, or as
// Ctrl+V in a field asks whether it is a color and then applies it.
PageColors ReadPastedColors(const QMimeData *data);

// The same, with nothing for data that sets no color.
std::optional<PageColors> ColorsFromMimeData(const QMimeData *data);

// A color as its code, "#RRGGBB", and as color data, for drags.
QMimeData *ColorMimeData(const RGBComponents &color);

// Lets Ctrl+V in the given text fields apply the clipboard's colors, through paste, when the
// clipboard holds a color and its text is no whole number; any other paste is the field's own.
class ColorPasteInFields : public QObject
{
    Q_OBJECT

public:
    ColorPasteInFields(std::initializer_list<QWidget *> fields, std::function<void()> paste);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_paste;
};
