#include "tintor.h"

#include "application.h"
#include "colordrag.h"
#include "colormodel.h"
#include "colortransfer.h"
#include "contrast.h"
#include "controls.h"
#include "pagecolors.h"
#include "passingcolor.h"
#include "screenpicker.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolTip>

#include <array>

TTintor::TTintor(QWidget *parent) : QWidget(parent), m_newPicker(NewScreenPicker)
{
    InstallChannelBarAccessibility();
    ui.setupUi(this);
    // The description places the window too, but uic applies only the size of a top-level form.
    move(217, 129);
    for (QLineEdit *field : fields())
        field->setValidator(new WholeCharacters(field));
    auto *barStyle = new ChannelBarStyle;
    barStyle->setParent(this);
    for (QScrollBar *bar : bars())
        bar->setStyle(barStyle);

    // Bound only once the description is applied, so building the window runs no handler.
    const auto bind = [this](auto *control, auto signal, void (TTintor::*handler)()) {
        connect(control, signal, this, [this, handler] { Act([&] { (this->*handler)(); }); });
    };
    const std::array channelHandlers{&TTintor::RScrollChange, &TTintor::GScrollChange,
                                     &TTintor::BScrollChange};
    for (int channel = 0; channel < 3; ++channel) {
        connect(bars()[channel], &QScrollBar::valueChanged, this,
                [this, channel, handler = channelHandlers[channel]] {
                    Act([&] { (this->*handler)(); }, channel);
                });
    }
    bind(ui.RGBSet, &QPushButton::clicked, &TTintor::RGBSetClick);
    bind(ui.WSColor, &QCheckBox::toggled, &TTintor::WSColorClick);
    // A radio button's handler runs when it becomes checked, never when it is unchecked. A choice
    // ends a bar's run of changes, even one that stores nothing.
    const auto bindChecked = [this](QRadioButton *button, void (TTintor::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (!checked)
                return;
            m_barRun.reset();
            Act([&] { (this->*handler)(); });
        });
    };
    bindChecked(ui.BGCheck, &TTintor::BGCheckClick);
    bindChecked(ui.FGCheck, &TTintor::FGCheckClick);

    // Window-wide keys. In a decimal field Ctrl+C, Ctrl+V, Ctrl+Z and Ctrl+Shift+Z keep their
    // editing meaning: the field takes its standard keys before any shortcut sees them.
    const auto key = [this, &bind](const QKeySequence &keys, void (TTintor::*handler)()) {
        bind(new QShortcut(keys, this), &QShortcut::activated, handler);
    };
    key(QKeySequence::Copy, &TTintor::CopyColor);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TTintor::CopyCSS);
    key(QKeySequence::Paste, &TTintor::PasteColor);
    // Undo and redo are no steps themselves.
    const auto historyKey = [this](const QKeySequence &keys, void (TTintor::*handler)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this, handler] { CallHandler(this, [&] { (this->*handler)(); }); });
    };
    historyKey(QKeySequence(Qt::CTRL | Qt::Key_Z), &TTintor::Undo);
    historyKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TTintor::Redo);
    // Redo's other key, which a field does not take for itself: there it redoes the typing.
    historyKey(QKeySequence(Qt::CTRL | Qt::Key_Y), &TTintor::RedoHere);
    // No field edits with these, so they work wherever the focus is.
    key(QKeySequence(Qt::Key_F1), &TTintor::ShowVerdictTip);
    key(QKeySequence(Qt::Key_F6), &TTintor::FocusNext);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F6), &TTintor::FocusPrevious);
    // A pick is no step until a color is taken.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this), &QShortcut::activated, this,
            [this] { CallHandler(this, [this] { PickFromScreen(); }); });
    for (const auto &[digit, level] :
         {std::pair{Qt::Key_3, Level3}, {Qt::Key_4, Level4_5}, {Qt::Key_7, Level7}}) {
        connect(new QShortcut(QKeySequence(Qt::CTRL | digit), this), &QShortcut::activated, this,
                [this, level = level] { Act([&] { ReachLevel(level); }); });
    }
    new ColorDropTarget(this, {ui.RDec, ui.GDec, ui.BDec},
                        [this](const PageColors &colors) { Act([&] { ApplyColors(colors); }); });
    new ColorPasteInFields({ui.RDec, ui.GDec, ui.BDec}, [this] { Act([&] { PasteColor(); }); });
    new ColorDragSource(ui.BColor, ui.FColor, BGRGB, FGRGB);
    // The bars frame themselves.
    new FocusMark(ui.Content,
                  {ui.RGBSet, ui.WSColor, ui.RDec, ui.GDec, ui.BDec, ui.BGCheck, ui.FGCheck});
    ShowVerdict();
}

void TTintor::ChannelChange(int channel)
{
    const bool background = ui.BGCheck->isChecked();
    RGBComponents &target = chosenColor();

    target[channel] = bars()[channel]->value() * ColorStep;
    ShowColor(background);
    AssignText(fields()[channel], QString::number(target[channel]));
    ShowVerdict();
}

// A stored color's code beside its radio button, and its part of the preview.
void TTintor::ShowColor(bool background)
{
    const RGBComponents &color = background ? BGRGB : FGRGB;
    const QString hexText = RGBToHexText(color[0], color[1], color[2]);
    const TColor value = ColorValue(color);
    if (background) {
        ui.BGHex->setText(hexText);
        ui.BColor->setBrushColor(ToQColor(value));
    } else {
        ui.FGHex->setText(hexText);
        SetFontColor(ui.FColor, ToQColor(value));
    }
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
    ui.BColor->setBrushColor(ToQColor(StringToColor(QStringLiteral("$02000000"))));
    SetFontColor(ui.FColor, ToQColor(StringToColor(QStringLiteral("$02FFFFFF"))));
}

RGBComponents &TTintor::chosenColor() const
{
    return ui.BGCheck->isChecked() ? BGRGB : FGRGB;
}

// Pasted, dropped and found colors are stored whole, every channel in steps of ColorStep, whether
// or not a bar moves, and then shown once: the bars are placed without running their change
// handling, which would store and show one channel at a time.
void TTintor::StoreColor(bool background, const RGBComponents &color)
{
    RGBComponents &stored = background ? BGRGB : FGRGB;
    for (int channel = 0; channel < 3; ++channel)
        stored[channel] = color[channel] / ColorStep * ColorStep;
    if (background == ui.BGCheck->isChecked())
        ShowOnControls(stored);
    ShowColor(background);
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

// A declaration names the color it sets; a color alone goes to the chosen one. What a screen
// shows of each is stored, and what it was written as is noted for the verdict.
void TTintor::ApplyColors(const PageColors &colors)
{
    const PaintedColors painted = PaintPageColors(colors, ui.BGCheck->isChecked(), BGRGB);
    for (const bool background : {true, false}) {
        if (const auto &color = background ? painted.background : painted.text) {
            StoreColor(background, color->color);
            m_notes[background] = {background ? BGRGB : FGRGB, color->notes};
        }
    }
    ShowVerdict();
}

void TTintor::CopyColor()
{
    // Text alone, which every color program reads right; color data goes with drags.
    const RGBComponents &color = chosenColor();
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
    ApplyColors(ReadPastedColors(QApplication::clipboard()->mimeData()));
}

// The preview's tooltip, and what a screen reader reads for it and for each radio button.
void TTintor::ShowVerdict()
{
    const QString shown = ui.BColor->toolTip();
    const QStringList lines = ContrastVerdictLines(FGRGB, BGRGB);
    // Notes on pasted colors follow the verdict's own first line, so the tip stays plain text.
    QStringList noted = lines;
    for (const bool background : {true, false})
        if (m_notes[background].color == (background ? BGRGB : FGRGB))
            noted << m_notes[background].notes;
    const QString verdict = noted.join(u'\n');
    ui.BColor->setToolTip(verdict);
    ui.FColor->setToolTip(verdict);
    ui.BColor->setAccessibleDescription(verdict);
    ui.BGCheck->setAccessibleDescription(ContrastSummary(BGRGB, lines));
    ui.FGCheck->setAccessibleDescription(ContrastSummary(FGRGB, lines));
    // A verdict on show follows the colors it judges.
    if (verdict != shown && QToolTip::isVisible() && QToolTip::text() == shown)
        ShowVerdictTip();
}

// Escape closes the verdict's tip, which no key closes by itself on this desktop; any other use of
// Escape is the focused control's, or the pick's.
void TTintor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && QToolTip::isVisible()) {
        QToolTip::hideText();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TTintor::ShowVerdictTip()
{
    QToolTip::showText(ui.BColor->mapToGlobal(ui.BColor->rect().center()), ui.BColor->toolTip(),
                       ui.BColor, ui.BColor->rect());
}

void TTintor::ReachLevel(ContrastLevel level)
{
    const bool background = ui.BGCheck->isChecked();
    const RGBComponents &other = background ? FGRGB : BGRGB;
    const std::optional<RGBComponents> nearest =
        NearestPassingColor(chosenColor(), other, level, ColorStep != 1);
    if (!nearest)
        throw Exception(UnreachableLevelMessage(other, level));
    if (*nearest == chosenColor())
        return;
    StoreColor(background, *nearest);
    ShowVerdict();
}

// The check box is already toggled when its handler runs: the mode is the step's.
PageState TTintor::currentState() const
{
    return {BGRGB, FGRGB, ColorStep != 1};
}

// Runs what the user asked for, on behalf of Qt, and makes it a step of the history when it
// changes what is stored. Handlers that another one runs, a bar moved by "Set" for one, are part
// of that one's step. Changes of one bar, one after another, for one color in one mode, make one
// step.
void TTintor::Act(const std::function<void()> &action, int bar)
{
    if (m_acting) {
        CallHandler(this, action);
        return;
    }
    m_acting = true;
    const PageState before = currentState();
    const BarRun run{bar, ui.BGCheck->isChecked(), before.webSafe};
    CallHandler(this, action);
    m_acting = false;
    const PageState after = currentState();
    if (after == before)
        return;
    if (bar < 0)
        m_barRun.reset();
    else if (!m_barRun || m_barRun->first != run)
        m_barRun = {run, ++m_barRuns};
    m_history.push(new PageChange(before, after, bar < 0 ? 0 : m_barRun->second,
                                  [this](const PageState &state) { Restore(state); }));
}

// Puts a state back as it was, running no handler and snapping nothing, and shows it: the chosen
// color on the bars and in the fields, both colors in their codes and the preview.
void TTintor::Restore(const PageState &state)
{
    BGRGB = state.background;
    FGRGB = state.text;
    ColorStep = state.webSafe ? 51 : 1;
    {
        const QSignalBlocker quiet(ui.WSColor);
        ui.WSColor->setChecked(state.webSafe);
    }
    ShowOnControls(chosenColor());
    ShowColor(true);
    ShowColor(false);
    ShowVerdict();
}

void TTintor::Undo()
{
    m_barRun.reset();
    m_history.undo();
}

void TTintor::Redo()
{
    m_barRun.reset();
    m_history.redo();
}

void TTintor::RedoHere()
{
    if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        field->redo();
    else
        Redo();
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

void TTintor::UseScreenPicker(std::function<ScreenPicker *(QWidget *)> newPicker)
{
    m_newPicker = std::move(newPicker);
}

TTintor::Showing TTintor::showing() const
{
    Showing shown{currentState(),
                  {},
                  {},
                  ui.BGHex->text(),
                  ui.FGHex->text(),
                  ui.BColor->brushColor(),
                  ui.FColor->palette().color(QPalette::WindowText)};
    for (int channel = 0; channel < 3; ++channel) {
        shown.bars[channel] = {bars()[channel]->maximum(), bars()[channel]->value()};
        shown.fields[channel] = fields()[channel]->text();
    }
    return shown;
}

void TTintor::ShowAgain(const Showing &shown)
{
    BGRGB = shown.stored.background;
    FGRGB = shown.stored.text;
    for (int channel = 0; channel < 3; ++channel) {
        const QSignalBlocker quiet(bars()[channel]);
        bars()[channel]->setMaximum(shown.bars[channel].first);
        bars()[channel]->setValue(shown.bars[channel].second);
        AssignText(fields()[channel], shown.fields[channel]);
    }
    ui.BGHex->setText(shown.backgroundCode);
    ui.FGHex->setText(shown.textCode);
    ui.BColor->setBrushColor(shown.preview);
    SetFontColor(ui.FColor, shown.sample);
    ShowVerdict();
}

// One pick at a time: while the desktop's picker is open, Ctrl+P does nothing more.
void TTintor::PickFromScreen()
{
    if (m_picker)
        return;
    m_picker = m_newPicker(this);
    connect(m_picker, &ScreenPicker::following, this,
            [this](const RGBComponents &color) { CallHandler(this, [&] { FollowPick(color); }); });
    // The window shows what it showed before the pick again, so that the step taken goes from
    // there to the color.
    connect(m_picker, &ScreenPicker::taken, this, [this](const RGBComponents &color) {
        EndPick();
        Act([&] {
            StoreColor(ui.BGCheck->isChecked(), color);
            ShowVerdict();
        });
    });
    connect(m_picker, &ScreenPicker::cancelled, this, [this] { EndPick(); });
    connect(m_picker, &ScreenPicker::failed, this, [this](const QString &message) {
        EndPick();
        ShowException(this, message);
    });
    m_picker->start();
}

// The chosen color follows the pointer as a pasted one would be stored.
void TTintor::FollowPick(const RGBComponents &color)
{
    if (!m_beforePick)
        m_beforePick = showing();
    StoreColor(ui.BGCheck->isChecked(), color);
    ShowVerdict();
}

void TTintor::EndPick()
{
    if (m_beforePick)
        ShowAgain(*m_beforePick);
    m_beforePick.reset();
    if (m_picker)
        m_picker->deleteLater();
    m_picker = nullptr;
}
