// The time to read pasted texts, from an ordinary rule to texts made to wear a reader down:
// variables that double at every step, very many var(), megabytes of rules, deep blocks, long
// strings and lines of digits, mixes of mixes, long mixes and long math, and many custom
// properties under a long selector. Prints the median and the
// worst of each; the goal is under 50 ms for every text, and under 50 µs for the ordinary rule.
// Then the same text coming again, as from a drag that enters and drops.

#include "colortransfer.h"
#include "conversions.h"
#include "pagecolors.h"
#include "scalingforms.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
QString repeated(const QString &piece, qsizetype totalSize)
{
    QString text;
    text.reserve(totalSize + piece.size());
    while (text.size() < totalSize)
        text += piece;
    return text;
}

QString doubling(const QString &first, int levels)
{
    QString text = u".a{--v0:%1;"_s.arg(first);
    for (int i = 1; i <= levels; ++i)
        text += u"--v%1:var(--v%2)var(--v%2);"_s.arg(i).arg(i - 1);
    return text + u"color:var(--v%1) #336699}"_s.arg(levels);
}

// Custom properties that each mix the one before with itself.
QString doublingMixes(int levels)
{
    QString text = u"--m0: red;"_s;
    for (int i = 1; i <= levels; ++i)
        text += u"--m%1: color-mix(in oklch, var(--m%2), var(--m%2) 30%);"_s.arg(i).arg(i - 1);
    return text + u"color: var(--m%1)"_s.arg(levels);
}

// A rule of 40,000 selectors that defines 20,000 custom properties for them.
QString longSelectorWithProperties()
{
    QString text;
    for (int i = 0; i < 40'000; ++i)
        text += (i ? u", .c"_s : u".c"_s) + QString::number(i);
    text += u" { "_s;
    for (int i = 0; i < 20'000; ++i)
        text += u"--p%1: 1px;"_s.arg(i);
    return text + u" color: red }"_s;
}

QString nestedRelative(int levels)
{
    QString text = u"#336699"_s;
    for (int i = 0; i < levels; ++i)
        text = u"oklch(from %1 calc(l + 0.01) c calc(h + 1))"_s.arg(text);
    return text;
}

// A rule of many custom properties, each of them 0, which the next rule adds up in one calc().
QString manyPropertiesSummed(int count)
{
    QString text = u".x{"_s;
    QString sum;
    for (int i = 0; i < count; ++i) {
        const QString name = u"--c"_s + QString::number(i).rightJustified(6, u'0');
        text += name + u":0;"_s;
        sum += u" + var("_s + name + u')';
    }
    return text + u"}body{color:rgb(calc(51"_s + sum + u") 102 153)}"_s;
}

// Custom properties that each take the whole of one that names 10,000 others.
QString manyPropertiesTakenOften(int count, int takers)
{
    QString text = u".x{"_s;
    QString all = u"--all:"_s;
    for (int i = 0; i < count; ++i) {
        const QString name = u"--c"_s + QString::number(i).rightJustified(6, u'0');
        text += name + u":0;"_s;
        all += (i ? u" + var("_s : u" var("_s) + name + u')';
    }
    text += all + u";"_s;
    for (int i = 0; i < takers; ++i)
        text += u"--d%1:var(--all);"_s.arg(i);
    return text + u"}"_s;
}

// How much the process's peak memory grows while it reads a text once, in bytes: read in a child
// process, whose peak starts where the parent stands.
long peakGrowth(const QString &text)
{
    int answer[2];
    if (pipe(answer) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        try {
            ReadPageColors(text);
        } catch (const Exception &) {
        }
        getrusage(RUSAGE_SELF, &after);
        const long growth = (after.ru_maxrss - before.ru_maxrss) * 1024;
        [[maybe_unused]] const auto written = write(answer[1], &growth, sizeof growth);
        _exit(0);
    }
    close(answer[1]);
    long growth = -1;
    if (read(answer[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    close(answer[0]);
    waitpid(child, nullptr, 0);
    return growth;
}

struct Case
{
    const char *name;
    QString text;
    double goalMilliseconds;
};
} // namespace

int main(int argc, char **argv)
{
    // A part of a name picks the texts to read, as for a profiler.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    constexpr qsizetype megabyte = 1 << 20;
    QString nested = QString(10'000, u'{') + u"color: red"_s + QString(10'000, u'}');
    QString manyVars = u"--e:; color: "_s + repeated(u"var(--e) "_s, 20'000 * 9) + u"#336699"_s;
    const std::vector<Case> cases{
        {"an ordinary rule of three declarations",
         u".header { background-color: #336699; color: #FFCC00; margin: 0 auto; }"_s, 0.05},
        {"variables that double from nothing, 32 levels", doubling(QString(), 31), 50},
        {"variables that double from a color, 32 levels", doubling(u"#336699"_s, 31), 50},
        {"20,000 var()", manyVars, 50},
        {"1 MB of rules", repeated(u".a{margin:0}"_s, megabyte) + u".b{color:red}"_s, 50},
        {"10,000 nested blocks", nested, 50},
        {"a 1 MB string", u"content: \""_s + QString(megabyte, u'a') + u"\"; color: red"_s, 50},
        {"100,000 declarations", repeated(u"color:red;"_s, 100'000 * 10), 50},
        {"a 1 MB line of digits", QString(megabyte, u'7'), 50},
        {"a channel of 1 MB of digits", u"rgb(0."_s + QString(megabyte, u'7') + u" 0 0)"_s, 50},
        {"an opacity modifier as Tailwind CSS v4 writes it",
         u"--color-blue-500: oklch(62.3% 0.214 259.815); color: color-mix(in oklab, "
         "var(--color-blue-500) 50%, transparent)"_s,
         0.05},
        {"mixes of mixes through variables, 32 levels", doublingMixes(32), 50},
        {"a mix of 100,000 colors",
         u"color-mix(in oklch"_s + repeated(u", #336699"_s, 100'000 * 9) + u")"_s, 50},
        {"relative colors nested 32 deep", nestedRelative(32), 50},
        {"20,000 custom properties under 40,000 selectors", longSelectorWithProperties(), 50},
        {"80,000 custom properties, then 80,000 comments",
         u"a{"_s + repeated(u"--x:1;"_s, 80'000 * 6) + repeated(u" /**/"_s, 80'000 * 5) + u"}"_s,
         50},
        {"20,000 custom properties summed in one calc()", manyPropertiesSummed(20'000), 50},
        {"24 custom properties that each take 10,000", manyPropertiesTakenOften(10'000, 24), 50},
        {"10 MB of \"a,\"", repeated(u"a,"_s, 10 * megabyte), 50},
        {"1 MB of one-character tokens", repeated(u"a,"_s, megabyte) + u"b{color:red}"_s, 50},
        {"1 MB of calc()", u"rgb(calc(1"_s + repeated(u" + 1"_s, megabyte) + u") 0 0)"_s, 50},
    };

    std::printf("Reading pasted texts (median and worst of 15 rounds):\n");
    for (const Case &c : cases) {
        if (!QString::fromLatin1(c.name).contains(only))
            continue;
        std::vector<double> times;
        QString answer;
        for (int round = 0; round < 15; ++round) {
            QElapsedTimer clock;
            clock.start();
            try {
                const PageColors colors = ReadPageColors(c.text);
                answer =
                    colors.text || colors.background || colors.chosen ? u"a color"_s : u"nothing"_s;
            } catch (const Exception &refusal) {
                answer = u"refused: "_s + refusal.message();
            }
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        const double worst = times.back();
        std::printf("  %-48s %9.3f ms median, %9.3f ms worst (goal: under %g ms)\n    %s\n", c.name,
                    times[times.size() / 2], worst, c.goalMilliseconds,
                    qPrintable(answer.left(110)));
        // Per byte where the text is long enough for its own share to show over what any reading
        // takes; the goal is under 30 bytes per byte.
        const long growth = peakGrowth(c.text);
        const double bytes = double(c.text.toUtf8().size());
        if (bytes >= 64 * 1024)
            std::printf("    peak memory grew %.1f MB: %.1f bytes per byte of the text's %.0f KB\n",
                        double(growth) / (1024 * 1024), double(growth) / bytes, bytes / 1024);
    }

    // Every form of text that the scaling test reads, at its two sizes.
    std::printf("Every form of text at about 100 KB and 800 KB (the best of 3 rounds each):\n");
    for (const TextForm &form : TextForms()) {
        if (!form.name.contains(only))
            continue;
        double best[2] = {1e9, 1e9};
        for (int size = 0; size < 2; ++size) {
            const QString text = TextOf(form, SmallTextSize * (size ? 8 : 1));
            for (int round = 0; round < 3; ++round) {
                QElapsedTimer clock;
                clock.start();
                try {
                    ReadPageColors(text);
                } catch (const Exception &) {
                }
                best[size] = std::min(best[size], double(clock.nsecsElapsed()) / 1e6);
            }
        }
        std::printf("  %-72s %8.2f ms, then %8.2f ms: %5.1f times\n", qPrintable(form.name),
                    best[0], best[1], best[1] / best[0]);
    }

    // The framework style sheets that the page tests read, as pages, in milliseconds per MB.
    std::printf("Reading framework style sheets as pages (the best and the first of 5 rounds):\n");
    QFile list(QStringLiteral(TINTOR_PAGES_DIR "/frameworks.txt"));
    if (list.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(list.readAll()).split(u'\n')) {
            const QStringList fields = line.split(u'\t');
            if (fields.size() != 2)
                continue;
            QFile sheet(QStringLiteral(TINTOR_PAGES_DIR "/frameworks/node_modules/") + fields[1]);
            if (!sheet.open(QIODevice::ReadOnly)) {
                std::printf("  %-28s not installed (scripts/setup.sh test installs it)\n",
                            qPrintable(fields[0]));
                continue;
            }
            const QString text = QString::fromUtf8(sheet.readAll());
            double best = 1e9, first = 0;
            QString answer;
            for (int round = 0; round < 5; ++round) {
                QElapsedTimer clock;
                clock.start();
                try {
                    const PaintedColors painted =
                        PaintPageColors(ReadPageColors(text), true, CanvasColor);
                    answer =
                        RGBToHexText(painted.text->color[0], painted.text->color[1],
                                     painted.text->color[2]) +
                        u" on "_s +
                        RGBToHexText(painted.background->color[0], painted.background->color[1],
                                     painted.background->color[2]);
                } catch (const Exception &refusal) {
                    answer = u"refused: "_s + refusal.message();
                }
                const double elapsed = double(clock.nsecsElapsed()) / 1e6;
                first = round == 0 ? elapsed : first;
                best = std::min(best, elapsed);
            }
            const double megabytes = double(sheet.size()) / (1024.0 * 1024.0);
            std::printf(
                "  %-22s %7.1f KB  best %7.2f ms, %5.1f ms per MB; first %7.2f ms, %5.1f ms "
                "per MB (goal: under 50)  %s\n",
                qPrintable(fields[0]), megabytes * 1024, best, best / megabytes, first,
                first / megabytes, qPrintable(answer));
        }
    }

    // A page's HTML, read by Gumbo: Bootstrap's style sheet in a <style>, and 40,000 cards.
    QFile bootstrap(QStringLiteral(TINTOR_PAGES_DIR
                                   "/frameworks/node_modules/bootstrap/dist/css/bootstrap.css"));
    if (bootstrap.open(QIODevice::ReadOnly)) {
        QString html = u"<!DOCTYPE html><html lang=\"en\"><head><style>"_s +
                       QString::fromUtf8(bootstrap.readAll()) +
                       u"</style></head><body class=\"bg-light\">"_s;
        for (int i = 0; i < 40'000; ++i)
            html += u"<div class=\"card m-2\"><p class=\"text-muted\">Item %1 with <a "
                    "href=\"#x%1\">a link</a> and <b>bold</b> text.</p></div>\n"_s.arg(i);
        html += u"</body></html>"_s;
        double best = 1e9, first = 0;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer clock;
            clock.start();
            PaintPageColors(ReadPageColors(html), true, CanvasColor);
            const double elapsed = double(clock.nsecsElapsed()) / 1e6;
            first = round == 0 ? elapsed : first;
            best = std::min(best, elapsed);
        }
        const double megabytes = double(html.toUtf8().size()) / (1024.0 * 1024.0);
        std::printf("An HTML page of %.1f MB (Bootstrap in a <style>, 40,000 cards): best %.1f ms, "
                    "%.1f ms per MB; first %.1f ms, %.1f ms per MB (goal: under 50 per MB)\n",
                    megabytes, best, best / megabytes, first, first / megabytes);
    }

    // A drag reads its data as it enters and again as it drops, and Ctrl+V in a field asks
    // whether the clipboard holds a color before it applies it: the same text, read once.
    QMimeData data;
    data.setText(repeated(u".a{margin:0}"_s, megabyte) + u".b{color:red}"_s);
    std::vector<double> reads;
    for (int read = 0; read < 3; ++read) {
        QElapsedTimer clock;
        clock.start();
        ReadPastedColors(&data);
        reads.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("The same 1 MB of rules, read as a drag enters, as it drops, and again: "
                "%.3f ms, %.3f ms, %.3f ms\n",
                reads[0], reads[1], reads[2]);
}
