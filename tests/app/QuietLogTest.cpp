#include "ClipboardDocument.h"
#include "EveryShapeKind.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The program's own log lines (its "tralm." categories) written while it lives.
class OwnLogLines {
public:
    OwnLogLines() : m_previous(qInstallMessageHandler(&OwnLogLines::handle)) { s_lines.clear(); }
    ~OwnLogLines() { qInstallMessageHandler(m_previous); }
    OwnLogLines(const OwnLogLines&) = delete;
    OwnLogLines& operator=(const OwnLogLines&) = delete;
    const QStringList& lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        if (category.startsWith(QLatin1String("tralm.")))
            s_lines.append(category + QStringLiteral(": ") + text);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace

// Regression: every copy of a text area wrote "ignoring value for read-only key rotationAngle"
// to the log, so that working on a drawing filled it. Copying any kind of shape, by itself or
// through the clipboard, writes nothing there.
TEST(QuietLog, CopyingEveryKindOfShapeWritesNothingToTheLog)
{
    apptest::ClipboardDocument doc(everyShapeKind());
    const ShapeList shapes = doc.section->shapes();
    const OwnLogLines log;
    for (const auto& shape : shapes)
        EXPECT_TRUE(shape->copy());
    doc.select(shapes);
    doc.document->copy();
    ASSERT_TRUE(doc.document->readShapeFromPastboard(apptest::clipboard()));
    EXPECT_EQ(doc.section->shapes().size(), 2 * shapes.size());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
}
