#pragma once

#include "ui_tintor.h"

#include <QWidget>

// The main window: three channel bars editing the background or the text color, with hex codes,
// decimal fields and a preview of the text on the background.
class TTintor : public QWidget
{
    Q_OBJECT

public:
    explicit TTintor(QWidget *parent = nullptr);

    void RScrollChange();
    void GScrollChange();
    void BScrollChange();
    void RGBSetClick();
    void BGCheckClick();
    void FGCheckClick();
    void WSColorClick();

private:
    void ChannelChange(int channel);

    Ui::TTintor ui;
};
