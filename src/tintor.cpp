#include "tintor.h"

#include "application.h"
#include "colormodel.h"
#include "controls.h"

TTintor::TTintor(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    // The description places the window too, but uic applies only the size of a top-level form.
    move(217, 129);

    // Bound only once the description is applied, so building the window runs no handler.
    const auto bind = [this](auto *control, auto signal, void (TTintor::*handler)()) {
        connect(control, signal, this,
                [this, handler] { CallHandler([&] { (this->*handler)(); }); });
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
                CallHandler([&] { (this->*handler)(); });
        });
    };
    bindChecked(ui.BGCheck, &TTintor::BGCheckClick);
    bindChecked(ui.FGCheck, &TTintor::FGCheckClick);
}

void TTintor::ChannelChange(int channel)
{
    const std::array bars{ui.RScroll, ui.GScroll, ui.BScroll};
    const std::array fields{ui.RDec, ui.GDec, ui.BDec};
    const bool background = ui.BGCheck->isChecked();
    RGBComponents &target = background ? BGRGB : FGRGB;

    target[channel] = bars[channel]->value() * ColorStep;
    const QString hexText = RGBToHexText(target[0], target[1], target[2]);
    const TColor color = ColorValue(target);
    if (background) {
        ui.BGHex->setText(hexText);
        ui.BColor->setBrushColor(ToQColor(color));
    } else {
        ui.FGHex->setText(hexText);
        SetFontColor(ui.FColor, ToQColor(color));
    }
    AssignText(fields[channel], QString::number(target[channel]));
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

void TTintor::RGBSetClick() {}

void TTintor::BGCheckClick() {}

void TTintor::FGCheckClick() {}

void TTintor::WSColorClick() {}
