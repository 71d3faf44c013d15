#pragma once

#include "colormodel.h"
#include "contrast.h"
#include "csscolor.h"
#include "ui_tintor.h"

#include <QWidget>

#include <array>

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
    // Red, green and blue, in that order, as every handler walks them.
    std::array<QScrollBar *, 3> bars() const { return {ui.RScroll, ui.GScroll, ui.BScroll}; }
    std::array<QLineEdit *, 3> fields() const { return {ui.RDec, ui.GDec, ui.BDec}; }

    void ChannelChange(int channel);
    void ShowColor(bool background);
    void TargetClick(const QRadioButton *button, const RGBComponents &target);

    void ApplyValue(int channel, std::int32_t value);

    // Colors in and out: the chosen color's code, both colors as CSS, and colors from the
    // clipboard or a drop.
    RGBComponents &chosenColor() const;
    void StoreColor(bool background, const RGBComponents &color);
    void ApplyColors(const PageColors &colors);
    void CopyColor();
    void CopyCSS();
    void PasteColor();
    void ShowVerdict();
    // Readability on demand: the verdict as a tooltip for the keyboard, and the chosen color moved
    // to the nearest one that reaches a contrast level.
    void ShowVerdictTip();
    void ReachLevel(ContrastLevel level);

    Ui::TTintor ui;
};
