#pragma once

#include <QToolButton>

class KRVSectionTabView;
class QMenu;

// The section menu beside the tab bar: add a section, delete the one shown, edit it (the
// layout sheet's tab edits the document values instead). Each entry asks for its tool by
// name.
class KRVSectionSegmentedControl : public QToolButton {
    Q_OBJECT
public:
    explicit KRVSectionSegmentedControl(const KRVSectionTabView& tabs, QWidget* parent = nullptr);

    QMenu& sectionMenu() const { return *m_menu; }
    void addNewSection();
    void deleteSection();
    void editSection();

signals:
    void commandRequested(const QString& commandName);

private:
    const KRVSectionTabView& m_tabs;
    QMenu* m_menu = nullptr;
};
