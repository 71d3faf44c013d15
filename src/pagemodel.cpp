#include "pagemodel.h"

#include "passingcolor.h"

#include <QUndoCommand>

// One step: the state before it and after it. Steps that share a run, a positive number, merge
// into one, so that a bar dragged or stepped many times is undone at once; a run that ends where
// it began is no step at all.
class PageChange : public QUndoCommand
{
public:
    PageChange(PageModel *model, const PageState &before, const PageState &after, int run,
               PageModel::Parts drawnFirst)
        : m_model(model), m_before(before), m_after(after), m_run(run > 0 ? run : -1),
          m_drawnFirst(drawnFirst)
    {}

    void undo() override { m_model->apply(m_before, everything); }
    // The first redo applies the step, or finds it already made by the handler that made it.
    void redo() override
    {
        m_model->apply(m_after, m_done ? everything : m_drawnFirst);
        m_done = true;
    }
    int id() const override { return m_run; }
    bool mergeWith(const QUndoCommand *other) override
    {
        m_after = static_cast<const PageChange *>(other)->m_after;
        setObsolete(m_after == m_before);
        return true;
    }

private:
    PageModel *m_model;
    PageState m_before;
    PageState m_after;
    int m_run;
    PageModel::Parts m_drawnFirst;
    bool m_done = false;
    static constexpr PageModel::Parts everything = PageModel::Background | PageModel::Text;
};

namespace {
RGBComponents &stored(bool background)
{
    return background ? BGRGB : FGRGB;
}

// A color in the mode's steps, each channel taken down to the level at or below it.
RGBComponents snapped(const RGBComponents &color)
{
    RGBComponents result;
    for (int channel = 0; channel < 3; ++channel)
        result[channel] = color[channel] / ColorStep * ColorStep;
    return result;
}
} // namespace

PageModel::PageModel(QObject *parent) : QObject(parent)
{
    // Undo and redo end the run of bar changes: the next change is a step of its own.
    connect(&m_history, &QUndoStack::indexChanged, this, [this] {
        if (!m_pushing)
            m_run.reset();
    });
}

PageState PageModel::state() const
{
    return {BGRGB, FGRGB, ColorStep != 1};
}

void PageModel::record(const std::function<void()> &handler, std::optional<BarRun> run)
{
    if (m_recording) {
        handler();
        return;
    }
    m_recording = true;
    const PageState before = state();
    handler();
    m_recording = false;
    const PageState after = state();
    if (after != before) {
        if (run && (!m_run || m_run->first != *run))
            m_run = {*run, ++m_runs};
        push(before, after, run ? m_run->second : 0);
    }
    if (!m_delivered.empty()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                while (!m_recording && !m_delivered.empty()) {
                    const auto work = m_delivered.front();
                    m_delivered.erase(m_delivered.begin());
                    work();
                }
            },
            Qt::QueuedConnection);
    }
}

void PageModel::endRun()
{
    m_run.reset();
}

void PageModel::deliver(std::function<void()> work)
{
    if (m_recording || !m_delivered.empty())
        m_delivered.push_back(std::move(work));
    else
        work();
}

void PageModel::store(const PaintedColors &colors)
{
    const PageState before = state();
    PageState after = before;
    Parts stored;
    for (const bool background : {true, false}) {
        if (const auto &color = background ? colors.background : colors.text) {
            const RGBComponents whole = snapped(color->color);
            (background ? after.background : after.text) = whole;
            m_notes[background] = NotedColor{whole, color->notes};
            stored |= background ? Background : Text;
        }
    }
    if (after == before)
        emit changed(stored);
    else
        push(before, after, 0, stored);
}

void PageModel::store(bool background, const RGBComponents &color)
{
    PaintedColors colors;
    (background ? colors.background : colors.text) = NotedColor{color, {}};
    store(colors);
}

void PageModel::paste(const PageColors &colors, bool backgroundChosen)
{
    store(PaintPageColors(colors, backgroundChosen, BGRGB));
}

void PageModel::reachLevel(bool background, ContrastLevel level)
{
    const RGBComponents &chosen = stored(background);
    const RGBComponents &other = stored(!background);
    const std::optional<RGBComponents> nearest =
        NearestPassingColor(chosen, other, level, ColorStep != 1);
    if (!nearest)
        throw Exception(UnreachableLevelMessage(other, level));
    // A color that reaches the level already stays as it is shown, fields and all.
    if (*nearest != chosen)
        store(background, *nearest);
}

void PageModel::startPreview(bool background)
{
    m_preview = Preview{background, {}};
}

void PageModel::preview(const RGBComponents &color)
{
    if (!m_preview)
        return;
    m_preview->colors[m_preview->background] = snapped(color);
    emit changed({});
}

void PageModel::takePreview(const RGBComponents &color)
{
    if (!m_preview)
        return;
    const bool background = m_preview->background;
    m_preview.reset();
    store(background, color);
}

void PageModel::previewPair(const TextOnBackground &pair)
{
    if (!m_preview)
        return;
    m_preview->colors = {snapped(pair.text), snapped(pair.background)};
    emit changed({});
}

void PageModel::takePair(const TextOnBackground &pair, const TextFindings &findings)
{
    if (!m_preview)
        return;
    m_preview.reset();
    m_taken = TakenText{snapped(pair.background), snapped(pair.text), findings};
    store(PaintedColors{NotedColor{pair.background, {}}, NotedColor{pair.text, {}}});
}

void PageModel::cancelPreview()
{
    if (!m_preview)
        return;
    m_preview.reset();
    emit changed({});
}

RGBComponents PageModel::shown(bool background) const
{
    if (m_preview && m_preview->colors[background])
        return *m_preview->colors[background];
    return stored(background);
}

QStringList PageModel::notes(bool background) const
{
    const auto &noted = m_notes[background];
    return noted && noted->color == shown(background) ? noted->notes : QStringList();
}

std::optional<TextFindings> PageModel::findings() const
{
    if (m_taken && m_taken->background == shown(true) && m_taken->text == shown(false))
        return m_taken->findings;
    return std::nullopt;
}

void PageModel::apply(const PageState &state, Parts drawAgain)
{
    if (state == this->state() && !drawAgain)
        return;
    BGRGB = state.background;
    FGRGB = state.text;
    ColorStep = state.webSafe ? 51 : 1;
    emit changed(drawAgain);
}

// A step that is no bar's ends the run of bar changes.
void PageModel::push(const PageState &before, const PageState &after, int run, Parts drawAgain)
{
    if (run <= 0)
        m_run.reset();
    m_pushing = true;
    m_history.push(new PageChange(this, before, after, run, drawAgain));
    m_pushing = false;
}
