#pragma once

#include "commands/core/KRVCommand.h"

// Copies the one selected shape in a row along a line picked with two clicks: the line is
// cut into "copyNumber" equal steps (the command panel's value view "listCopyView") and a
// copy goes at each step, the target point itself only with "copyTheLast" on. The step is
// shown afterwards as "pitchX" and "pitchY". Beeps unless exactly one shape is selected, or
// when the copy number is out of its field's bounds.
class KRVListCopyByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVListCopyByMouseCommand"); }

    KRVListCopyByMouseCommand();

    QString commandViewName() const override { return QStringLiteral("listCopyView"); }
    // The copy number takes whole numbers from 1 to 999 only.
    bool controlTextShouldEndEditing(QLineEdit* control) override;
    // The copy number is given before the two clicks: typed on the sheet, it goes to its field.
    bool takesNumberBeforeItRuns() const override { return true; }

    long divideCount() const;
    void setDivideCount(long count);
    long isLastCopy() const;
    void setIsLastCopy(long on);
    void setDeltaXTextValue(double value);
    void setDeltaYTextValue(double value);
    // The line from start to end cut into divideCount() steps: one step.
    KRVSize divideSizeFromStartPoint(KRVPoint start, KRVPoint end) const;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
