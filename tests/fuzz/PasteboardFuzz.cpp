// Clipboard data other programs may have put there: the bytes as shape data, as TIFF and as
// PNG are each pasted or refused; a refusal adds nothing, a paste adds what one undo takes back.

#include "FuzzSupport.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

#include <QMimeData>

TRALM_FUZZ_TARGET(pasteboard)
{
    static const std::shared_ptr<KRVDocument> document = [] {
        auto opened = std::make_shared<KRVDocument>();
        opened->makeWindowControllers();
        QString error;
        fuzz::check(opened->windowControllerDidLoadNib(*opened->drawWindowController(), error),
                    "the template opens", error);
        // Shapes named against this document: no question is asked.
        KRVAppDelegate::sharedAppDelegate().setImportGeneral(opened->generalManager());
        return opened;
    }();
    const auto tab = document->drawWindowController()->currentTabViewItem();
    fuzz::check(tab && tab->sectionItem(), "the template shows a sheet");
    const auto section = tab->sectionItem();
    for (const char* type : {"ShapesPboard", "image/tiff", "image/png"}) {
        QMimeData pasteboard;
        pasteboard.setData(QString::fromLatin1(type), fuzz::bytesOf(data, size));
        const std::size_t before = section->shapes().size();
        if (!document->readShapeFromPastboard(pasteboard)) {
            fuzz::check(section->shapes().size() == before, "a refusal adds nothing");
            continue;
        }
        document->undoManager()->endEventGroup();
        if (section->shapes().size() != before) {
            document->undoManager()->undo();
            fuzz::check(section->shapes().size() == before, "one undo takes the paste back");
        }
    }
    return 0;
}
