/*
 * Builds the objects that the text area tests share: rich text from a short list of runs, and a
 * text area placed in a section of a document. The constructor pauses undo registration until it
 * returns, so the first step on the stack is the test's own edit. Both undo helpers close the open
 * event group first.
 */
#pragma once

#include "../shapes/ShapeTestSupport.h"

#include "annotations/KRVText.h"
#include "resources/SectionFixtures.h"

#include <memory>

namespace annotationtest {

// Rich text of runs given as (characters, font, size).
inline pf::TextStorage richText(std::initializer_list<std::tuple<QString, QString, double>> runs)
{
    pf::TextStorage text;
    for (const auto& [characters, font, size] : runs) {
        pf::TextAttributes attributes;
        attributes.fontName = font;
        attributes.fontSize = size;
        pf::TextStorage part(characters, attributes);
        // Replacing zero characters at the end appends the part with its own attributes.
        text.replaceCharactersInRange(text.length(), 0, part);
    }
    return text;
}

// A text area in a section of a document, set up without undo.
struct TextAreaInSection : SectionDocument {
    std::shared_ptr<KRVText> area = std::make_shared<KRVText>();

    explicit TextAreaInSection(KRVRect rectangle = {{0, 0, 0}, {100, 50}},
                               const pf::TextStorage& text = {})
    {
        area->setSectionItem(section);
        const pf::UndoRegistrationPause pause(&undo());
        area->setRectangle(rectangle);
        area->setContents(text);
        area->makeRealBounds();
    }

    void undoStep()
    {
        undo().endEventGroup();
        undo().undo();
    }
    // Closes the group, so later edits belong to a new step; undoStep may still follow.
    bool stepRecorded()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }
    std::vector<double> fontSizes() const
    {
        std::vector<double> sizes;
        for (const pf::TextRun& run : area->contents().runs())
            sizes.push_back(run.attributes.fontSize);
        return sizes;
    }
};

} // namespace annotationtest
