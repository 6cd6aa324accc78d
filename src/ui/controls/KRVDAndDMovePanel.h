#pragma once

#include <QDialog>

// A palette window that opens with its contents centred under the pointer.
class KRVDAndDMovePanel : public QDialog {
    Q_OBJECT
public:
    explicit KRVDAndDMovePanel(QWidget* parent = nullptr);

    void center();
};
