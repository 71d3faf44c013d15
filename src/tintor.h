#pragma once

#include "colormodel.h"
#include "contrast.h"
#include "cssstylesheet.h"
#include "history.h"
#include "ui_tintor.h"

#include <QPointer>
#include <QUndoStack>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class ScreenPicker;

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

    // What Ctrl+P picks with: the screen, unless something stands in for it.
    void UseScreenPicker(std::function<ScreenPicker *(QWidget *window)> newPicker);

protected:
    void keyPressEvent(QKeyEvent *event) override;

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
    void ShowOnControls(const RGBComponents &chosen);
    void ApplyColors(const PageColors &colors);
    void CopyColor();
    void CopyCSS();
    void PasteColor();
    void ShowVerdict();
    // Readability on demand: the verdict as a tooltip for the keyboard, and the chosen color moved
    // to the nearest one that reaches a contrast level.
    void ShowVerdictTip();
    void ReachLevel(ContrastLevel level);

    // Undo and redo, and a way round every control by keyboard.
    PageState currentState() const;
    void Act(const std::function<void()> &action, int bar = -1);
    void Restore(const PageState &state);
    void Undo();
    void Redo();
    void RedoHere();
    void FocusNext();
    void FocusPrevious();
    void MoveFocus(int step);

    // A color taken from the screen, followed live while the pointer moves. Until it is taken,
    // what the window showed before is kept, to be put back exactly if the pick is cancelled.
    struct Showing
    {
        PageState stored;
        std::array<std::pair<int, int>, 3> bars;
        std::array<QString, 3> fields;
        QString backgroundCode, textCode;
        QColor preview, sample;
    };
    Showing showing() const;
    void ShowAgain(const Showing &shown);
    void PickFromScreen();
    void FollowPick(const RGBComponents &color);
    void EndPick();

    Ui::TTintor ui;
    QUndoStack m_history;
    bool m_acting = false;
    // The bar, the color it edits and the mode of the run of bar changes still open, and its
    // number.
    struct BarRun
    {
        int bar;
        bool background;
        bool webSafe;
        friend bool operator==(const BarRun &, const BarRun &) = default;
    };
    std::optional<std::pair<BarRun, int>> m_barRun;
    int m_barRuns = 0;
    std::function<ScreenPicker *(QWidget *)> m_newPicker;
    QPointer<ScreenPicker> m_picker;
    std::optional<Showing> m_beforePick;
    // What the verdict says of a pasted or dropped color, background first, for as long as that
    // color is the one stored.
    struct Notes
    {
        RGBComponents color{-1, -1, -1};
        QStringList notes;
    };
    std::array<Notes, 2> m_notes;
};
