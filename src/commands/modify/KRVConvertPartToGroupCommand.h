#pragma once

#include "commands/core/KRVCommand.h"

#include <memory>
#include <vector>

class KRVDocument;
class KRVGroup;
class KRVPart;

// Explodes the selected parts into groups of free copies of their definitions' shapes, placed
// where the parts showed them; later changes of a definition no longer reach them. Other
// selected shapes are left alone, and one undo brings the parts back. The SVG write breaks a
// part the same way through convertPart, without a tool or a view.
class KRVConvertPartToGroupCommand : public KRVCommand {
public:
    // A new group, not added to any section store, in the part's section and on its layer,
    // named "group", holding copies of the definition's shapes placed as the part places them
    // (moved by minus the origin of the definition's bounds, scaled by the ratios, turned by
    // the angle, moved to the position), in the definition's list order. The copies are made
    // and placed with the document's undo registration off, so neither the part nor the
    // document changes. A part without a definition gives an empty group.
    static std::shared_ptr<KRVGroup> convertPart(KRVPart& part,
                                                 const std::shared_ptr<KRVDocument>& document);
    // Appends the tool's group of the part: the same copies in reverse list order, so that
    // the group, drawing its children first to last, stacks them as the part showed them.
    void convertGroupFromPart(KRVPart& part, std::vector<std::shared_ptr<KRVShape>>& list) const;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    static std::shared_ptr<KRVGroup>
    placedGroup(KRVPart& part, const std::shared_ptr<KRVDocument>& document, bool frontLast);
};
