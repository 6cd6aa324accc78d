#pragma once

#include <memory>

class KRVDocument;
class QWidget;

// The shared panels follow the main document window: the window calls the first when it
// becomes main (its document, its command box container and its current graphic view) and
// the second when it stops being main. Windows that are not document windows call neither.
void KRVPanelsMainDocumentWindowDidChange(const std::shared_ptr<KRVDocument>& document,
                                          QWidget* commandBox, QWidget* graphicView);
void KRVPanelsMainDocumentWindowDidResign();
