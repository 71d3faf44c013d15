// A text editor of the kind designers copy colors from, for the real-window tests: a Qt plain-text
// editor, which offers to move what is dragged out of it, as text editors do, and takes text
// dropped on it. It opens with the text given as its argument and writes a line to standard
// output each time another program asks for the data of a drag that it started.

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

#include <cstdio>

namespace {
class CountedData : public QMimeData
{
protected:
    QVariant retrieveData(const QString &type, QMetaType metaType) const override
    {
        std::printf("request %s\n", qPrintable(type));
        std::fflush(stdout);
        return QMimeData::retrieveData(type, metaType);
    }
};

class Editor : public QPlainTextEdit
{
protected:
    // Only other programs' requests are counted: this editor does not read its own drags.
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->source())
            event->ignore();
        else
            QPlainTextEdit::dragEnterEvent(event);
    }

    QMimeData *createMimeDataFromSelection() const override
    {
        auto *given = new CountedData;
        given->setText(textCursor().selection().toPlainText());
        return given;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Editor editor;
    editor.setWindowTitle(QStringLiteral("Editor"));
    editor.setAccessibleName(QStringLiteral("Editor"));
    editor.setPlainText(argc > 1 ? QString::fromUtf8(argv[1]) : QString());
    editor.setGeometry(40, 420, 560, 200);
    editor.show();
    return app.exec();
}
