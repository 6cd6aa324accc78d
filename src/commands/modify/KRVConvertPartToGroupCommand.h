#pragma once

#include <memory>

class KRVDocument;
class KRVGroup;
class KRVPart;

// Breaking a part placement into plain shapes.
class KRVConvertPartToGroupCommand {
public:
    // A new group, not added to any section store, in the part's section and on its layer,
    // named "group", holding copies of the definition's shapes placed as the part places them
    // (moved by minus the origin of the definition's bounds, scaled by the ratios, turned by
    // the angle, moved to the position). The copies are made and placed with the document's
    // undo registration off, so neither the part nor the document changes. A part without a
    // definition gives an empty group.
    static std::shared_ptr<KRVGroup> convertPart(KRVPart& part,
                                                 const std::shared_ptr<KRVDocument>& document);
};
