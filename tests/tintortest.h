#pragma once

// What the window tests share: a fresh window on a fresh color model, its controls found by the
// names of the window description, and readers for what is actually painted.

#include "colormodel.h"
#include "tintor.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

struct ErrorBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format;
    QSize size;
};

// Runs an action that may open a modal message box; reads the box and presses its OK button,
// after running whileOpen, if given.
inline std::optional<ErrorBox> answerMessageBox(const std::function<void()> &action,
                                                const std::function<void()> &whileOpen = {})
{
    std::optional<ErrorBox> seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || seen)
            return;
        seen = ErrorBox{box->windowTitle(),     box->text(),       box->icon(),
                        box->standardButtons(), box->textFormat(), box->size()};
        if (whileOpen)
            whileOpen();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    poll.start();
    action();
    return seen;
}

// The color painted at a point given in the widget's own pixels, whatever the display's scale:
// the middle of that pixel, in the image's device pixels.
inline QColor pixelAt(const QImage &image, int x, int y)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int((x + 0.5) * ratio), int((y + 0.5) * ratio));
}

// Drags data over a control and, where the window takes the drag, drops it there, as the window
// system does: through the window, which hands each event to the part under the pointer. The
// source offers to copy or to move, and proposes the given action. Returns the action taken, or
// nothing when the drag or the drop was refused.
inline std::optional<Qt::DropAction> dropOn(QWidget *control, QMimeData *data,
                                            Qt::DropAction proposed = Qt::MoveAction)
{
    QWidget *window = control->window();
    QWindow *handle = window->windowHandle();
    const QPoint at = control->mapTo(window, control->rect().center());
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    // An event takes the action it proposes from the keys held, as the window system does: Shift
    // proposes a move.
    const Qt::KeyboardModifiers keys =
        proposed == Qt::MoveAction ? Qt::ShiftModifier : Qt::NoModifier;
    QDragEnterEvent enter(at, offered, data, Qt::LeftButton, keys);
    QApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(at, offered, data, Qt::LeftButton, keys);
    QApplication::sendEvent(handle, &move);
    if (!enter.isAccepted() || !move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(handle, &leave);
        return std::nullopt;
    }
    QDropEvent drop(at, offered, data, Qt::LeftButton, keys);
    QApplication::sendEvent(handle, &drop);
    if (!drop.isAccepted())
        return std::nullopt;
    return drop.dropAction();
}

class TintorWindow
{
public:
    TintorWindow()
    {
        InitializeColorModel();
        window = std::make_unique<TTintor>();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename Control>
    Control *find(const char *name) const
    {
        auto *control = window->findChild<Control *>(QLatin1String(name));
        if (!control)
            qFatal("the window has no %s", name);
        return control;
    }

    QScrollBar *bar(const char *name) const { return find<QScrollBar>(name); }
    QLineEdit *field(const char *name) const { return find<QLineEdit>(name); }
    QString text(const char *labelName) const { return find<QLabel>(labelName)->text(); }
    QRadioButton *radio(const char *name) const { return find<QRadioButton>(name); }

    // The channels' controls, red, green and blue.
    std::array<QScrollBar *, 3> bars() const
    {
        return {bar("RScroll"), bar("GScroll"), bar("BScroll")};
    }
    std::array<QLineEdit *, 3> fields() const
    {
        return {field("RDec"), field("GDec"), field("BDec")};
    }

    // Replaces a field's text by typing, as a user does.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // Clicks "Set"; the error report it opened, if any, is read and answered.
    std::optional<ErrorBox> pressSet(const std::function<void()> &whileOpen = {}) const
    {
        return answerMessageBox(
            [this] { QTest::mouseClick(find<QPushButton>("RGBSet"), Qt::LeftButton); }, whileOpen);
    }

    // The fill of the swatch, read below the band of the sample word.
    QColor swatchFill() const
    {
        return pixelAt(find<QWidget>("BColor")->grab().toImage(), 96, 200);
    }

    // How many pixels of the sample word's band are painted in the given color.
    int sampleWordPixels(const QColor &color) const
    {
        const QWidget *sample = find<QWidget>("FColor");
        const QImage band = sample->parentWidget()->grab(sample->geometry()).toImage();
        int count = 0;
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < band.width(); ++x)
                count += band.pixelColor(x, y) == color;
        return count;
    }

    // The sample word is drawn in this color: many fully covered pixels of it in the band.
    bool sampleWordDrawnIn(const QColor &color) const { return sampleWordPixels(color) > 100; }

    std::unique_ptr<TTintor> window;
};

// Where the style draws a part of a bar, so that clicks land on it whatever the style.
inline QRect partRect(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

inline QPoint partOf(QScrollBar *bar, QStyle::SubControl part)
{
    return partRect(bar, part).center();
}

// What the window shows: both codes and the mode, "#000000 #FFFFFF" or "... web-safe". Fails
// where the rest of the window does not agree with it: the chosen color on the bars and in the
// fields, the bars' range, the preview in both colors, the verdict, the stored colors.
inline QString shown(const TintorWindow &t)
{
    using namespace Qt::StringLiterals;
    const QString background = t.text("BGHex"), text = t.text("FGHex");
    const bool webSafe = t.find<QCheckBox>("WSColor")->isChecked();
    const int step = webSafe ? 51 : 1;
    const QColor chosen = QColor::fromString(t.radio("BGCheck")->isChecked() ? background : text);
    const std::array<int, 3> channels{chosen.red(), chosen.green(), chosen.blue()};
    QStringList disagree;
    for (int channel = 0; channel < 3; ++channel) {
        if (t.bars()[channel]->maximum() != 255 / step ||
            t.bars()[channel]->value() != channels[channel] / step)
            disagree << t.bars()[channel]->objectName();
        if (t.fields()[channel]->text() != QString::number(channels[channel]))
            disagree << t.fields()[channel]->objectName();
    }
    if (t.swatchFill() != QColor::fromString(background))
        disagree << u"swatch"_s;
    if (background != text && !t.sampleWordDrawnIn(QColor::fromString(text)))
        disagree << u"word"_s;
    if (RGBToHexText(BGRGB[0], BGRGB[1], BGRGB[2]) != background ||
        RGBToHexText(FGRGB[0], FGRGB[1], FGRGB[2]) != text || ColorStep != step)
        disagree << u"stored"_s;
    // After a text check, the level its size asks for comes before the codes.
    const QStringList verdict = t.find<QWidget>("BColor")->toolTip().split(u'\n');
    if (std::none_of(verdict.begin(), verdict.begin() + std::min<qsizetype>(verdict.size(), 6),
                     [&](const QString &line) {
                         return line.startsWith(
                             u"Text %1 on background %2"_s.arg(text, background));
                     }))
        disagree << u"verdict"_s;
    const QString state = u"%1 %2%3"_s.arg(background, text, webSafe ? u" web-safe"_s : u""_s);
    return disagree.isEmpty() ? state : state + u", but not on "_s + disagree.join(u", ");
}
