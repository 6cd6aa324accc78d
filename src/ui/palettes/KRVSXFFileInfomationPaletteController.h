#pragma once

#include "ui/palettes/KRVModalPaletteController.h"

#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

// Asks the author and organization an SXF file's header names before the file is written. The
// fields start from the user defaults "authorNameForSXF" and "organizationForSXF" and keep what
// was typed from one save to the next; the Default button puts the user defaults back. The
// palette never writes the defaults.
class KRVSXFFileInfomationPaletteController : public KRVModalPaletteController {
    Q_OBJECT
public:
    static constexpr long okCode = 1;
    static constexpr long cancelCode = -1;
    // What the header's text fields hold besides their closing NUL.
    static constexpr std::size_t maxHeaderBytes = 271;

    struct FileInformation {
        std::string author;
        std::string organization;
    };

    static KRVSXFFileInfomationPaletteController& sharedSXFFileInfomationPaletteController();
    KRVSXFFileInfomationPaletteController();

    // Runs the palette until both texts can be written (ASCII, at most maxHeaderBytes each),
    // with an alert and the palette again after each refused pair. Nothing when the user
    // cancels. While a script command runs, the texts the palette holds (at first the user
    // defaults) are answered without a window, nothing when they cannot be written.
    std::optional<FileInformation> askFileInformation();

    QString author();
    QString organization();

    QLineEdit& authorField();
    QLineEdit& organizationField();
    QPushButton& okButton();
    QPushButton& cancelButton();
    QPushButton& defaultButton();

    void buttonAction(QPushButton* sender);
    // Both fields from the user defaults again.
    void defaultsButtonAction();

    // Why the text cannot go into the header; nothing when it can.
    static std::optional<QString> headerTextProblem(const QString& text);

protected:
    void awakeFromNib(QDialog& window) override;
    void defaultButtonAction() override { buttonAction(m_OKButton); }

private:
    QLineEdit* m_fileAuthor = nullptr;
    QLineEdit* m_organization = nullptr;
    QPushButton* m_OKButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_defaultButton = nullptr;
};
