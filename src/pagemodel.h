#pragma once

// The page being composed: both colors, web-safe mode, what the verdict notes of pasted colors,
// the history of changes, and a color being picked. It has no widget: the window renders it.

#include "colormodel.h"
#include "contrast.h"
#include "pagecolors.h"
#include "textcolors.h"

#include <QObject>
#include <QStringList>
#include <QUndoStack>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// What one step of the history changes and puts back: both stored colors and web-safe mode.
// Which color the bars edit is a choice, not a change, so it is not part of it.
struct PageState
{
    RGBComponents background;
    RGBComponents text;
    bool webSafe = false;
    friend bool operator==(const PageState &, const PageState &) = default;
};

// Changes of one bar, one after another, for one color in one mode, make one step.
struct BarRun
{
    int bar;
    bool background;
    bool webSafe;
    friend bool operator==(const BarRun &, const BarRun &) = default;
};

// The stored colors live in BGRGB, FGRGB and ColorStep, which the window's own handlers also
// write; every other change goes through here.
class PageModel : public QObject
{
    Q_OBJECT

public:
    // The colors whose part of the window is to be drawn again even where it shows the same
    // color: a color brought in, and everything after undo and redo.
    enum Part { Background = 1, Text = 2 };
    Q_DECLARE_FLAGS(Parts, Part)

    explicit PageModel(QObject *parent = nullptr);

    PageState state() const;
    QUndoStack &history() { return m_history; }

    // Runs a handler that writes the stored colors itself and makes what it changed one step.
    // Handlers that it runs in turn are part of its step; a bar's changes may join the run of
    // changes before them.
    void record(const std::function<void()> &handler, std::optional<BarRun> run = {});
    // Ends the run of bar changes still open, so that the next change is a step of its own.
    void endRun();
    // Runs work that arrives from outside, a color picked or a portal's answer, now, or once the
    // step under way has ended, as a step of its own.
    void deliver(std::function<void()> work);

    // Stores colors whole, each channel in steps of the mode, as one step, with what the verdict
    // notes of them. Nothing that is already stored makes no step.
    void store(const PaintedColors &colors);
    void store(bool background, const RGBComponents &color);
    // Pasted or dropped colors as a screen shows them: a declaration names the color it sets, a
    // color alone goes to the chosen one. Throws Exception for a text color that would not show.
    void paste(const PageColors &colors, bool backgroundChosen);
    // Moves the chosen color to the nearest one that reaches a contrast level against the other,
    // in the mode's steps; one that reaches it already stays. Throws Exception, with a message for
    // the user, where no color does.
    void reachLevel(bool background, ContrastLevel level);

    // A color being picked for the background or the text color: shown in place of the stored
    // one until it is taken, as one step, or cancelled.
    void startPreview(bool background);
    void preview(const RGBComponents &color);
    void takePreview(const RGBComponents &color);
    // Both colors at once, read from a piece of the screen that holds a text.
    void previewPair(const TextOnBackground &pair);
    void takePair(const TextOnBackground &pair, const TextFindings &findings);
    void cancelPreview();

    // What is shown of each color: the stored one, or the one being picked.
    RGBComponents shown(bool background) const;
    // What the verdict notes of a stored color, for as long as that color is the one stored.
    QStringList notes(bool background) const;
    // What a text check found of the pair it took, for as long as that pair is the one stored.
    std::optional<TextFindings> findings() const;

signals:
    // The model changed, or a color in it was stored again.
    void changed(PageModel::Parts drawAgain);

private:
    friend class PageChange;
    void apply(const PageState &state, Parts drawAgain);
    void push(const PageState &before, const PageState &after, int run, Parts drawAgain = {});

    QUndoStack m_history;
    bool m_recording = false;
    bool m_pushing = false;
    std::vector<std::function<void()>> m_delivered;
    std::optional<std::pair<BarRun, int>> m_run;
    int m_runs = 0;
    std::array<std::optional<NotedColor>, 2> m_notes;
    struct TakenText
    {
        RGBComponents background, text;
        TextFindings findings;
    };
    std::optional<TakenText> m_taken;
    struct Preview
    {
        bool background;
        // What is shown in place of the stored colors, text color first.
        std::array<std::optional<RGBComponents>, 2> colors;
    };
    std::optional<Preview> m_preview;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PageModel::Parts)
