#include "tintor.h"

#include "application.h"
#include "colordrag.h"
#include "colormodel.h"
#include "colortransfer.h"
#include "contrast.h"
#include "controls.h"
#include "pagecolors.h"
#include "screenpicker.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QToolTip>

#include <array>

TTintor::TTintor(QWidget *parent) : QWidget(parent), m_newPicker(NewScreenPicker)
{
    InstallChannelBarAccessibility();
    ui.setupUi(this);
    // The description gives each font's size in pixels beside it, since a form's font has points.
    for (QWidget *control : findChildren<QWidget *>()) {
        if (const QVariant pixels = control->property("fontPixelSize"); pixels.isValid()) {
            QFont font = control->font();
            font.setPixelSize(pixels.toInt());
            control->setFont(font);
        }
    }
    // The description places the window too, but uic applies only the size of a top-level form.
    move(217, 129);
    m_previewColors = {ui.BColor->brushColor(), ui.FColor->palette().color(QPalette::WindowText)};
    for (QLineEdit *field : fields())
        field->setValidator(new WholeCharacters(field));
    auto *barStyle = new ChannelBarStyle;
    barStyle->setParent(this);
    for (QScrollBar *bar : bars())
        bar->setStyle(barStyle);

    // Bound only once the description is applied, so building the window runs no handler.
    const auto bind = [this](auto *control, auto signal, void (TTintor::*handler)()) {
        connect(control, signal, this, [this, handler] { Act(handler); });
    };
    const std::array channelHandlers{&TTintor::RScrollChange, &TTintor::GScrollChange,
                                     &TTintor::BScrollChange};
    for (int channel = 0; channel < 3; ++channel) {
        connect(bars()[channel], &QScrollBar::valueChanged, this,
                [this, channel, handler = channelHandlers[channel]] { Act(handler, channel); });
    }
    bind(ui.RGBSet, &QPushButton::clicked, &TTintor::RGBSetClick);
    bind(ui.WSColor, &QCheckBox::toggled, &TTintor::WSColorClick);
    // A radio button's handler runs when it becomes checked, never when it is unchecked. A choice
    // ends a bar's run of changes, even one that stores nothing.
    const auto bindChecked = [this](QRadioButton *button, void (TTintor::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (!checked)
                return;
            m_model.endRun();
            Act(handler);
        });
    };
    bindChecked(ui.BGCheck, &TTintor::BGCheckClick);
    bindChecked(ui.FGCheck, &TTintor::FGCheckClick);

    // Window-wide keys, none of them a step itself. A decimal field takes its own editing keys,
    // copy, paste, undo and redo among them, before any shortcut sees them.
    const auto key = [this](const QKeySequence &keys, void (TTintor::*handler)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this, handler] { CallHandler(this, [&] { (this->*handler)(); }); });
    };
    key(QKeySequence::Copy, &TTintor::CopyColor);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TTintor::CopyCSS);
    key(QKeySequence::Paste, &TTintor::PasteColor);
    QAction *undo = m_model.history().createUndoAction(this);
    undo->setShortcuts(QKeySequence::Undo);
    QAction *redo = m_model.history().createRedoAction(this);
    redo->setShortcuts(QKeySequence::Redo);
    addActions({undo, redo});
    // Redo's other key, where the desktop's keys leave it out: a field does not take it for
    // itself, so there it redoes the typing.
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    if (!redo->shortcuts().contains(ctrlY))
        key(ctrlY, &TTintor::RedoHere);
    // No field edits with these, so they work wherever the focus is.
    key(QKeySequence(Qt::Key_F1), &TTintor::ShowVerdictTip);
    key(QKeySequence(Qt::Key_F6), &TTintor::FocusNext);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F6), &TTintor::FocusPrevious);
    key(QKeySequence(Qt::Key_F7), &TTintor::ShowNextVision);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F7), &TTintor::ShowPreviousVision);
    key(QKeySequence(Qt::CTRL | Qt::Key_P), &TTintor::PickFromScreen);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &TTintor::CheckTextOnScreen);
    for (const auto &[digit, level] :
         {std::pair{Qt::Key_3, Level3}, {Qt::Key_4, Level4_5}, {Qt::Key_7, Level7}}) {
        connect(new QShortcut(QKeySequence(Qt::CTRL | digit), this), &QShortcut::activated, this,
                [this, level = level] {
                    CallHandler(this, [&] { m_model.reachLevel(ui.BGCheck->isChecked(), level); });
                });
    }
    new ColorDropTarget(this, {ui.RDec, ui.GDec, ui.BDec}, [this](const PageColors &colors) {
        CallHandler(this, [&] { m_model.paste(colors, ui.BGCheck->isChecked()); });
    });
    new ColorPasteInFields({ui.RDec, ui.GDec, ui.BDec},
                           [this] { CallHandler(this, [&] { PasteColor(); }); });
    new ColorDragSource(ui.BColor, ui.FColor, BGRGB, FGRGB);
    // The bars frame themselves.
    m_focusMark = new FocusMark(
        this, {ui.RGBSet, ui.WSColor, ui.RDec, ui.GDec, ui.BDec, ui.BGCheck, ui.FGCheck});
    connect(&m_model, &PageModel::changed, this, &TTintor::Render);
    m_drawn = drawn();
    ShowVerdict();
}

void TTintor::ChannelChange(int channel)
{
    const bool background = ui.BGCheck->isChecked();
    RGBComponents &target = background ? BGRGB : FGRGB;

    target[channel] = bars()[channel]->value() * ColorStep;
    ShowColor(background, target);
    AssignText(fields()[channel], QString::number(target[channel]));
    ShowVerdict();
}

// A color's code beside its radio button, and its part of the preview.
void TTintor::ShowColor(bool background, const RGBComponents &color)
{
    const QString hexText = RGBToHexText(color[0], color[1], color[2]);
    const TColor value = ColorValue(color);
    if (background)
        ui.BGHex->setText(hexText);
    else
        ui.FGHex->setText(hexText);
    PaintPreview(background, ToQColor(value));
}

void TTintor::PaintPreview(bool background, const QColor &color)
{
    m_previewColors[background ? 0 : 1] = color;
    const RGBComponents seen = SeenWith(m_vision, {color.red(), color.green(), color.blue()});
    const QColor painted(seen[0], seen[1], seen[2]);
    if (background)
        ui.BColor->setBrushColor(painted);
    else
        SetFontColor(ui.FColor, painted);
}

void TTintor::RScrollChange()
{
    ChannelChange(0);
}

void TTintor::GScrollChange()
{
    ChannelChange(1);
}

void TTintor::BScrollChange()
{
    ChannelChange(2);
}

void TTintor::RGBSetClick()
{
    // Each channel is applied, change handling included, before the next field is read; a field
    // that holds no integer stops here, leaving the channels before it applied.
    for (int channel = 0; channel < 3; ++channel)
        ApplyValue(channel, StrToInt(Trim(fields()[channel]->text())));
}

// A bar already at the value's position runs nothing.
void TTintor::ApplyValue(int channel, std::int32_t value)
{
    bars()[channel]->setValue(value / ColorStep);
}

// Loads the chosen color into the bars and fields. A bar that moves runs its change handling,
// which edits this target, since the other radio button is already unchecked.
void TTintor::TargetClick(const QRadioButton *button, const RGBComponents &target)
{
    if (!button->isChecked())
        return;
    for (int channel = 0; channel < 3; ++channel) {
        bars()[channel]->setValue(target[channel] / ColorStep);
        AssignText(fields()[channel], QString::number(target[channel]));
    }
}

void TTintor::BGCheckClick()
{
    TargetClick(ui.BGCheck, BGRGB);
}

void TTintor::FGCheckClick()
{
    TargetClick(ui.FGCheck, FGRGB);
}

void TTintor::WSColorClick()
{
    ColorStep = ui.WSColor->isChecked() ? 51 : 1;
    // A bar above the new maximum is clamped and runs its change handling with the new step.
    for (QScrollBar *bar : bars())
        bar->setMaximum(255 / ColorStep);
    const int end = ui.BGCheck->isChecked() ? 0 : 255;
    for (QScrollBar *bar : bars())
        bar->setValue(end);
    // The preview starts over as black and white, whatever the stored colors say.
    PaintPreview(true, ToQColor(StringToColor(QStringLiteral("$02000000"))));
    PaintPreview(false, ToQColor(StringToColor(QStringLiteral("$02FFFFFF"))));
}

// Runs a handler on behalf of Qt and makes what it stores one step; what it shows, it has drawn.
// The check box is already toggled when its handler runs: a bar's run is in the new mode.
void TTintor::Act(void (TTintor::*handler)(), int bar)
{
    std::optional<BarRun> run;
    if (bar >= 0)
        run = BarRun{bar, ui.BGCheck->isChecked(), ColorStep != 1};
    m_model.record([&] { CallHandler(this, [&] { (this->*handler)(); }); }, run);
    m_drawn = drawn();
}

TTintor::Drawn TTintor::drawn() const
{
    const bool background = ui.BGCheck->isChecked();
    return {m_model.shown(true), m_model.shown(false),
            std::tuple{m_model.shown(background), background, ColorStep}};
}

void TTintor::Render(PageModel::Parts drawAgain)
{
    const Drawn now = drawn();
    if (drawAgain.testFlag(PageModel::Background) || now.background != m_drawn.background)
        ShowColor(true, *now.background);
    if (drawAgain.testFlag(PageModel::Text) || now.text != m_drawn.text)
        ShowColor(false, *now.text);
    const bool background = ui.BGCheck->isChecked();
    if (drawAgain.testFlag(background ? PageModel::Background : PageModel::Text) ||
        now.controls != m_drawn.controls)
        ShowOnControls(std::get<0>(*now.controls));
    {
        const QSignalBlocker quiet(ui.WSColor);
        ui.WSColor->setChecked(ColorStep != 1);
    }
    m_drawn = now;
    ShowVerdict();
}

// The chosen color on the bars, in the current mode's range, and in the fields, without running
// the bars' change handling.
void TTintor::ShowOnControls(const RGBComponents &chosen)
{
    for (int channel = 0; channel < 3; ++channel) {
        const QSignalBlocker quiet(bars()[channel]);
        bars()[channel]->setMaximum(255 / ColorStep);
        bars()[channel]->setValue(chosen[channel] / ColorStep);
        AssignText(fields()[channel], QString::number(chosen[channel]));
    }
}

void TTintor::CopyColor()
{
    // Text alone, which every color program reads right; color data goes with drags.
    const RGBComponents &color = ui.BGCheck->isChecked() ? BGRGB : FGRGB;
    QApplication::clipboard()->setText(RGBToHexText(color[0], color[1], color[2]));
}

// Ctrl+Shift+C is no editing key: a field lets it through, and it copies from there too.
void TTintor::CopyCSS()
{
    QApplication::clipboard()->setText(QStringLiteral("background-color: %1;\ncolor: %2;")
                                           .arg(RGBToHexText(BGRGB[0], BGRGB[1], BGRGB[2]),
                                                RGBToHexText(FGRGB[0], FGRGB[1], FGRGB[2])));
}

void TTintor::PasteColor()
{
    m_model.paste(ReadPastedColors(QApplication::clipboard()->mimeData()), ui.BGCheck->isChecked());
}

// The preview's tooltip, and what a screen reader reads for it and for each radio button.
void TTintor::ShowVerdict()
{
    const QString shown = ui.BColor->toolTip();
    const RGBComponents background = m_model.shown(true), text = m_model.shown(false);
    const QStringList lines = ContrastVerdictLines(text, background);
    // What the preview shows comes first; notes on pasted colors follow the verdict's own lines, so
    // the tip stays plain text.
    QStringList shownLines = lines + ShownNotes(m_model.notes(true) + m_model.notes(false));
    // After a text check, the level its size asks for comes first, then what the pair alone does
    // not tell; the table for every level follows.
    if (const auto findings = m_model.findings())
        shownLines =
            QStringList{TextLevelLine(*findings, text, background)} + findings->notes + shownLines;
    if (m_vision != Vision::Typical)
        shownLines.prepend(QStringLiteral("Preview as seen with ") + VisionDescription(m_vision));
    const QString verdict = shownLines.join(u'\n');
    ui.BColor->setToolTip(verdict);
    ui.FColor->setToolTip(verdict);
    ui.BColor->setAccessibleDescription(verdict);
    ui.BGCheck->setAccessibleDescription(ContrastSummary(background, lines));
    ui.FGCheck->setAccessibleDescription(ContrastSummary(text, lines));
    // A verdict on show follows the colors it judges.
    if (verdict != shown && QToolTip::isVisible() && QToolTip::text() == shown)
        ShowVerdictTip();
}

// Escape gives up a pick that the desktop's picker holds, and closes the verdict's tip, which no
// key closes by itself on this desktop; any other use of Escape is the focused control's, or the
// pick's.
void TTintor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_picker) {
        m_picker->cancel();
        return;
    }
    if (event->key() == Qt::Key_Escape && QToolTip::isVisible()) {
        QToolTip::hideText();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tab keeps to the chosen radio button, so it often leaves the focus where it is; it shows where
// that is all the same.
bool TTintor::focusNextPrevChild(bool next)
{
    const bool found = QWidget::focusNextPrevChild(next);
    setAttribute(Qt::WA_KeyboardFocusChange);
    m_focusMark->follow(QApplication::focusWidget());
    return found;
}

void TTintor::ShowVerdictTip()
{
    QToolTip::showText(ui.BColor->mapToGlobal(ui.BColor->rect().center()), ui.BColor->toolTip(),
                       ui.BColor, ui.BColor->rect());
    const auto onScreen = [](const QWidget *label) {
        return QRect(label->mapToGlobal(QPoint()), label->size());
    };
    const QRect codes = onScreen(ui.BGHex).united(onScreen(ui.FGHex));
    for (QWidget *tip : QApplication::topLevelWidgets())
        if (tip->inherits("QTipLabel") && tip->isVisible() && tip->screen())
            tip->move(PlaceClearOf(tip->geometry(), codes, tip->screen()->availableGeometry()));
}

void TTintor::KeepVerdictTip()
{
    ShowVerdictTip();
    // Filters run newest first: this one now runs before the tip's own, which closes it at any
    // control's Leave.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    m_tipKept = QDeadlineTimer(1000);
}

// For a moment after a take, until the user presses a key or a button or turns the wheel, the
// pointer's leaving a control is kept from the tip. A grab's end makes the window system say so,
// wherever the pointer is.
bool TTintor::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        m_tipKept = QDeadlineTimer();
        qApp->removeEventFilter(this);
        break;
    case QEvent::Leave:
        if (!m_tipKept.hasExpired())
            return true;
        qApp->removeEventFilter(this);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// A tip still on the screen would be read with what it covers, and Qt lets a hidden tip linger for
// a moment.
void TTintor::HideTipNow()
{
    QToolTip::hideText();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel"))
            window->hide();
}

void TTintor::ShowNextVision()
{
    ShowVision(1);
}

void TTintor::ShowPreviousVision()
{
    ShowVision(-1);
}

// Only the preview's painting changes: the colors stored, their codes and the controls stay true.
void TTintor::ShowVision(int step)
{
    m_vision = VisionAfter(m_vision, step);
    PaintPreview(true, m_previewColors[0]);
    PaintPreview(false, m_previewColors[1]);
    ShowVerdict();
}

void TTintor::RedoHere()
{
    if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        field->redo();
    else
        m_model.history().redo();
}

// F6 and Shift+F6 go round the controls in tab order, which Tab itself does not: Tab keeps to the
// chosen radio button.
void TTintor::FocusNext()
{
    MoveFocus(1);
}

void TTintor::FocusPrevious()
{
    MoveFocus(-1);
}

void TTintor::MoveFocus(int step)
{
    const std::array<QWidget *, 9> order{
        ui.RGBSet,
        ui.WSColor,
        ui.RScroll,
        ui.GScroll,
        ui.BScroll,
        ui.RDec,
        ui.GDec,
        ui.BDec,
        ui.BGCheck->isChecked() ? static_cast<QWidget *>(ui.BGCheck) : ui.FGCheck};
    QWidget *focus = QApplication::focusWidget();
    int at = -1;
    for (int i = 0; i < int(order.size()); ++i)
        if (order[i] == focus || (i == 8 && (focus == ui.BGCheck || focus == ui.FGCheck)))
            at = i;
    const int size = int(order.size());
    const int next = at < 0 ? (step > 0 ? 0 : size - 1) : (at + step + size) % size;
    // A focus moved by a key, which makes every control draw its focus mark.
    order[next]->setFocus(Qt::ShortcutFocusReason);
}

void TTintor::UseScreenPicker(std::function<ScreenPicker *(QWidget *, PickKind)> newPicker)
{
    m_newPicker = std::move(newPicker);
}

void TTintor::PickFromScreen()
{
    StartPick(PickKind::Color);
}

// Both colors are taken as one step, whichever radio button is checked, and judged at once.
void TTintor::CheckTextOnScreen()
{
    StartPick(PickKind::Text);
}

// One pick at a time: a new one gives up the one under way, so that a desktop's picker that never
// answers holds nothing up. A color picked goes to the color chosen when the pick started,
// whatever is chosen by the time it ends; what arrives while a step is under way is shown once it
// has ended.
void TTintor::StartPick(PickKind kind)
{
    if (m_picker)
        m_picker->cancel();
    HideTipNow();
    m_picker = m_newPicker(this, kind);
    m_model.startPreview(ui.BGCheck->isChecked());
    connect(m_picker, &ScreenPicker::following, this, [this](const RGBComponents &color) {
        m_model.deliver([this, color] { m_model.preview(color); });
    });
    connect(m_picker, &ScreenPicker::followingPair, this, [this](const TextOnBackground &pair) {
        m_model.deliver([this, pair] { m_model.previewPair(pair); });
    });
    connect(m_picker, &ScreenPicker::taken, this, [this](const RGBComponents &color) {
        EndPick();
        m_model.deliver([this, color] { m_model.takePreview(color); });
    });
    connect(m_picker, &ScreenPicker::takenText, this,
            [this](const TextOnBackground &pair, const TextFindings &findings) {
                EndPick();
                m_model.deliver([this, pair, findings] {
                    m_model.takePair(pair, findings);
                    KeepVerdictTip();
                });
            });
    connect(m_picker, &ScreenPicker::cancelled, this, [this] {
        EndPick();
        m_model.deliver([this] { m_model.cancelPreview(); });
    });
    connect(m_picker, &ScreenPicker::failed, this, [this](const QString &message) {
        EndPick();
        m_model.deliver([this] { m_model.cancelPreview(); });
        ShowException(this, message);
    });
    m_picker->start();
}

void TTintor::EndPick()
{
    if (m_picker)
        m_picker->deleteLater();
    m_picker = nullptr;
}
