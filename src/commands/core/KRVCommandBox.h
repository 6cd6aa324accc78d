#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// The strip of a document window that shows the current tool's localized name and its value
// view. The view is the command panel's, only lent: the box hands it back when it is emptied
// or destroyed, so closing a window never destroys the shared views.
class KRVCommandBox : public QWidget {
    Q_OBJECT
public:
    explicit KRVCommandBox(QWidget* parent = nullptr);
    ~KRVCommandBox() override;

    QWidget* commandBox() const { return m_box; }
    QLabel* textField() const { return m_textField; }

    // Shows the view (none empties the box); a view taken out goes back to its keeper.
    void setCommandView(QWidget* view);
    QWidget* commandView() const { return m_view; }
    // The view and the localized name of the command (empty for none).
    void setCommandView(QWidget* view, const QString& commandName);

    // Where views taken out of a box are kept.
    void setViewKeeper(QWidget* keeper) { m_keeper = keeper; }

protected:
    // Escape, which a field of the view lets pass, gives the keys back to the drawing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_box = nullptr;
    QLabel* m_textField = nullptr;
    QWidget* m_view = nullptr;
    QPointer<QWidget> m_keeper;
};
