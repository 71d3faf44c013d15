#pragma once

#include "colormodel.h"
#include "contrast.h"
#include "cssstylesheet.h"
#include "pagemodel.h"
#include "ui_tintor.h"
#include "visionsimulation.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <tuple>

class FocusMark;
class ScreenPicker;
enum class PickKind;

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

    // What Ctrl+P and Ctrl+Shift+P pick with: the screen, unless something stands in for it.
    void UseScreenPicker(std::function<ScreenPicker *(QWidget *window, PickKind kind)> newPicker);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Red, green and blue, in that order, as every handler walks them.
    std::array<QScrollBar *, 3> bars() const { return {ui.RScroll, ui.GScroll, ui.BScroll}; }
    std::array<QLineEdit *, 3> fields() const { return {ui.RDec, ui.GDec, ui.BDec}; }

    void ChannelChange(int channel);
    void ShowColor(bool background, const RGBComponents &color);
    // Paints a color in the preview as the vision on show sees it.
    void PaintPreview(bool background, const QColor &color);
    void TargetClick(const QRadioButton *button, const RGBComponents &target);

    void ApplyValue(int channel, std::int32_t value);

    // Runs a handler on behalf of Qt as one step of the history; a bar's handler names its bar.
    void Act(void (TTintor::*handler)(), int bar = -1);

    // The model on show. Each part of the window is drawn again when the color it shows has
    // changed, or when the model asks; what a handler has shown itself is taken as drawn.
    void Render(PageModel::Parts drawAgain);
    void ShowOnControls(const RGBComponents &chosen);
    void ShowVerdict();
    struct Drawn
    {
        std::optional<RGBComponents> background, text;
        // The color on the bars and in the fields, whose color it is, and the mode's step.
        std::optional<std::tuple<RGBComponents, bool, int>> controls;
    };
    Drawn drawn() const;

    // Colors in and out: the chosen color's code, both colors as CSS, and the clipboard's colors.
    void CopyColor();
    void CopyCSS();
    void PasteColor();
    // The verdict on demand, as a tooltip for the keyboard, clear of the two codes.
    void ShowVerdictTip();
    void HideTipNow();
    // The verdict after a text is taken from the screen stays until the user acts: the pointer
    // leaving a control as the pick's grab ends is not the user's doing.
    void KeepVerdictTip();
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The preview as seen with each color-vision deficiency in turn, and then typical vision again.
    void ShowNextVision();
    void ShowPreviousVision();
    void ShowVision(int step);

    // A way round every control by keyboard.
    void RedoHere();
    void FocusNext();
    void FocusPrevious();
    void MoveFocus(int step);

    // A color taken from the screen, followed live while the pointer moves; or a text and its
    // background, followed while the piece holding them is marked.
    void PickFromScreen();
    void CheckTextOnScreen();
    void StartPick(PickKind kind);
    void EndPick();

    Ui::TTintor ui;
    FocusMark *m_focusMark;
    PageModel m_model;
    Drawn m_drawn;
    Vision m_vision = Vision::Typical;
    // The preview's colors as they are, before the vision on show changes them: the background's,
    // then the text's.
    std::array<QColor, 2> m_previewColors;
    std::function<ScreenPicker *(QWidget *, PickKind)> m_newPicker;
    QPointer<ScreenPicker> m_picker;
    QDeadlineTimer m_tipKept;
};
