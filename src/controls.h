#pragma once

// The window's own stand-ins for controls whose behaviour Qt's widgets do not quite have.

#include <QColor>
#include <QFocusFrame>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QValidator>
#include <QWidget>

// A rectangle over the whole widget, outlined by a black 1-pixel line and filled with its brush
// color.
class Swatch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)

public:
    explicit Swatch(QWidget *parent = nullptr);

    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_brushColor = Qt::black;
};

// A radio button that Tab reaches exactly while it is checked, so that Tab always lands on the
// chosen one. Qt's own rule makes the focused button of a group its tab stop instead.
class RadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit RadioButton(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void followChecked();
};

// The channel bars' own style, whatever style or palette the desktop gives the rest of the window:
// Fusion, which draws both arrow buttons, with a click in the trough stepping one page, which is
// one position here, rather than jumping to the pointer, and the bars always shown. The thumb
// stands out from the trough at 3:1 or more, and a bar with the focus is framed as clearly.
class ChannelBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ChannelBarStyle();
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override;
};

// A frame around whichever of the given controls has the focus, once the keyboard has moved the
// focus in the window, clear against the window (3.5:1 or more) whatever the style draws itself.
class FocusMark : public QFocusFrame
{
    Q_OBJECT

public:
    FocusMark(QWidget *window, const QList<QWidget *> &controls);
    // Frames the control that has the focus, if it is one of them and the keyboard has moved the
    // focus; else nothing.
    void follow(QWidget *focus);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_window;
    QList<QWidget *> m_controls;
};

// Gives the channel bars, RScroll, GScroll and BScroll, what a screen reader hears of them: the
// channel's value, 0 to 255, as the value, its text and the description ("204 of 255"), in
// web-safe mode too, where the bar itself counts only the positions 0 to 5 and its value moves in
// steps of 51.
void InstallChannelBarAccessibility();

// Keeps a field free of half characters. The field's length limit counts UTF-16 units, so an
// insertion cut at the limit can end in the first half of a surrogate pair: that half is dropped,
// leaving the whole characters that fitted.
class WholeCharacters : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString &text, int &cursor) const override;
};

// Replaces a field's whole text. The same text is left alone: setting it again would still drop
// the user's selection and undo history.
void AssignText(QLineEdit *field, const QString &text);

// Where a popup of the given geometry goes so that it leaves `keepVisible` uncovered and stays on
// the screen: where it is, if it can; else to the right of that area, below it, above it or to its
// left, in that order, as near its place as the screen allows. Where it fits nowhere, where it is.
QPoint PlaceClearOf(const QRect &popup, const QRect &keepVisible, const QRect &screen);

// The color a label draws its text in.
void SetFontColor(QWidget *label, const QColor &color);
