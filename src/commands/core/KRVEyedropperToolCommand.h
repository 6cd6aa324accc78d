#pragma once

#include "commands/core/KRVCommand.h"
#include "commands/core/KRVEyedropperSwitches.h"

#include <memory>

class KRVDimension;

// Copies attribute groups from one shape to others. A click on a shape makes it the source
// and lets the switches of the groups it has be used; an Option-click copies the groups whose
// switches are usable and on from the source to the clicked shape, or, on a selected shape,
// to the whole selection and then to the clicked shape.
class KRVEyedropperToolCommand : public KRVCommand {
public:
    enum Group : int {
        LineWidth = 0,
        Dash,
        StrokeColor,
        FillColor,
        Hatch,
        Shadow,
        Font,
        CharacterSpacing,
        StringPosition,
        NumberFormat,
        Arrows,
        DimensionLines,
    };

    KRVEyedropperToolCommand();

    static QString className() { return QStringLiteral("KRVEyedropperToolCommand"); }

    QString commandViewName() const override { return QStringLiteral("eyedropperToolView"); }
    // The fill bucket while Option is held: the pick then applies to the selection.
    std::optional<QCursor> alternateCommandCursor() const override;
    void willBecomeCurrentCommandAtView(KRVDrawingView* view) override;
    void willLeaveCurrentCommandAtView(KRVDrawingView* view) override;

    // The source; none until a shape is picked.
    const std::shared_ptr<KRVShape>& object() const { return m_object; }
    void setObject(const std::shared_ptr<KRVShape>& shape) { m_object = shape; }

    // The model of the value view's check boxes.
    KRVEyedropperSwitches& switches() { return m_switches; }
    const KRVEyedropperSwitches& switches() const { return m_switches; }

    void disEnableAllButons() { m_switches.disableAll(); }
    // Lets exactly the switches of the groups the shape has be used.
    void getAttributesFromShape(const KRVShape& shape);
    // Copies each group whose switch is usable and on, and which the target has, from the
    // source; nothing without a source.
    void setAttributesToShape(KRVShape& target);
    // Whether the shape has the group; false for an index outside the groups.
    static bool respondsWithShape(const KRVShape& shape, int group);

    static void applyStringPositionPropertiesTo(KRVDimension& target, const KRVDimension& source);
    // The first arrow always; the second from the source's second, or from its only arrow
    // when the source is a leader note or balloon. A leader note or balloon takes one arrow.
    static void applyArrowPropertiesTo(KRVDimension& target, const KRVDimension& source);
    static void applyDimLinesPropertiesTo(KRVDimension& target, const KRVDimension& source);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    void copyGroup(int group, KRVShape& target, const KRVShape& source);
    void applyToShape(KRVShape& target);

    std::shared_ptr<KRVShape> m_object;
    KRVEyedropperSwitches m_switches;
};
