/*
 * Reads page colors from clipboard or drag data, builds such data from a color, and catches the
 * paste key in text fields. Color data is turned into a code, so both it and text go through
 * readOnce, which remembers the last text and its outcome. A refusal travels as an Exception until
 * ColorsFromMimeData turns it into an empty result.
 */
#include "colortransfer.h"

#include "conversions.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QKeyEvent>
#include <QMimeData>
#include <QWidget>

namespace {
PageColors readOnce(const QString &text)
{
    // Empty until the first call, so even an empty text is read once rather than taken for the
    // remembered one.
    static std::optional<QString> lastText;
    static std::optional<PageColors> lastColors;
    static QString lastRefusal;
    if (lastText != text) {
        try {
            lastColors = ReadPageColors(text);
        } catch (const Exception &refusal) {
            lastColors.reset();
            lastRefusal = refusal.message();
        }
        // Set only after the outcome is stored, a refusal included, so that the text and its
        // outcome always belong together.
        lastText = text;
    }
    if (!lastColors)
        throw Exception(lastRefusal);
    return *lastColors;
}
} // namespace

PageColors ReadPastedColors(const QMimeData *data)
{
    if (data && data->hasColor()) {
        // Written as CSS writes it, alpha last, color data is read as its code is.
        const QColor color = qvariant_cast<QColor>(data->colorData()).toRgb();
        // Invalid color data falls through to the text. Red with alpha 128 becomes "#FF000080".
        if (color.isValid())
            return readOnce(QString::asprintf("#%02X%02X%02X%02X", color.red(), color.green(),
                                              color.blue(), color.alpha()));
    }
    if (!data || !data->hasText())
        throw Exception(QStringLiteral("The clipboard holds no text."));
    return readOnce(data->text());
}

std::optional<PageColors> ColorsFromMimeData(const QMimeData *data)
{
    try {
        return ReadPastedColors(data);
    } catch (const Exception &) {
        return std::nullopt;
    }
}

QMimeData *ColorMimeData(const RGBComponents &color)
{
    // Has no parent, so it belongs to the caller until handed on.
    auto *data = new QMimeData;
    data->setText(RGBToHexText(color[0], color[1], color[2]));
    data->setColorData(QColor(color[0], color[1], color[2]));
    return data;
}

// The first field becomes the parent and takes the filter with it when destroyed, so the list must
// not be empty.
ColorPasteInFields::ColorPasteInFields(std::initializer_list<QWidget *> fields,
                                       std::function<void()> paste)
    : QObject(*fields.begin()), m_paste(std::move(paste))
{
    for (QWidget *field : fields)
        field->installEventFilter(this);
}

bool ColorPasteInFields::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress ||
        !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
        return false;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!ColorsFromMimeData(data))
        return false;
    // A text such as 128 stays with the field even if it also reads as a color. Color data without
    // text skips this test.
    if (data->hasText()) {
        try {
            StrToInt(Trim(data->text()));
            return false;
        } catch (const EConvertError &) {
            // No whole number: the color is meant.
        }
    }
    m_paste();
    return true;
}
