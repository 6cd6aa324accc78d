#pragma once

#include <QDialog>
#include <QString>

// The application's about panel: its name, version and icon, the copyright notice and the
// credits. A window of its own that does not block the documents; asked for again while it is
// open, the same panel comes to the front.
class KRVAboutPanel : public QDialog {
    Q_OBJECT
public:
    // Shows the panel, made on first use, and answers it.
    static KRVAboutPanel* orderFrontStandardAboutPanel();

    // The texts it shows.
    static QString applicationName();
    // "Version " and the application's version; empty when the application has none.
    static QString versionText();
    // Two lines: the year of publication, and the reservation of all rights.
    static QString copyright();
    static QString credits();

private:
    explicit KRVAboutPanel(QWidget* parent = nullptr);
};
