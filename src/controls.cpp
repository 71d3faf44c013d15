#include "controls.h"

#include <QPainter>
#include <QStyleFactory>

Swatch::Swatch(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Swatch::setBrushColor(const QColor &color)
{
    if (color == m_brushColor)
        return;
    m_brushColor = color;
    update();
}

void Swatch::paintEvent(QPaintEvent *)
{
    // Solid fills rather than a stroked rectangle: the swatch is repainted at every step of a drag,
    // and a solid fill is the painter's cheapest path.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), m_brushColor);
}

RadioButton::RadioButton(QWidget *parent) : QRadioButton(parent)
{
    connect(this, &QRadioButton::toggled, this, &RadioButton::followChecked);
}

void RadioButton::focusInEvent(QFocusEvent *event)
{
    // Qt has just moved the group's tab stop to this button; put it back on the checked one.
    QRadioButton::focusInEvent(event);
    for (RadioButton *button :
         parentWidget()->findChildren<RadioButton *>(QString(), Qt::FindDirectChildrenOnly))
        button->followChecked();
}

void RadioButton::followChecked()
{
    setFocusPolicy(isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

ChannelBarStyle::ChannelBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ChannelBarStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                               QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_ScrollBar_LeftClickAbsolutePosition:
    case SH_ScrollBar_Transient:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QValidator::State WholeCharacters::validate(QString &text, int &cursor) const
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const bool paired =
            text[i].isHighSurrogate()
                ? i + 1 < text.size() && text[i + 1].isLowSurrogate()
                : !text[i].isLowSurrogate() || (i > 0 && text[i - 1].isHighSurrogate());
        if (!paired) {
            text.remove(i, 1);
            if (cursor > i)
                --cursor;
        }
    }
    return Acceptable;
}

void AssignText(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

void SetFontColor(QWidget *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}
