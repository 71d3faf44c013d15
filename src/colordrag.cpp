#include "colordrag.h"

#include "colortransfer.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWindow>

ColorDropTarget::ColorDropTarget(QWidget *window, std::initializer_list<QWidget *> fields,
                                 Apply apply)
    : QObject(window), m_apply(std::move(apply))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget *field : fields)
        field->installEventFilter(this);
}

namespace {
// A text field takes text as it always does, but as a copy: it accepts whatever action the source
// proposes, and text editors propose to move, which would delete the text from the editor.
bool takeTextAsCopy(QObject *field, QDropEvent *event)
{
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return true;
    }
    static_cast<QObject *>(field)->event(event);
    if (event->isAccepted())
        event->setDropAction(Qt::CopyAction);
    return true;
}
} // namespace

bool ColorDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    // A drag comes into the window as a whole before it reaches any of its parts: only then is
    // it a new drag, whose data is still to be read.
    if (watched->isWindowType()) {
        if (event->type() == QEvent::DragEnter)
            m_dragRead = false;
        return false;
    }
    if (event->type() == QEvent::Show && !m_windowWatched) {
        if (QWindow *window = static_cast<QWidget *>(watched)->window()->windowHandle()) {
            window->installEventFilter(this);
            m_windowWatched = true;
        }
        return false;
    }
    // A text field takes what sets no color, as it takes any text.
    const bool field = qobject_cast<QLineEdit *>(watched);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Reading data from another program asks that program for it: once as the drag comes in
        // is enough to tell whether it can be dropped.
        if (!m_dragRead) {
            m_dragColors = ColorsFromMimeData(drag->mimeData());
            m_dragRead = true;
        }
        if (!m_dragColors) {
            if (field)
                return takeTextAsCopy(watched, drag);
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        // What is dropped is read once more: the drop is the moment at which a drag's source must
        // give its data, and a Qt program on X11 may answer requests made before it with the data
        // of an earlier drag.
        auto *drop = static_cast<QDropEvent *>(event);
        const std::optional<PageColors> colors = ColorsFromMimeData(drop->mimeData());
        m_dragRead = false;
        if (!colors) {
            if (field)
                return takeTextAsCopy(watched, drop);
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        m_apply(*colors);
        return true;
    }
    default:
        return false;
    }
}

ColorDragSource::ColorDragSource(QWidget *preview, QLabel *word, const RGBComponents &background,
                                 const RGBComponents &text)
    : QObject(preview), m_word(word), m_background(background), m_text(text)
{
    preview->installEventFilter(this);
    word->installEventFilter(this);
}

bool ColorDragSource::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // The second press of a double click may start a drag as well as the first.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *press = static_cast<QMouseEvent *>(event);
        m_pressedColor = nullptr;
        if (press->button() != Qt::LeftButton)
            return false;
        // The word is the label's text, not the whole band the label spans.
        const QFontMetrics metrics = m_word->fontMetrics();
        const QRect wordArea =
            QStyle::alignedRect(m_word->layoutDirection(), m_word->alignment(),
                                QSize(metrics.horizontalAdvance(m_word->text()), metrics.height()),
                                m_word->contentsRect());
        const bool onWord = watched == m_word && wordArea.contains(press->position().toPoint());
        m_pressedColor = onWord ? &m_text : &m_background;
        m_pressedAt = press->globalPosition().toPoint();
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_pressedColor = nullptr;
        return false;
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (!m_pressedColor || (move->globalPosition().toPoint() - m_pressedAt).manhattanLength() <
                                   QApplication::startDragDistance())
            return false;
        const RGBComponents color = *m_pressedColor;
        m_pressedColor = nullptr;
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
    default:
        return false;
    }
}
