#pragma once

#include "commands/create/KRVCreateLeaderNoteByMouseCommand.h"

// Places a balloon: a leader drawn as the leader note's, ending in a circle of the radius
// the palette asks besides the text, the text centred in it and never turned.
class KRVCreateBalloonByMouseCommand : public KRVCreateLeaderNoteByMouseCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateBalloonByMouseCommand"); }

protected:
    QString shapeClassName() const override;
    long paletteWindowType() const override;
    void prepareShape(KRVLeaderShape& shape) const override;
    void takePaletteValues(KRVLeaderShape& shape,
                           const KRVRequestStringPaletteController& palette) const override;
    bool textFollowsLastLeg() const override { return false; }
};
