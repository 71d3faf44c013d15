// Long random use of the real window, checked after every action against a small model of what the
// user should see, written from the rules of the program rather than from its code.

#include "application.h"
#include "fuzz/oracle.h"
#include "tintortest.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>

#include <cmath>
#include <random>

using namespace Qt::StringLiterals;

namespace {
struct Action
{
    enum Kind {
        Drag,
        Arrow,
        Trough,
        Key,
        Choose,
        WebSafe,
        Type,
        Set,
        Copy,
        Paste,
        Drop,
        Reach,
        Undo,
        Redo
    };
    bool movesABar() const
    {
        return kind == Drag || kind == Arrow || kind == Trough || kind == Key;
    }
    Kind kind = Set;
    int channel = 0;
    int param = 0; // Drag: where to, in hundredths of the bar; Arrow, Trough: -1 or +1;
                   // Key: the key; Choose: 0 background, 1 text color; Copy: 1 for CSS;
                   // Paste, Drop: 1 to carry color data rather than text;
                   // Reach: the level, pressed in the channel's field when text is "field".
    QString text;  // Type: what is typed; Paste, Drop: the text carried.
    // Paste, Drop: the color carried for the chosen target, or those that declarations name for
    // the background and the text; with none, the refusal expected of a paste.
    std::optional<RGBComponents> color, background, textColor;
    // Paste, Drop: how opaque the color carried is, as a fraction.
    std::pair<int, int> opacity{1, 1};
    QString refusal;
    bool carriesColor() const { return color || background || textColor; }

    QString describe() const
    {
        static const char *channels[] = {"red", "green", "blue"};
        switch (kind) {
        case Drag:
            return u"drag the %1 thumb to %2%"_s.arg(channels[channel]).arg(param);
        case Arrow:
            return u"click the %1 arrow of %2"_s.arg(param < 0 ? "left" : "right",
                                                     channels[channel]);
        case Trough:
            return u"click the %1 trough of %2"_s.arg(param < 0 ? "left" : "right",
                                                      channels[channel]);
        case Key:
            return u"press %1 on %2"_s.arg(QKeySequence(param).toString(), channels[channel]);
        case Choose:
            return param ? u"choose FGCOLOR"_s : u"choose BGCOLOR"_s;
        case WebSafe:
            return u"toggle Web Safe Color"_s;
        case Type:
            return u"type '%1' into the %2 field"_s.arg(text, channels[channel]);
        case Set:
            return u"press Set"_s;
        case Copy:
            return param ? u"press Ctrl+Shift+C"_s : u"press Ctrl+C"_s;
        case Undo:
            return u"press Ctrl+Z"_s;
        case Redo:
            return param ? u"press Ctrl+Y"_s : u"press Ctrl+Shift+Z"_s;
        case Reach:
            return u"press Ctrl+%1 in the %2 %3"_s.arg(param / 100)
                .arg(channels[channel], text == u"field" ? "field" : "bar");
        case Paste:
        case Drop:
            return u"%1 %2"_s.arg(kind == Paste ? u"paste"_s : u"drop"_s,
                                  param ? u"color data %1"_s.arg(text) : u"'%1'"_s.arg(text));
        }
        return {};
    }
};

// The contrast of two colors in hundredths, cut, as WCAG 2 defines it.
int hundredths(const RGBComponents &a, const RGBComponents &b)
{
    const auto luminance = [](const RGBComponents &color) {
        double sum = 0;
        for (int channel = 0; channel < 3; ++channel) {
            const double v = color[channel] / 255.0;
            const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            sum += std::array{0.2126, 0.7152, 0.0722}[channel] * linear;
        }
        return sum + 0.05;
    };
    const double la = luminance(a), lb = luminance(b);
    return int(std::floor(100 * std::max(la, lb) / std::min(la, lb)));
}

// What the window should show and store.
struct Model
{
    RGBComponents background{0, 0, 0};
    RGBComponents text{255, 255, 255};
    bool backgroundActive = true;
    bool webSafe = false;
    int step = 1;
    int maximum = 255;
    std::array<int, 3> positions{0, 0, 0};
    QStringList fields{u"0"_s, u"0"_s, u"0"_s};
    QString backgroundHex = u"#000000"_s;
    QString textHex = u"#FFFFFF"_s;
    QColor swatch = Qt::black;
    QColor word = Qt::white;
    std::optional<QString> error;

    // The history: what each step changed, how many are done, and the run of one bar's changes,
    // for one color in one mode, that the last step still takes in.
    struct Stored
    {
        RGBComponents background, text;
        bool webSafe;
        friend bool operator==(const Stored &, const Stored &) = default;
    };
    struct Step
    {
        Stored before, after;
    };
    QList<Step> steps;
    qsizetype done = 0;
    std::optional<std::tuple<int, bool, bool>> run;
    bool runIsLastStep = false;

    Stored stored() const { return {background, text, webSafe}; }

    // An action that changed what is stored is a step, or joins the step of its bar's run.
    void record(const Stored &before, std::optional<std::tuple<int, bool, bool>> barRun)
    {
        const Stored after = stored();
        if (after == before)
            return;
        steps.resize(done);
        if (barRun && barRun == run && runIsLastStep) {
            steps.back().after = after;
            if (steps.back().after == steps.back().before) {
                steps.removeLast();
                --done;
                runIsLastStep = false;
            }
            return;
        }
        steps.append({before, after});
        ++done;
        run = barRun;
        runIsLastStep = barRun.has_value();
    }

    // Undo and redo put a state back and show it: the chosen color on the bars and in the fields,
    // both colors in their codes and the preview. The chosen color stays chosen.
    void restore(const Stored &state)
    {
        background = state.background;
        text = state.text;
        webSafe = state.webSafe;
        step = webSafe ? 51 : 1;
        maximum = 255 / step;
        const RGBComponents &chosen = backgroundActive ? background : text;
        for (int channel = 0; channel < 3; ++channel) {
            positions[channel] = chosen[channel] / step;
            fields[channel] = QString::number(chosen[channel]);
        }
        backgroundHex = QColor(background[0], background[1], background[2]).name().toUpper();
        textHex = QColor(text[0], text[1], text[2]).name().toUpper();
        swatch = QColor(background[0], background[1], background[2]);
        word = QColor(text[0], text[1], text[2]);
        run.reset();
    }

    // With nothing to undo or redo, the key changes nothing, and a bar's run goes on.
    void undo()
    {
        if (done > 0)
            restore(steps[--done].before);
    }

    void redo()
    {
        if (done < steps.size())
            restore(steps[done++].after);
    }

    void changed(int channel)
    {
        auto &target = backgroundActive ? background : text;
        target[channel] = positions[channel] * step;
        const QString hex = QString::asprintf("#%02X%02X%02X", target[0], target[1], target[2]);
        const QColor color(target[0], target[1], target[2]);
        (backgroundActive ? backgroundHex : textHex) = hex;
        (backgroundActive ? swatch : word) = color;
        fields[channel] = QString::number(target[channel]);
    }

    void moveTo(int channel, int position)
    {
        position = std::clamp(position, 0, maximum);
        if (position == positions[channel])
            return;
        positions[channel] = position;
        changed(channel);
    }

    void choose(bool chooseBackground)
    {
        if (chooseBackground == backgroundActive)
            return;
        backgroundActive = chooseBackground;
        const auto &target = backgroundActive ? background : text;
        for (int channel = 0; channel < 3; ++channel) {
            moveTo(channel, target[channel] / step);
            fields[channel] = QString::number(target[channel]);
        }
    }

    // The bars take the new range and all stand at its start while the background is chosen, at
    // its end while the text color is; a bar that stands anywhere new stores its color. The
    // preview starts over as black and white.
    void toggleWebSafe()
    {
        webSafe = !webSafe;
        step = webSafe ? 51 : 1;
        maximum = 255 / step;
        for (int channel = 0; channel < 3; ++channel)
            moveTo(channel, backgroundActive ? 0 : maximum);
        swatch = Qt::black;
        word = Qt::white;
    }

    // A color brought in is stored whole, each channel at the level at or below it, whether or
    // not a bar moves; the chosen one then stands on the bars and in the fields, the other is
    // shown, bars untouched.
    void store(bool toBackground, const RGBComponents &color)
    {
        RGBComponents &stored = toBackground ? background : text;
        for (int channel = 0; channel < 3; ++channel)
            stored[channel] = color[channel] - color[channel] % step;
        const QColor shown(stored[0], stored[1], stored[2]);
        (toBackground ? backgroundHex : textHex) = shown.name().toUpper();
        (toBackground ? swatch : word) = shown;
        if (toBackground == backgroundActive) {
            for (int channel = 0; channel < 3; ++channel) {
                positions[channel] = stored[channel] / step;
                fields[channel] = QString::number(stored[channel]);
            }
        }
    }

    void apply(const Action &action)
    {
        // A translucent color is painted over what lies behind it, rounded once, halves up: a
        // background over white, a text color over the background pasted with it, else over the
        // stored one.
        const auto painted = [&](RGBComponents color, const RGBComponents &behind) {
            const auto [shown, whole] = action.opacity;
            for (int channel = 0; channel < 3; ++channel)
                color[channel] =
                    (2 * (color[channel] * shown + behind[channel] * (whole - shown)) + whole) /
                    (2 * whole);
            return color;
        };
        const auto pastedBackground =
            action.color && backgroundActive ? action.color : action.background;
        const auto pastedText = action.color && !backgroundActive ? action.color : action.textColor;
        std::optional<RGBComponents> newBackground;
        if (pastedBackground)
            newBackground = painted(*pastedBackground, {255, 255, 255});
        if (pastedText)
            store(false, painted(*pastedText, newBackground.value_or(background)));
        if (newBackground)
            store(true, *newBackground);
    }

    // Ctrl+3, Ctrl+4, Ctrl+7: a chosen color that reaches the level stays; else, when black or
    // white reaches it, the window stores a color that reaches it, within the candidates (the
    // web-safe colors in web-safe mode, the grays for a gray), read here from what the window
    // shows; else the report names the most that black or white gives. Which color is nearest is
    // for the tests of the search to say.
    void reach(ContrastLevel level, const QString &shownCode)
    {
        const RGBComponents &chosen = backgroundActive ? background : text;
        const RGBComponents &other = backgroundActive ? text : background;
        if (hundredths(chosen, other) >= level)
            return;
        const int black = hundredths({0, 0, 0}, other);
        const int white = hundredths({255, 255, 255}, other);
        if (std::max(black, white) < level) {
            error = u"No color reaches %1:1 against %2: the most is %3.%4:1, with %5."_s
                        .arg(level == Level4_5 ? u"4.5"_s : QString::number(level / 100))
                        .arg(backgroundActive ? textHex : backgroundHex)
                        .arg(std::max(black, white) / 100)
                        .arg(std::max(black, white) % 100, 2, 10, QChar(u'0'))
                        .arg(white > black ? u"#FFFFFF"_s : u"#000000"_s);
            return;
        }
        const QColor shown = QColor::fromString(shownCode);
        const RGBComponents found{shown.red(), shown.green(), shown.blue()};
        const bool gray = chosen[0] == chosen[1] && chosen[1] == chosen[2];
        if (hundredths(found, other) < level)
            error = u"%1 does not reach the level"_s.arg(shownCode);
        else if (webSafe && (found[0] % 51 || found[1] % 51 || found[2] % 51))
            error = u"%1 is no web-safe color"_s.arg(shownCode);
        else if (gray && (found[0] != found[1] || found[1] != found[2]))
            error = u"%1 is no gray"_s.arg(shownCode);
        store(backgroundActive, found);
    }

    void set()
    {
        for (int channel = 0; channel < 3; ++channel) {
            const QString trimmed = oracle::trimmed(fields[channel]);
            const std::optional<std::int32_t> value = oracle::integer(trimmed);
            if (!value) {
                error = oracle::notAnIntegerMessage(trimmed) + u'.';
                return;
            }
            moveTo(channel, *value / step);
        }
    }
};

Action randomAction(std::mt19937 &random)
{
    const auto pick = [&](int count) { return int(random() % unsigned(count)); };
    Action action;
    action.kind = Action::Kind(pick(14));
    action.channel = pick(3);
    switch (action.kind) {
    case Action::Drag:
        action.param = pick(121) - 10;
        break;
    case Action::Arrow:
    case Action::Trough:
        action.param = pick(2) ? 1 : -1;
        break;
    case Action::Key:
        action.param = std::array{Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}[pick(4)];
        break;
    case Action::Choose:
        action.param = pick(2);
        break;
    case Action::Type: {
        static const QString alphabet = u"0123456789012345 $xX+-aF"_s;
        // Mostly plain numbers, so that Set moves the bars more often than it fails.
        const int length = pick(4);
        for (int i = 0; i < length; ++i)
            action.text += alphabet[pick(pick(3) ? 10 : int(alphabet.size()))];
        break;
    }
    case Action::Copy:
    case Action::Redo:
        action.param = pick(2);
        break;
    case Action::Reach:
        action.param = std::array{Level3, Level4_5, Level7}[pick(3)];
        action.text = pick(2) ? u"field"_s : u"bar"_s;
        break;
    case Action::Paste:
    case Action::Drop: {
        // Mostly colors in the forms designers copy, with the color they name; some declarations
        // of one color or both; some texts that are refused.
        const auto randomColor = [&] { return RGBComponents{pick(256), pick(256), pick(256)}; };
        const RGBComponents color = randomColor();
        const auto [r, g, b] = color;
        const QString code = QString::asprintf("#%02X%02X%02X", r, g, b);
        const auto blanks = [&] { return QString(pick(3), u' '); };
        switch (pick(12)) {
        case 0:
            action.param = 1;
            action.text = code;
            action.color = color;
            break;
        case 1:
            action.text = pick(2) ? code : code.toLower();
            action.color = color;
            break;
        case 2:
            action.text = u" %1\n"_s.arg(code.mid(1));
            action.color = color;
            break;
        case 3: {
            const RGBComponents shortColor{r / 17 * 17, g / 17 * 17, b / 17 * 17};
            action.text =
                QString::asprintf("#%X%x%X", r / 17, g / 17, b / 17) + (pick(2) ? u"F"_s : u""_s);
            action.color = shortColor;
            break;
        }
        case 4:
            action.text = pick(2) ? u"rgb(%2,%1%3, %4)"_s.arg(blanks()).arg(r).arg(g).arg(b)
                                  : u"rgba(%1 %2 %3 / 1)"_s.arg(r).arg(g).arg(b);
            action.color = color;
            break;
        case 5: {
            // Levels that a percentage names exactly, and the grays of hsl().
            const int level = pick(6);
            action.text =
                pick(2) ? u"rgb(%1%, 0%, 100%);"_s.arg(level * 20)
                        : u"hsl(%1, 0%, %2%) !important"_s.arg(pick(720) - 360).arg(level * 20);
            action.color = action.text.startsWith(u"rgb")
                               ? RGBComponents{level * 51, 0, 255}
                               : RGBComponents{level * 51, level * 51, level * 51};
            break;
        }
        case 6: {
            static const std::array<std::pair<QString, RGBComponents>, 4> names{
                {{u"RebeccaPurple"_s, {0x66, 0x33, 0x99}},
                 {u"navy"_s, {0, 0, 0x80}},
                 {u"white"_s, {255, 255, 255}},
                 {u"orangered"_s, {255, 0x45, 0}}}};
            const auto &[name, named] = names[pick(int(names.size()))];
            action.text = name;
            action.color = named;
            break;
        }
        case 7:
            action.text = u"color: %1;"_s.arg(code);
            action.textColor = color;
            break;
        case 8:
            action.text = u"background-color: %1;"_s.arg(code);
            action.background = color;
            break;
        case 9: {
            const RGBComponents other = randomColor();
            action.text = u".page {%3background: rgb(%1);%3color: %2; }"_s.arg(
                QString::asprintf("%d %d %d", other[0], other[1], other[2]), code, blanks());
            action.background = other;
            action.textColor = color;
            break;
        }
        case 10: {
            const bool alone = pick(2);
            action.text = alone ? u"rgba(%1, %2, %3, 0.5)"_s.arg(r).arg(g).arg(b)
                                : u"color: %1CC"_s.arg(code);
            (alone ? action.color : action.textColor) = color;
            action.opacity = alone ? std::pair{1, 2} : std::pair{204, 255};
            break;
        }
        default: {
            static const QStringList refused{
                u"#12345"_s,    u"rgb(1, 2, 3, 4, 5)"_s, u"hello"_s,   u"#GG0000"_s,
                u""_s,          u"rgb(1, 2)"_s,          u"1234567"_s, u"hsl(0, 0, 1%)"_s,
                u"margin: 0"_s, u"color: bold"_s};
            action.text = refused[pick(int(refused.size()))];
            action.refusal = u"'%1' is not a color code."_s.arg(
                action.text.startsWith(u"color: ") ? action.text.mid(7) : action.text);
            break;
        }
        }
        break;
    }
    default:
        break;
    }
    return action;
}

void performAction(TintorWindow &t, Model &model, const Action &action);

// Performs an action on the window and on the model alike. After an error report the next action
// waits, as a user does, for the window to be active again: only then do its keys reach it.
void perform(TintorWindow &t, Model &model, const Action &action)
{
    const Model::Stored before = model.stored();
    std::optional<std::tuple<int, bool, bool>> barRun;
    if (action.movesABar())
        barRun = {action.channel, model.backgroundActive, model.webSafe};
    performAction(t, model, action);
    if (action.kind != Action::Undo && action.kind != Action::Redo)
        model.record(before, barRun);
    if (QApplication::activeWindow() != t.window.get() &&
        !QTest::qWaitFor([&] { return QApplication::activeWindow() == t.window.get(); }))
        model.error = u"the window is not active again"_s;
}

// The report the model expects, in model.error, against the one the window showed: the model's
// error is left only where they differ.
void compareReports(Model &model, const std::optional<ErrorBox> &box)
{
    if (box.has_value() != model.error.has_value() || (box && box->text != *model.error))
        model.error = u"expected %1, saw %2"_s.arg(model.error.value_or(u"no error"_s),
                                                   box ? box->text : u"no error"_s);
    else
        model.error.reset();
}

void performAction(TintorWindow &t, Model &model, const Action &action)
{
    QScrollBar *bar = t.bars()[action.channel];
    switch (action.kind) {
    case Action::Drag: {
        // The bar turns the thumb's travel into positions; the model follows each one it reports.
        QSignalSpy reported(bar, &QScrollBar::valueChanged);
        const QPoint from = partOf(bar, QStyle::SC_ScrollBarSlider);
        const QPoint to(bar->width() * action.param / 100, from.y());
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        QTest::mouseMove(bar, (from + to) / 2);
        QTest::mouseMove(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
        for (const QList<QVariant> &position : reported)
            model.moveTo(action.channel, position[0].toInt());
        break;
    }
    case Action::Arrow:
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          partOf(bar, action.param < 0 ? QStyle::SC_ScrollBarSubLine
                                                       : QStyle::SC_ScrollBarAddLine));
        model.moveTo(action.channel, model.positions[action.channel] + action.param);
        break;
    case Action::Trough: {
        const QRect trough = partRect(bar, action.param < 0 ? QStyle::SC_ScrollBarSubPage
                                                            : QStyle::SC_ScrollBarAddPage);
        if (trough.width() < 3) // The thumb stands at that end: there is no trough to click.
            break;
        QTest::mouseClick(bar, Qt::LeftButton, {}, trough.center());
        model.moveTo(action.channel, model.positions[action.channel] + action.param);
        break;
    }
    case Action::Key: {
        const QPoint thumb = partOf(bar, QStyle::SC_ScrollBarSlider);
        QTest::mouseClick(bar, Qt::LeftButton, {}, thumb);
        QTest::keyClick(bar, Qt::Key(action.param));
        const int position = model.positions[action.channel];
        const std::map<int, int> to{{Qt::Key_Left, position - 1},
                                    {Qt::Key_Right, position + 1},
                                    {Qt::Key_Home, 0},
                                    {Qt::Key_End, model.maximum}};
        model.moveTo(action.channel, to.at(action.param));
        break;
    }
    case Action::Choose:
        QTest::mouseClick(t.radio(action.param ? "FGCheck" : "BGCheck"), Qt::LeftButton);
        model.choose(action.param == 0);
        break;
    case Action::WebSafe:
        QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
        model.toggleWebSafe();
        break;
    case Action::Type: {
        TintorWindow::type(t.fields()[action.channel], action.text);
        model.fields[action.channel] = action.text;
        break;
    }
    case Action::Set: {
        const auto box = t.pressSet();
        model.error.reset();
        model.set();
        compareReports(model, box);
        break;
    }
    case Action::Copy: {
        // From the channel's bar: the keys act wherever the focus is but in a field.
        bar->setFocus(Qt::MouseFocusReason);
        QApplication::clipboard()->clear();
        QTest::keyClick(bar, Qt::Key_C,
                        action.param ? Qt::ControlModifier | Qt::ShiftModifier
                                     : Qt::ControlModifier);
        const QString expected =
            action.param
                ? u"background-color: %1;\ncolor: %2;"_s.arg(model.backgroundHex, model.textHex)
                : (model.backgroundActive ? model.backgroundHex : model.textHex);
        if (QApplication::clipboard()->text() != expected)
            model.error =
                u"copied '%1', expected '%2'"_s.arg(QApplication::clipboard()->text(), expected);
        break;
    }
    case Action::Undo:
    case Action::Redo:
        bar->setFocus(Qt::MouseFocusReason);
        if (action.kind == Action::Undo) {
            QTest::keyClick(bar, Qt::Key_Z, Qt::ControlModifier);
            model.undo();
        } else {
            QTest::keyClick(bar, action.param ? Qt::Key_Y : Qt::Key_Z,
                            action.param ? Qt::ControlModifier
                                         : Qt::ControlModifier | Qt::ShiftModifier);
            model.redo();
        }
        break;
    case Action::Reach: {
        QWidget *control =
            action.text == u"field" ? static_cast<QWidget *>(t.fields()[action.channel]) : bar;
        control->setFocus(Qt::MouseFocusReason);
        const Qt::Key digit = std::map<int, Qt::Key>{
            {Level3, Qt::Key_3},
            {Level4_5, Qt::Key_4},
            {Level7, Qt::Key_7}}.at(action.param);
        const auto box =
            answerMessageBox([&] { QTest::keyClick(control, digit, Qt::ControlModifier); });
        model.error.reset();
        model.reach(ContrastLevel(action.param),
                    t.text(model.backgroundActive ? "BGHex" : "FGHex"));
        compareReports(model, box);
        break;
    }
    case Action::Paste:
    case Action::Drop: {
        auto *data = new QMimeData;
        if (action.param)
            data->setColorData(QColor::fromString(action.text));
        else
            data->setText(action.text);
        std::optional<ErrorBox> box;
        if (action.kind == Action::Paste) {
            QApplication::clipboard()->setMimeData(data);
            bar->setFocus(Qt::MouseFocusReason);
            box = answerMessageBox([&] { QTest::keyClick(bar, Qt::Key_V, Qt::ControlModifier); });
        } else {
            QWidget *onto =
                t.find<QWidget>(std::array{"BColor", "FColor", "BGHex"}[action.channel]);
            std::optional<Qt::DropAction> taken;
            box = answerMessageBox([&] { taken = dropOn(onto, data); });
            if (taken.has_value() != action.carriesColor())
                model.error = u"drop taken: %1"_s.arg(taken.has_value());
            else if (taken && *taken != Qt::CopyAction)
                model.error = u"a drop taken as a move"_s;
            delete data;
        }
        model.apply(action);
        const QString expected = action.kind == Action::Paste ? action.refusal : QString();
        if (box.has_value() != !expected.isEmpty() || (box && box->text != expected))
            model.error = u"expected %1, saw %2"_s.arg(
                expected.isEmpty() ? u"no error"_s : expected, box ? box->text : u"no error"_s);
        break;
    }
    }
}

// Where the window and the model part, or nothing when they agree.
QString difference(const TintorWindow &t, const Model &model)
{
    QStringList found;
    const auto check = [&](bool same, const QString &what) {
        if (!same)
            found << what;
    };
    if (model.error)
        found << u"error report: "_s + *model.error;
    check(BGRGB == model.background, u"stored background"_s);
    check(FGRGB == model.text, u"stored text color"_s);
    check(ColorStep == model.step, u"step"_s);
    for (int channel = 0; channel < 3; ++channel) {
        const QScrollBar *bar = t.bars()[channel];
        const QLineEdit *field = t.fields()[channel];
        check(bar->value() == model.positions[channel],
              u"%1 position %2, expected %3"_s.arg(bar->objectName())
                  .arg(bar->value())
                  .arg(model.positions[channel]));
        check(bar->maximum() == model.maximum, bar->objectName() + u" maximum"_s);
        check(field->text() == model.fields[channel],
              u"%1 reads '%2', expected '%3'"_s.arg(field->objectName(), field->text(),
                                                    model.fields[channel]));
    }
    check(t.text("BGHex") == model.backgroundHex,
          u"BGHex %1, expected %2"_s.arg(t.text("BGHex"), model.backgroundHex));
    check(t.text("FGHex") == model.textHex,
          u"FGHex %1, expected %2"_s.arg(t.text("FGHex"), model.textHex));
    check(t.radio("BGCheck")->isChecked() == model.backgroundActive, u"active target"_s);
    const QString verdict = t.find<QWidget>("BColor")->toolTip().section(u'\n', 0, 0);
    check(verdict == u"Text %1 on background %2"_s.arg(model.textHex, model.backgroundHex),
          u"verdict for "_s + verdict);
    check(t.find<QCheckBox>("WSColor")->isChecked() == model.webSafe, u"web-safe box"_s);
    check(t.swatchFill() == model.swatch,
          u"swatch painted %1, expected %2"_s.arg(t.swatchFill().name(), model.swatch.name()));
    if (model.word != model.swatch)
        check(t.sampleWordDrawnIn(model.word), u"word not painted %1"_s.arg(model.word.name()));
    return found.join(u"; "_s);
}

// Runs actions on a fresh window; returns the first difference and after how many actions. Then
// every step is undone, back to the start, and redone, back to the end.
std::pair<QString, qsizetype> run(const QList<Action> &actions)
{
    TintorWindow t;
    Model model;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        perform(t, model, actions[i]);
        if (const QString found = difference(t, model); !found.isEmpty())
            return {found, i + 1};
    }
    // Every step undone brings back the start; every step redone, the state after the last step,
    // which is the end unless the run ended with undos.
    Action undo, redo;
    undo.kind = Action::Undo;
    redo.kind = Action::Redo;
    const Model::Stored start{{0, 0, 0}, {255, 255, 255}, false};
    for (const Action &action : {undo, redo}) {
        const Model::Stored expected =
            action.kind == Action::Undo || model.steps.isEmpty() ? start : model.steps.back().after;
        for (qsizetype i = 0; i < model.steps.size(); ++i)
            perform(t, model, action);
        if (model.stored() != expected)
            return {u"the model did not come back"_s, actions.size()};
        if (const QString found = difference(t, model); !found.isEmpty())
            return {u"after %1 everything: %2"_s.arg(action.describe(), found), actions.size()};
    }
    return {};
}

// The failing actions with every run of actions left out that the failure does not need, from
// long runs down to single actions, as far as a minute of trying goes.
QList<Action> shrink(QList<Action> actions)
{
    QElapsedTimer clock;
    clock.start();
    for (qsizetype chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
        for (qsizetype start = actions.size() - chunk; start >= 0; --start) {
            if (clock.elapsed() > 60'000)
                return actions;
            QList<Action> fewer = actions;
            fewer.remove(start, chunk);
            if (!run(fewer).first.isEmpty()) {
                actions = fewer;
                start = std::min(start, actions.size() - chunk + 1);
            }
        }
    }
    return actions;
}
} // namespace

class RandomUseTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitializeApplication(*qApp); }
    void windowAgreesWithTheModel_data();
    void windowAgreesWithTheModel();
    void anOffGridColorReachesALevelWhole();
};

void RandomUseTest::windowAgreesWithTheModel_data()
{
    QTest::addColumn<unsigned>("seed");
    // A fixed list keeps every run the same; TINTOR_SEED adds one more to explore with.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u})
        QTest::addRow("seed %u", seed) << seed;
    if (const QByteArray extra = qgetenv("TINTOR_SEED"); !extra.isEmpty())
        QTest::addRow("seed %s", extra.constData()) << extra.toUInt();
}

void RandomUseTest::windowAgreesWithTheModel()
{
    QFETCH(unsigned, seed);
    constexpr int steps = 1000;

    std::mt19937 random(seed);
    QList<Action> actions;
    for (int i = 0; i < steps; ++i)
        actions << randomAction(random);

    const auto [found, after] = run(actions);
    if (found.isEmpty())
        return;
    const QList<Action> shortest = shrink(actions.first(after));
    QStringList described;
    for (const Action &action : shortest)
        described << action.describe();
    QFAIL(qPrintable(
        u"seed %1: %2 after %3 actions; shortest failing list:\n  %4\n  then: %5"_s.arg(seed)
            .arg(found)
            .arg(after)
            .arg(described.join(u"\n  "_s), run(shortest).first)));
}

// Web-safe mode snaps only the chosen color, so the text color can stay off the levels; then its
// bars stand where the nearest color puts them for some channels already.
void RandomUseTest::anOffGridColorReachesALevelWhole()
{
    QList<Action> actions;
    const auto add = [&](Action::Kind kind, int param = 0, int channel = 0,
                         const QString &text = {}) {
        Action action;
        action.kind = kind;
        action.param = param;
        action.channel = channel;
        action.text = text;
        actions << action;
    };
    add(Action::Choose, 1);
    for (int channel = 0; channel < 3; ++channel)
        add(Action::Type, 0, channel, QString::number(std::array{0x6A, 0xC8, 0x25}[channel]));
    add(Action::Set);
    add(Action::Choose, 0);
    add(Action::WebSafe);
    add(Action::Paste, 0, 0, u"#FFFF00"_s);
    actions.back().color = RGBComponents{255, 255, 0};
    add(Action::Choose, 1);
    add(Action::Reach, Level4_5, 2, u"bar"_s);

    const auto [found, after] = run(actions);
    QVERIFY2(found.isEmpty(), qPrintable(u"after %1 actions: %2"_s.arg(after).arg(found)));
}

QTEST_MAIN(RandomUseTest)
#include "tst_randomuse.moc"
