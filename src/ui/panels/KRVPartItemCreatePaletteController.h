#pragma once

#include "ui/palettes/KRVModalPaletteController.h"

#include <QString>

#include <memory>

class KRVPartItemManager;
class QButtonGroup;
class QLineEdit;
class QPushButton;

// Asks the name of a new part item and what becomes of the shapes it is made from. The name
// must be one no part item of the manager has; OK with a name in use tells so and keeps the
// panel up. The name and the mode stay for the next run, the name selected, so that a name
// typed replaces it.
class KRVPartItemCreatePaletteController : public KRVModalPaletteController {
    Q_OBJECT
public:
    static constexpr long okCode = 1;
    static constexpr long cancelCode = -1;
    // What the shapes become: removed, kept, or replaced by a part of the new item.
    static constexpr unsigned long removeShapes = 0;
    static constexpr unsigned long keepShapes = 1;
    static constexpr unsigned long replaceShapesByPart = 2;

    static KRVPartItemCreatePaletteController& sharedPartItemCreatePaletteController();
    KRVPartItemCreatePaletteController();

    // The manager whose names the new one must not repeat; none refuses every name.
    void setManager(std::shared_ptr<KRVPartItemManager> manager);
    const std::shared_ptr<KRVPartItemManager>& manager() const { return m_partItemManager; }

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    unsigned long modificationType() const { return m_modificationType; }
    void setModificationType(unsigned long type);

    // Whether the name is free: no part item of the manager has exactly that name.
    bool checkTheTitle(const QString& title) const;

    // OK (true) or Cancel. OK takes the name being typed first; a name in use is told and the
    // panel stays.
    void buttonAction(bool ok);

    QLineEdit& titleField();
    // The mode buttons, by mode (0 to 2).
    QButtonGroup& modeButtons();
    QPushButton& okButton();
    QPushButton& cancelButton();

protected:
    void awakeFromNib(QDialog& window) override;
    void defaultButtonAction() override { buttonAction(true); }

private:
    std::shared_ptr<KRVPartItemManager> m_partItemManager;
    QString m_title;
    unsigned long m_modificationType = removeShapes;
    QLineEdit* m_titleField = nullptr;
    QButtonGroup* m_modeButtons = nullptr;
    QPushButton* m_OKButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
