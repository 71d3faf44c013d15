#include "colordrag.h"

#include "colorcode.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

ColorDropTarget::ColorDropTarget(QWidget *window, Apply apply)
    : QObject(window), m_apply(std::move(apply))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool ColorDropTarget::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (ColorFromMimeData(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const std::optional<RGBComponents> color = ColorFromMimeData(drop->mimeData());
        if (!color) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        m_apply(*color);
        return true;
    }
    default:
        return false;
    }
}

ColorDragSource::ColorDragSource(std::initializer_list<QWidget *> sources, Color color,
                                 QObject *parent)
    : QObject(parent), m_color(std::move(color))
{
    for (QWidget *source : sources)
        source->installEventFilter(this);
}

bool ColorDragSource::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        m_pressed = press->button() == Qt::LeftButton;
        m_pressedAt = press->globalPosition().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressed = false;
    } else if (event->type() == QEvent::MouseMove && m_pressed) {
        const auto *move = static_cast<QMouseEvent *>(event);
        if ((move->globalPosition().toPoint() - m_pressedAt).manhattanLength() <
            QApplication::startDragDistance())
            return false;
        m_pressed = false;
        const RGBComponents color = m_color();
        QPixmap picture(24, 24);
        picture.fill(Qt::black);
        QPainter(&picture).fillRect(1, 1, 22, 22, QColor(color[0], color[1], color[2]));
        auto *drag = new QDrag(watched);
        drag->setMimeData(ColorMimeData(color));
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(12, 12));
        drag->exec(Qt::CopyAction);
        return true;
    }
    return false;
}
