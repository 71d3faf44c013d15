#pragma once

#include "colormodel.h"

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

// Lets a window take a color dropped on it: a drag that carries one is accepted and applied, any
// other is refused, so the pointer shows it cannot be dropped.
class ColorDropTarget : public QObject
{
    Q_OBJECT

public:
    using Apply = std::function<void(const RGBComponents &)>;
    ColorDropTarget(QWidget *window, Apply apply);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Apply m_apply;
};

// Lets widgets give a color to a drag: pressed and moved past the drag distance, they start a drag
// that carries the color as color data and as its code, pictured by a small swatch. A click
// without a move does nothing.
class ColorDragSource : public QObject
{
    Q_OBJECT

public:
    using Color = std::function<RGBComponents()>;
    ColorDragSource(std::initializer_list<QWidget *> sources, Color color, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Color m_color;
    QPoint m_pressedAt;
    bool m_pressed = false;
};
