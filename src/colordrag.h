#pragma once

#include "cssstylesheet.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <initializer_list>

class QLabel;
class QWidget;

// Lets a window take colors dropped anywhere on it, its text fields included: a drag whose data
// sets a color is taken as a copy, whatever its source proposes, so that the source keeps what was
// dragged. Its data is read as it enters the window, not at every move, and once more when it is
// dropped. Any other drag is refused, except that a text field takes text as usual, as a copy too.
class ColorDropTarget : public QObject
{
    Q_OBJECT

public:
    using Apply = std::function<void(const PageColors &)>;
    ColorDropTarget(QWidget *window, std::initializer_list<QWidget *> fields, Apply apply);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Apply m_apply;
    // What the drag over the window sets, read when it entered.
    bool m_dragRead = false;
    std::optional<PageColors> m_dragColors;
    bool m_windowWatched = false;
};

// Lets the preview give its colors to a drag: pressed and moved past the drag distance, the word
// gives the text color, and the rest of the preview the background, as color data and as its code,
// pictured by a small swatch. A click without a move does nothing.
class ColorDragSource : public QObject
{
    Q_OBJECT

public:
    ColorDragSource(QWidget *preview, QLabel *word, const RGBComponents &background,
                    const RGBComponents &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_word;
    const RGBComponents &m_background;
    const RGBComponents &m_text;
    const RGBComponents *m_pressedColor = nullptr;
    QPoint m_pressedAt;
};
