#include "controls.h"

#include "contrast.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>
#include <array>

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

namespace {
RGBComponents components(const QColor &color)
{
    return {color.red(), color.green(), color.blue()};
}

// The first color from `from` towards `to` that stands 3.5:1 or more against `against`: as light a
// mark as reads clearly.
QColor readableOn(const QColor &against, const QColor &from, const QColor &to)
{
    for (int share = 50; share < 100; share += 5) {
        const QColor mixed((from.red() * (100 - share) + to.red() * share) / 100,
                           (from.green() * (100 - share) + to.green() * share) / 100,
                           (from.blue() * (100 - share) + to.blue() * share) / 100);
        if (ContrastRatio(components(mixed), components(against)) >= 3.5)
            return mixed;
    }
    return to;
}
} // namespace

void ChannelBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                         QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return;
    const QPalette &palette = option->palette;
    // The trough is the button color, a shade darker; the thumb goes from it towards the text.
    const QColor trough = palette.color(QPalette::Button).darker(110);
    const QColor ink = palette.color(QPalette::WindowText);
    const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    painter->fillRect(thumb.adjusted(2, 2, -2, -2), readableOn(trough, trough, ink));
    if (option->state & State_HasFocus) {
        const QColor mark = readableOn(palette.color(QPalette::Window), trough, ink);
        painter->setPen(QPen(mark, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
    }
}

FocusMark::FocusMark(QWidget *window, const QList<QWidget *> &controls)
    : QFocusFrame(window), m_window(window), m_controls(controls)
{
    // Qt shows a focus frame with its window, framing nothing, until it is given a widget.
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { follow(now); });
}

void FocusMark::follow(QWidget *focus)
{
    const bool shown =
        m_controls.contains(focus) && m_window->testAttribute(Qt::WA_KeyboardFocusChange);
    setWidget(shown ? focus : nullptr);
    // Taking the widget away hides the frame, but only from a frame that had one.
    if (!shown)
        hide();
}

void FocusMark::paintEvent(QPaintEvent *)
{
    const QColor window = palette().color(QPalette::Window);
    QPainter painter(this);
    painter.setPen(QPen(readableOn(window, window, palette().color(QPalette::WindowText)), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

namespace {
class ChannelBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ChannelBarAccessible(QScrollBar *bar) : QAccessibleWidget(bar, QAccessible::ScrollBar)
    {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // What a screen reader hears is the channel's value, 0 to 255, in web-safe mode too, where the
    // bar moves in steps of 51: the bar's position times its step.
    QString text(QAccessible::Text what) const override
    {
        if (what == QAccessible::Value)
            return QString::number(channelValue());
        if (what == QAccessible::Description)
            return QStringLiteral("%1 of 255").arg(channelValue());
        return QAccessibleWidget::text(what);
    }

    QVariant currentValue() const override { return channelValue(); }
    // A value between two levels is taken down to the level at or below it, as a color stored in
    // web-safe mode is.
    void setCurrentValue(const QVariant &value) override
    {
        bar()->setValue(value.toInt() / step());
    }
    QVariant maximumValue() const override { return bar()->maximum() * step(); }
    QVariant minimumValue() const override { return bar()->minimum() * step(); }
    QVariant minimumStepSize() const override { return bar()->singleStep() * step(); }

private:
    QScrollBar *bar() const { return static_cast<QScrollBar *>(widget()); }
    // The bar runs to 255 in steps of one, or to 5 in steps of 51.
    int step() const { return 255 / std::max(1, bar()->maximum()); }
    int channelValue() const { return bar()->value() * step(); }
};

// Whatever asks first, and whatever style the bars are drawn in, a channel bar is
// known by its name.
QAccessibleInterface *channelBarAccessible(const QString &, QObject *object)
{
    static const QStringList names{QStringLiteral("RScroll"), QStringLiteral("GScroll"),
                                   QStringLiteral("BScroll")};
    auto *bar = qobject_cast<QScrollBar *>(object);
    if (bar && names.contains(bar->objectName()))
        return new ChannelBarAccessible(bar);
    return nullptr;
}
} // namespace

void InstallChannelBarAccessibility()
{
    static const bool installed = (QAccessible::installFactory(channelBarAccessible), true);
    Q_UNUSED(installed);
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

QPoint PlaceClearOf(const QRect &popup, const QRect &keepVisible, const QRect &screen)
{
    constexpr int gap = 8;
    const auto clamped = [&](int value, int low, int high) {
        return std::max(low, std::min(value, high));
    };
    const int left = clamped(popup.left(), screen.left(), screen.right() - popup.width() + 1);
    const int top = clamped(popup.top(), screen.top(), screen.bottom() - popup.height() + 1);
    const std::array<QPoint, 5> places{popup.topLeft(), QPoint(keepVisible.right() + 1 + gap, top),
                                       QPoint(left, keepVisible.bottom() + 1 + gap),
                                       QPoint(left, keepVisible.top() - gap - popup.height()),
                                       QPoint(keepVisible.left() - gap - popup.width(), top)};
    for (const QPoint &place : places) {
        const QRect placed(place, popup.size());
        if (screen.contains(placed) && !placed.intersects(keepVisible))
            return place;
    }
    return popup.topLeft();
}

void SetFontColor(QWidget *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}
