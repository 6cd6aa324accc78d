#include "view/KRVDrawWindowController.h"

#include "view/KRVTabViewItem.h"

KRVDrawWindowController::KRVDrawWindowController() = default;

KRVDrawWindowController::~KRVDrawWindowController() = default;
