#pragma once

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class KRVCommandManager;
class QAbstractButton;
class QButtonGroup;

// One button of the tool panel. It stands for one tool of its group (the first at start);
// a button of two or more tools shows a corner triangle, and holding it for 0.4 s opens a
// borderless row of the group's tools: the user drags to one and releases, and the button
// then stands for that tool. The release ends the button's own press, so it is announced
// (toolSelected) like a plain click; a release before 0.4 s opens nothing.
//
// A tool the registry does not have yet is shown by its picture, disabled: it cannot be
// picked in the row, and a click on a button that stands for it is not announced.
class KRVToolButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int holdMilliseconds = 400;

    explicit KRVToolButton(QWidget* parent = nullptr);
    ~KRVToolButton() override;

    // The group's tools by command name, with their pictures from the registry
    // (KRVCommandManager::iconImageFromCommandName); a name the registry does not know is
    // a tool not available.
    void setCells(const QStringList& commandNames, const KRVCommandManager* manager);
    const QStringList& cells() const { return m_commandNames; }
    QImage cellImage(int index) const;
    bool isCellAvailable(int index) const;
    // The tool the button stands for; empty for a button without tools.
    QString selectedCommandName() const;
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectCell(int index);
    bool hasPopUp() const { return m_commandNames.size() >= 2; }
    // The row of alternatives; none for a button of one tool.
    QWidget* popUpWindow() const { return m_popUp; }
    // The cell of the row for the group's tool of that index, named after the tool; none
    // without a row or for an index out of it.
    QAbstractButton* popUpCell(int index) const;

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on);

    QSize sizeHint() const override { return {32, 32}; }

signals:
    void toolSelected(KRVToolButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void runPopUp();
    int popUpCellAt(QPoint global) const;

    QStringList m_commandNames;
    std::vector<QImage> m_images;
    std::vector<bool> m_available;
    int m_selectedIndex = -1;
    bool m_highlighted = false;
    bool m_pressed = false;
    bool m_popUpWasShown = false;
    QTimer m_holdTimer;
    QPointer<QWidget> m_popUp;
    QButtonGroup* m_popUpCells = nullptr;
};
