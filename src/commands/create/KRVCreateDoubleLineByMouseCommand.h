#pragma once

#include "commands/create/KRVCreateBandByMouseCommand.h"

#include <functional>
#include <memory>

class KRVCreationLoop;
class KRVPolygon;

// Draws one straight double line, two parallel segments such as the faces of a wall, by click,
// move, click. The command panel keeps their distance ("lineWidth"), where the picked points
// lie ("doubleLineIndex", as KRVDoubleLineEdges places them) and whether the result is one
// closed band instead of two lines ("isPolygon"). While the line is drawn "1" switches the
// band and "2" steps the placement, unless a field is being typed into; the context menu ends
// the line vertically or horizontally from the start.
class KRVCreateDoubleLineByMouseCommand : public KRVCreateBandByMouseCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateDoubleLineByMouseCommand"); }

    KRVCreateDoubleLineByMouseCommand();
    ~KRVCreateDoubleLineByMouseCommand() override;

    QString commandViewName() const override { return QStringLiteral("createDoubleLineView"); }
    bool controlTextShouldEndEditing(QLineEdit* control) override;

    // The command panel's values, read and written there on every call; the double polygon
    // tool shares them.
    static double doubleLineWidth();
    static void setDoubleLineWidth(double width);
    static long doubleLineIndex();
    static void setDoubleLineIndex(long index);
    static long isPolygon();
    static void setIsPolygon(long polygon);
    // Whether a value typed into the panel's width field may be kept: a finite number.
    static bool widthFieldShouldEndEditing(QLineEdit* control);
    // The keys both double line tools read while drawing: "1" switches the polygon option,
    // "2" steps the placement 0 → 1 → 2 → 0 (when stepping is wanted). Whether the key was
    // one of them; a key aimed at a field being typed into never is.
    enum class Key { Other, SwitchedPolygon, SteppedIndex };
    static Key switchOnKey(const pf::Event& key, bool stepsIndex);

    // Ends a double line tool's loop: nothing when the first line has no size, both lines
    // with the polygon option off, else the one shape `joined` makes of them.
    static void finishLines(KRVCreationLoop& loop, const std::shared_ptr<KRVPolygon>& first,
                            const std::shared_ptr<KRVPolygon>& second,
                            const std::function<std::shared_ptr<KRVPolygon>()>& joined);

protected:
    double bandWidth() const override { return doubleLineWidth(); }
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
