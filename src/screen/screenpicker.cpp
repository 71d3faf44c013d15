#include "screenpicker.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFutureWatcher>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

const QString ScreenPickerMissingMessage = QStringLiteral(
    "Picking a color from the screen needs xdg-desktop-portal with a backend for this desktop.");

QPoint DevicePixel(QPointF position, qreal scale)
{
    // Pointer positions come in steps of 1/65536 of a pixel; half a step absorbs the rounding of
    // the way from device pixels to the window's own and back.
    constexpr qreal slack = 1.0 / 131072;
    return {int(std::floor(position.x() * scale + slack)),
            int(std::floor(position.y() * scale + slack))};
}

QScreen *ScreenUnder(QPointF position)
{
    // The pixel that holds the point: rounding would put the last half pixel of a screen beyond it.
    return QGuiApplication::screenAt(
        QPoint(int(std::floor(position.x())), int(std::floor(position.y()))));
}

std::optional<QImage> ScreenArea(QScreen *screen, const QRect &device)
{
    const qreal scale = screen->devicePixelRatio();
    const QRect deviceScreen(QPoint(), screen->geometry().size() * scale);
    const QRect clipped = device.intersected(deviceScreen);
    if (clipped.isEmpty())
        return std::nullopt;
    // Asked for in the screen's own coordinates, a pixel more where the screen has one, and cut to
    // the device pixels asked for.
    const QRect logical = QRect(QPoint(int(std::floor(clipped.left() / scale)),
                                       int(std::floor(clipped.top() / scale))),
                                QPoint(int(std::ceil((clipped.right() + 1) / scale)),
                                       int(std::ceil((clipped.bottom() + 1) / scale))))
                              .intersected(QRect(QPoint(), screen->geometry().size()));
    const QImage image =
        screen->grabWindow(0, logical.x(), logical.y(), logical.width(), logical.height())
            .toImage();
    // A grab at the screen's edge can come back a pixel short: what it holds is read.
    const QRect within = clipped.translated(-(logical.topLeft() * scale)).intersected(image.rect());
    if (within.isEmpty())
        return std::nullopt;
    QImage piece = image.copy(within);
    // A text's size in CSS pixels is its size in device pixels at the screen's scale.
    piece.setDevicePixelRatio(scale);
    return piece;
}

std::optional<RGBComponents> ScreenPixel(QScreen *screen, QPoint devicePixel)
{
    const auto image = ScreenArea(screen, QRect(devicePixel, QSize(1, 1)));
    if (!image)
        return std::nullopt;
    const QRgb pixel = image->pixel(0, 0);
    return RGBComponents{qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

QString PortalRequestPath(const QString &uniqueName, const QString &token)
{
    QString sender = uniqueName.startsWith(u':') ? uniqueName.mid(1) : uniqueName;
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

std::optional<RGBComponents> PortalColor(const std::array<double, 3> &channels)
{
    RGBComponents color;
    for (int channel = 0; channel < 3; ++channel) {
        // NaN fails both comparisons.
        if (!(channels[channel] >= 0 && channels[channel] <= 1))
            return std::nullopt;
        color[channel] = *ChannelOf(channels[channel]);
    }
    return color;
}

namespace {

const QString pointerHeldMessage = QStringLiteral("Another program holds the pointer: try again.");
const QString desktopFailedMessage = QStringLiteral("The desktop could not pick a color.");
const QString noColorMessage = QStringLiteral("The desktop answered with no color.");
const QString noImageMessage = QStringLiteral("The desktop answered with no image of the screen.");
const QString unreadableAreaMessage = QStringLiteral("That area of the screen could not be read.");

// The window's own pick on X11: it grabs the pointer and the keyboard as long as the pick lasts,
// and follows the pointer in device pixels.
class PointerPicker : public ScreenPicker
{
public:
    PointerPicker(QWidget *window, xcb_connection_t *connection, PickKind kind)
        : ScreenPicker(window), m_window(window), m_connection(connection), m_kind(kind)
    {
        // What lies under a still pointer can change: a window closes, a page scrolls.
        m_again.setInterval(100);
        connect(&m_again, &QTimer::timeout, this, [this] { moveTo(m_device); });
        // One thread reads, and keeps its buffers from one reading to the next.
        m_readers.setMaxThreadCount(1);
        connect(&m_reading, &QFutureWatcher<FollowedPair>::finished, this, [this] {
            const auto [corner, pair] = m_reading.result();
            if (m_started && m_corner == corner && pair && pair != m_pair)
                emit followingPair(*(m_pair = pair));
            readWaiting();
        });
    }

    void start() override
    {
        if (!grab())
            return emit failed(pointerHeldMessage);
        m_tracking = m_window->hasMouseTracking();
        m_window->setMouseTracking(true);
        m_window->grabMouse(Qt::CrossCursor);
        m_window->grabKeyboard();
        m_started = true;
        qApp->installEventFilter(this);
        const auto pointer = xcb_query_pointer_reply(
            m_connection, xcb_query_pointer(m_connection, rootWindow()), nullptr);
        if (pointer) {
            moveTo({pointer->root_x, pointer->root_y});
            std::free(pointer);
        }
        m_again.start();
    }

protected:
    // Everything the user does goes to the pick while it lasts: no control and no shortcut of the
    // window sees it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            event->accept();
            return true;
        case QEvent::KeyPress:
            keyPress(*static_cast<QKeyEvent *>(event));
            return true;
        case QEvent::MouseMove:
            moveTo(devicePosition(static_cast<QMouseEvent *>(event)->globalPosition()));
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_pressed |= mouse->button();
            if (mouse->button() == Qt::LeftButton)
                markCorner(devicePosition(mouse->globalPosition()));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // A button held since before the pick, from a drag on a bar, clicks nothing.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            moveTo(devicePosition(mouse->globalPosition()));
            if (!(m_pressed & mouse->button()))
                return true;
            m_pressed &= ~mouse->button();
            if (mouse->button() == Qt::LeftButton)
                take();
            else if (mouse->button() == Qt::RightButton)
                finish([this] { emit cancelled(); });
            return true;
        }
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    void keyPress(const QKeyEvent &key)
    {
        const int step = key.modifiers() & Qt::ShiftModifier ? 10 : 1;
        switch (key.key()) {
        case Qt::Key_Escape:
            finish([this] { emit cancelled(); });
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            take();
            break;
        case Qt::Key_Space:
            markCorner(m_device);
            break;
        case Qt::Key_Left:
            movePointer({-step, 0});
            break;
        case Qt::Key_Right:
            movePointer({step, 0});
            break;
        case Qt::Key_Up:
            movePointer({0, -step});
            break;
        case Qt::Key_Down:
            movePointer({0, step});
            break;
        default:
            break;
        }
    }

    // A screen's origin is the same in device pixels and in its own coordinates.
    QScreen *screenAt(QPoint device) const
    {
        for (QScreen *screen : QGuiApplication::screens()) {
            const QRect geometry = screen->geometry();
            if (QRect(geometry.topLeft(), geometry.size() * screen->devicePixelRatio())
                    .contains(device))
                return screen;
        }
        return nullptr;
    }

    QPoint devicePosition(QPointF position) const
    {
        QScreen *screen = ScreenUnder(position);
        if (!screen)
            return m_device;
        const QPoint origin = screen->geometry().topLeft();
        return origin + DevicePixel(position - origin, screen->devicePixelRatio());
    }

    // The window itself, its frame included, shows the color being picked: it never picks itself.
    bool overWindow(QPoint device) const
    {
        QScreen *screen = screenAt(device);
        if (!screen)
            return true;
        const QPointF origin = screen->geometry().topLeft();
        const QPointF centre =
            origin + (QPointF(device) - origin + QPointF(0.5, 0.5)) / screen->devicePixelRatio();
        return QRectF(m_window->frameGeometry()).contains(centre);
    }

    std::optional<RGBComponents> colorUnderPointer(QPoint device) const
    {
        if (overWindow(device))
            return std::nullopt;
        QScreen *screen = screenAt(device);
        return ScreenPixel(screen, device - screen->geometry().topLeft());
    }

    void moveTo(QPoint device)
    {
        if (m_kind == PickKind::Text) {
            m_device = device;
            if (m_corner) {
                m_waiting = area(*m_corner, device);
                if (!m_reading.isRunning())
                    readWaiting();
            }
            return;
        }
        const auto color = colorUnderPointer(device);
        if (color && (device != m_device || color != m_following))
            emit following(*color);
        m_device = device;
        m_following = color;
    }

    // The keyboard moves the pointer by device pixels, within the screens.
    void movePointer(QPoint step)
    {
        const QPoint target = m_device + step;
        if (!screenAt(target))
            return;
        xcb_warp_pointer(m_connection, XCB_NONE, rootWindow(), 0, 0, 0, 0, qint16(target.x()),
                         qint16(target.y()));
        xcb_flush(m_connection);
        moveTo(target);
    }

    void take()
    {
        if (m_kind == PickKind::Text)
            return takeArea();
        if (const auto color = colorUnderPointer(m_device))
            finish([this, color] { emit taken(*color); });
    }

    // A press, or Space, marks the first corner of the piece of text; what it holds is followed
    // from there.
    void markCorner(QPoint device)
    {
        if (m_kind != PickKind::Text)
            return;
        m_corner = device;
        m_pair.reset();
        moveTo(device);
    }

    // From the corner marked to the pointer, both included; without a corner, or with the pointer
    // still on it, the square around the pointer.
    QRect area(QPoint corner, QPoint device) const
    {
        if (corner == device) {
            const QPoint half(ClickedSquare / 2, ClickedSquare / 2);
            return {device - half, QSize(ClickedSquare, ClickedSquare)};
        }
        return QRect(corner, device).normalized();
    }

    void takeArea()
    {
        const QRect piece = area(m_corner.value_or(m_device), m_device);
        m_corner.reset();
        if (overlapsWindow(piece))
            return;
        const auto image = imageOf(piece);
        if (!image)
            return finish([this] { emit failed(unreadableAreaMessage); });
        const TextReading reading = ReadTextIn(*image);
        if (!reading.pair)
            return finish([this, reading] { emit failed(reading.noText); });
        finish([this, reading] { emit takenText(*reading.pair, FindingsOf(reading)); });
    }

    // The window shows the colors being found: it never reads itself, nor a piece that leaves
    // the screens.
    bool overlapsWindow(const QRect &device) const
    {
        for (const QPoint corner :
             {device.topLeft(), device.topRight(), device.bottomLeft(), device.bottomRight()})
            if (!screenAt(corner))
                return true;
        QScreen *screen = screenAt(device.topLeft());
        const QPointF origin = screen->geometry().topLeft();
        const QRectF logical((QPointF(device.topLeft()) - origin) / screen->devicePixelRatio() +
                                 origin,
                             QSizeF(device.size()) / screen->devicePixelRatio());
        return logical.intersects(m_window->frameGeometry());
    }

    std::optional<QImage> imageOf(const QRect &device) const
    {
        QScreen *screen = screenAt(device.topLeft());
        const QPoint origin = screen->geometry().topLeft();
        return ScreenArea(screen, device.translated(-origin));
    }

    // The piece marked so far is read beside the window, so that the pointer never waits for it:
    // a large piece takes longer than a frame. While one reading runs, the pointer's latest piece
    // waits for the next, and the pieces it passed on the way are never read.
    void readWaiting()
    {
        if (!m_waiting || !m_started || !m_corner)
            return;
        const QRect piece = *std::exchange(m_waiting, std::nullopt);
        if (overlapsWindow(piece))
            return;
        const auto image = imageOf(piece);
        if (!image)
            return;
        // A piece too large for the memory left is not followed; the release reads it again.
        m_reading.setFuture(QtConcurrent::run(&m_readers, [corner = *m_corner, image = *image] {
            try {
                return FollowedPair{corner, FindTextOnBackground(image)};
            } catch (const std::bad_alloc &) {
                return FollowedPair{corner, std::nullopt};
            }
        }));
    }

    void cancel() override
    {
        if (m_started)
            finish([this] { emit cancelled(); });
    }

    void finish(const std::function<void()> &result)
    {
        m_started = false;
        m_again.stop();
        qApp->removeEventFilter(this);
        m_window->releaseKeyboard();
        m_window->releaseMouse();
        ungrab();
        m_window->setMouseTracking(m_tracking);
        result();
    }

    // Takes the pointer and the keyboard for the window, and holds them where X grants both: not
    // while another program holds either, as an open menu, a drag or a screen locker does, when no
    // event would come. Qt takes its grabs without looking at X's answer, so these are taken first,
    // as Qt takes them, and their answers read; Qt's own then only renew what the window holds.
    bool grab()
    {
        const auto window = xcb_window_t(m_window->winId());
        bool pointer = false;
        const xcb_query_extension_reply_t *input =
            xcb_get_extension_data(m_connection, &xcb_input_id);
        if (input && input->present) {
            // Each master pointer, as Qt grabs them, with the events Qt asks for.
            xcb_input_xi_query_device_reply_t *devices = xcb_input_xi_query_device_reply(
                m_connection, xcb_input_xi_query_device(m_connection, XCB_INPUT_DEVICE_ALL_MASTER),
                nullptr);
            pointer = devices != nullptr;
            for (auto info = devices ? xcb_input_xi_query_device_infos_iterator(devices)
                                     : xcb_input_xi_device_info_iterator_t{};
                 devices && info.rem > 0; xcb_input_xi_device_info_next(&info)) {
                if (info.data->type != XCB_INPUT_DEVICE_TYPE_MASTER_POINTER)
                    continue;
                const uint32_t mask =
                    XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE |
                    XCB_INPUT_XI_EVENT_MASK_MOTION | XCB_INPUT_XI_EVENT_MASK_ENTER |
                    XCB_INPUT_XI_EVENT_MASK_LEAVE | XCB_INPUT_XI_EVENT_MASK_TOUCH_BEGIN |
                    XCB_INPUT_XI_EVENT_MASK_TOUCH_UPDATE | XCB_INPUT_XI_EVENT_MASK_TOUCH_END;
                xcb_input_xi_grab_device_reply_t *grabbed = xcb_input_xi_grab_device_reply(
                    m_connection,
                    xcb_input_xi_grab_device(m_connection, window, XCB_CURRENT_TIME,
                                             XCB_CURSOR_NONE, info.data->deviceid,
                                             XCB_INPUT_GRAB_MODE_22_ASYNC,
                                             XCB_INPUT_GRAB_MODE_22_ASYNC, false, 1, &mask),
                    nullptr);
                if (grabbed && grabbed->status == XCB_GRAB_STATUS_SUCCESS)
                    m_pointers.push_back(info.data->deviceid);
                else
                    pointer = false;
                std::free(grabbed);
            }
            pointer = pointer && !m_pointers.empty();
            std::free(devices);
        } else {
            xcb_grab_pointer_reply_t *grabbed = xcb_grab_pointer_reply(
                m_connection,
                xcb_grab_pointer(m_connection, false, window,
                                 XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                     XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                     XCB_EVENT_MASK_POINTER_MOTION,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                 XCB_CURRENT_TIME),
                nullptr);
            pointer = grabbed && grabbed->status == XCB_GRAB_STATUS_SUCCESS;
            std::free(grabbed);
        }
        xcb_grab_keyboard_reply_t *keyboard =
            xcb_grab_keyboard_reply(m_connection,
                                    xcb_grab_keyboard(m_connection, false, window, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr);
        const bool granted = pointer && keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(keyboard);
        if (!granted)
            ungrab();
        return granted;
    }

    void ungrab()
    {
        for (const xcb_input_device_id_t device : m_pointers)
            xcb_input_xi_ungrab_device(m_connection, XCB_CURRENT_TIME, device);
        m_pointers.clear();
        xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    xcb_window_t rootWindow() const
    {
        return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }

    QWidget *m_window;
    xcb_connection_t *m_connection;
    PickKind m_kind;
    std::optional<QPoint> m_corner;
    std::optional<TextOnBackground> m_pair;
    // The piece the pointer marked last, not yet read; the reading under way, and from which
    // corner: a reading from a corner since given up is not shown.
    std::optional<QRect> m_waiting;
    using FollowedPair = std::pair<QPoint, std::optional<TextOnBackground>>;
    QThreadPool m_readers;
    QFutureWatcher<FollowedPair> m_reading;
    bool m_tracking = false;
    bool m_started = false;
    // The master pointers grabbed by the window itself.
    std::vector<xcb_input_device_id_t> m_pointers;
    Qt::MouseButtons m_pressed;
    QPoint m_device;
    std::optional<RGBComponents> m_following;
    QTimer m_again;
};

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The desktop portal's pick: the desktop shows its own picker, or for a text check lets the user
// choose a piece of the screen, and answers once it is done, while the window goes on working.
class PortalPicker : public ScreenPicker
{
    Q_OBJECT

public:
    PortalPicker(QWidget *window, PickKind kind)
        : ScreenPicker(window), m_window(window), m_bus(QDBusConnection::sessionBus()), m_kind(kind)
    {}

    // A window that closes while the desktop's picker is open closes that picker too.
    ~PortalPicker() override
    {
        if (m_request.isEmpty())
            return;
        const QString request = m_request;
        listen(false);
        m_bus.call(QDBusMessage::createMethodCall(portalService, request, requestInterface,
                                                  QStringLiteral("Close")),
                   QDBus::Block, 1000);
    }

    // The desktop's picker is closed, and whatever it answers later is not listened to.
    void cancel() override
    {
        qDeleteAll(findChildren<QDBusPendingCallWatcher *>());
        if (!m_request.isEmpty()) {
            const QString request = m_request;
            listen(false);
            m_bus.send(QDBusMessage::createMethodCall(portalService, request, requestInterface,
                                                      QStringLiteral("Close")));
        }
        emit cancelled();
    }

    void start() override
    {
        if (!m_bus.isConnected())
            return fail(ScreenPickerMissingMessage);
        QDBusMessage version = QDBusMessage::createMethodCall(
            portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        version << screenshotInterface << QStringLiteral("version");
        whenAnswered(version, [this](const QDBusMessage &reply) {
            const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
            if (value.metaType() != QMetaType::fromType<uint>() || value.toUInt() < 2)
                return fail(ScreenPickerMissingMessage);
            pick();
        });
    }

private slots:
    void response(uint code, const QVariantMap &results)
    {
        listen(false);
        m_answered = true;
        if (code == 1)
            return emit cancelled();
        if (code != 0)
            return fail(desktopFailedMessage);
        if (m_kind == PickKind::Text)
            return readScreenshot(results.value(QStringLiteral("uri")));
        const auto color = colorOf(results.value(QStringLiteral("color")));
        if (!color)
            return fail(noColorMessage);
        emit taken(*color);
    }

private:
    void pick()
    {
        static int requests = 0;
        const QString token = QStringLiteral("tintor%1").arg(++requests);
        // The answer may come as soon as the call is made, so it is listened for before.
        m_request = PortalRequestPath(m_bus.baseService(), token);
        listen(true);
        // A portal that goes away before it answers never will.
        auto *portal = new QDBusServiceWatcher(portalService, m_bus,
                                               QDBusServiceWatcher::WatchForUnregistration, this);
        connect(portal, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            if (m_request.isEmpty())
                return;
            listen(false);
            fail(ScreenPickerMissingMessage);
        });
        // An X11 window can name itself to the portal's dialog; a Wayland one would need an
        // exported handle, and goes without.
        const QString parent = QGuiApplication::platformName() == QLatin1String("xcb")
                                   ? QStringLiteral("x11:%1").arg(m_window->winId(), 0, 16)
                                   : QString();
        QVariantMap options{{QStringLiteral("handle_token"), token}};
        if (m_kind == PickKind::Text)
            options.insert(QStringLiteral("interactive"), true);
        QDBusMessage call = QDBusMessage::createMethodCall(
            portalService, portalPath, screenshotInterface,
            m_kind == PickKind::Text ? QStringLiteral("Screenshot") : QStringLiteral("PickColor"));
        call << parent << options;
        whenAnswered(call, [this](const QDBusMessage &reply) {
            // A portal older than the request paths answers on the path it gives back, unless
            // it has answered already.
            const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
            if (!m_answered && !handle.isEmpty() && handle != m_request) {
                listen(false);
                m_request = handle;
                listen(true);
            }
        });
    }

    void whenAnswered(const QDBusMessage &call, std::function<void(const QDBusMessage &)> answered)
    {
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, call, answered = std::move(answered)](QDBusPendingCallWatcher *finished) {
                    finished->deleteLater();
                    const QDBusMessage reply = finished->reply();
                    if (reply.type() != QDBusMessage::ReplyMessage) {
                        listen(false);
                        return fail(absent(call, reply) ? ScreenPickerMissingMessage
                                                        : desktopFailedMessage);
                    }
                    answered(reply);
                });
    }

    void listen(bool on)
    {
        if (m_request.isEmpty())
            return;
        const QString signal = QStringLiteral("Response");
        if (on) {
            m_bus.connect(portalService, m_request, requestInterface, signal, this,
                          SLOT(response(uint, QVariantMap)));
            return;
        }
        m_bus.disconnect(portalService, m_request, requestInterface, signal, this,
                         SLOT(response(uint, QVariantMap)));
        m_request.clear();
    }

    // The color comes as a structure of three doubles.
    static std::optional<RGBComponents> colorOf(const QVariant &color)
    {
        if (color.metaType() != QMetaType::fromType<QDBusArgument>())
            return std::nullopt;
        const auto argument = color.value<QDBusArgument>();
        if (argument.currentSignature() != QLatin1String("(ddd)"))
            return std::nullopt;
        std::array<double, 3> channels{};
        argument.beginStructure();
        argument >> channels[0] >> channels[1] >> channels[2];
        argument.endStructure();
        return PortalColor(channels);
    }

    // No portal, or none that picks colors, rather than a portal that failed to pick: any error
    // in asking for the version, which only a portal with the Screenshot interface has.
    static bool absent(const QDBusMessage &call, const QDBusMessage &error)
    {
        static const QStringList absence{
            QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
            QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
            QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
            QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
            QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface")};
        return (call.member() != QLatin1String("PickColor") &&
                call.member() != QLatin1String("Screenshot")) ||
               absence.contains(error.errorName());
    }

    // The piece of the screen the user chose, as the portal saved it: a local file, read as an
    // image and nothing else.
    void readScreenshot(const QVariant &uri)
    {
        const QUrl url(uri.toString());
        QImageReader reader(url.isLocalFile() ? url.toLocalFile() : QString());
        QImage image = reader.read();
        if (image.isNull())
            return fail(noImageMessage);
        // The portal saves the screen's device pixels.
        image.setDevicePixelRatio(m_window->devicePixelRatioF());
        const TextReading reading = ReadTextIn(image);
        if (!reading.pair)
            return fail(reading.noText);
        emit takenText(*reading.pair, FindingsOf(reading));
    }

    void fail(const QString &message) { emit failed(message); }

    QWidget *m_window;
    QDBusConnection m_bus;
    PickKind m_kind;
    QString m_request;
    bool m_answered = false;
};

} // namespace

ScreenPicker *NewScreenPicker(QWidget *window, PickKind kind)
{
    // An X11 program on a Wayland desktop sees only the other X11 programs' windows.
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return new PointerPicker(window, x11->connection(), kind);
    return new PortalPicker(window, kind);
}

#include "screenpicker.moc"
