#pragma once

// Taking a color from anywhere on the screen. On X11 the window grabs the pointer and the
// keyboard and reads the pixel under the pointer; on Wayland, where no program sees another's
// pixels, and for an X11 program on a Wayland desktop, the desktop portal picks.

#include "colormodel.h"
#include "textcolors.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

class QScreen;
class QWidget;

extern const QString ScreenPickerMissingMessage;

// What a pick takes: the color of one pixel, or a text and its background from a piece of the
// screen, marked by a press at one corner and a release at the other.
enum class PickKind { Color, Text };

// One pick, started once. It ends with exactly one of taken, takenText, cancelled or failed,
// after any number of following or followingPair.
class ScreenPicker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void start() = 0;
    // Gives the pick up at once, as the user's own cancelling does: it ends with cancelled.
    virtual void cancel() = 0;

signals:
    // The color under the pointer while it moves, before anything is taken.
    void following(const RGBComponents &color);
    void taken(const RGBComponents &color);
    // The text and its background in the piece marked so far; in the piece taken, with what else
    // was found there.
    void followingPair(const TextOnBackground &pair);
    void takenText(const TextOnBackground &pair, const TextFindings &findings);
    void cancelled();
    void failed(const QString &message);
};

// The picker for the desktop the window is on, owned by the window.
ScreenPicker *NewScreenPicker(QWidget *window, PickKind kind);

// The piece of the screen a text check reads from a click without a drag: this many device pixels
// square, centred on the pointer.
inline constexpr int ClickedSquare = 32;

// The device pixel of a screen under a point given in the screen's own coordinates, at its scale.
QPoint DevicePixel(QPointF position, qreal scale);
// The screen under a point given in the desktop's coordinates, to its screens' last fractions of a
// pixel.
QScreen *ScreenUnder(QPointF position);
// The color of one device pixel of a screen, where it can be read.
std::optional<RGBComponents> ScreenPixel(QScreen *screen, QPoint devicePixel);

// The device pixels of a screen within a rectangle given in the screen's own device pixels, where
// they can be read.
std::optional<QImage> ScreenArea(QScreen *screen, const QRect &device);

// The object path of the portal's answer to a request made with this token, by the bus
// connection of this unique name.
QString PortalRequestPath(const QString &uniqueName, const QString &token);
// The portal's color, three sRGB channels from 0 to 1, in whole channel values.
std::optional<RGBComponents> PortalColor(const std::array<double, 3> &channels);
