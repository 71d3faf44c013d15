#include "tintor.h"

#include "application.h"
#include "colordrag.h"
#include "colormodel.h"
#include "colortransfer.h"
#include "contrast.h"
#include "controls.h"
#include "passingcolor.h"

#include <QApplication>
#include <QClipboard>
#include <QShortcut>
#include <QToolTip>

TTintor::TTintor(QWidget *parent) : QWidget(parent)
{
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
        connect(control, signal, this,
                [this, handler] { CallHandler(this, [&] { (this->*handler)(); }); });
    };
    bind(ui.RScroll, &QScrollBar::valueChanged, &TTintor::RScrollChange);
    bind(ui.GScroll, &QScrollBar::valueChanged, &TTintor::GScrollChange);
    bind(ui.BScroll, &QScrollBar::valueChanged, &TTintor::BScrollChange);
    bind(ui.RGBSet, &QPushButton::clicked, &TTintor::RGBSetClick);
    bind(ui.WSColor, &QCheckBox::toggled, &TTintor::WSColorClick);
    // A radio button's handler runs when it becomes checked, never when it is unchecked.
    const auto bindChecked = [this](QRadioButton *button, void (TTintor::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                CallHandler(this, [&] { (this->*handler)(); });
        });
    };
    bindChecked(ui.BGCheck, &TTintor::BGCheckClick);
    bindChecked(ui.FGCheck, &TTintor::FGCheckClick);

    // Window-wide keys. In a decimal field Ctrl+C and Ctrl+V keep their editing meaning: the field
    // takes its standard keys before any shortcut sees them.
    bind(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, &TTintor::CopyColor);
    bind(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this), &QShortcut::activated,
         &TTintor::CopyCSS);
    bind(new QShortcut(QKeySequence::Paste, this), &QShortcut::activated, &TTintor::PasteColor);
    // No field edits with these, so they work wherever the focus is.
    bind(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated,
         &TTintor::ShowVerdictTip);
    for (const auto &[digit, level] :
         {std::pair{Qt::Key_3, Level3}, {Qt::Key_4, Level4_5}, {Qt::Key_7, Level7}}) {
        connect(new QShortcut(QKeySequence(Qt::CTRL | digit), this), &QShortcut::activated, this,
                [this, level = level] { CallHandler(this, [&] { ReachLevel(level); }); });
    }
    new ColorDropTarget(this, {ui.RDec, ui.GDec, ui.BDec}, [this](const PageColors &colors) {
        CallHandler(this, [&] { ApplyColors(colors); });
    });
    new ColorDragSource(ui.BColor, ui.FColor, BGRGB, FGRGB);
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
    if (background == ui.BGCheck->isChecked()) {
        for (int channel = 0; channel < 3; ++channel) {
            const QSignalBlocker quiet(bars()[channel]);
            bars()[channel]->setValue(stored[channel] / ColorStep);
            AssignText(fields()[channel], QString::number(stored[channel]));
        }
    }
    ShowColor(background);
}

// A declaration names the color it sets; a color alone goes to the chosen one.
void TTintor::ApplyColors(const PageColors &colors)
{
    const bool background = ui.BGCheck->isChecked();
    if (const auto chosen = colors.chosen ? colors.chosen
                            : background  ? colors.background
                                          : colors.text)
        StoreColor(background, *chosen);
    if (const auto other = background ? colors.text : colors.background)
        StoreColor(!background, *other);
    ShowVerdict();
}

void TTintor::CopyColor()
{
    QApplication::clipboard()->setMimeData(ColorMimeData(chosenColor()));
}

// Ctrl+Shift+C is no editing key, so a field lets it through: here it stays quiet all the same,
// as the window's other keys do in a field.
void TTintor::CopyCSS()
{
    if (!qobject_cast<QLineEdit *>(QApplication::focusWidget()))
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
    const QStringList lines = ContrastVerdictLines(FGRGB, BGRGB);
    const QString verdict = lines.join(u'\n');
    ui.BColor->setToolTip(verdict);
    ui.FColor->setToolTip(verdict);
    ui.BColor->setAccessibleDescription(verdict);
    ui.BGCheck->setAccessibleDescription(ContrastSummary(BGRGB, lines));
    ui.FGCheck->setAccessibleDescription(ContrastSummary(FGRGB, lines));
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
