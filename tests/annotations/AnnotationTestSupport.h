#pragma once

#include "../shapes/ShapeTestSupport.h"

#include "annotations/KRVLetter.h"
#include "resources/SectionFixtures.h"

#include <memory>

namespace annotationtest {

// A letter placed in a section of a document, its settings given without undo.
struct LetterInSection : SectionDocument {
    std::shared_ptr<KRVLetter> letter = std::make_shared<KRVLetter>();

    explicit LetterInSection(const QString& line = QStringLiteral("Tralm"),
                             KRVPoint origin = KRVPoint{})
    {
        letter->setSectionItem(section);
        const pf::UndoRegistrationPause pause(&undo());
        letter->setLine(line);
        letter->setOrigin(origin);
        letter->makeRealBounds();
    }

    // Closes the undo group the changes went into; whether it recorded anything.
    bool stepRecorded()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }
    void undoStep()
    {
        undo().endEventGroup();
        undo().undo();
    }
};

} // namespace annotationtest
