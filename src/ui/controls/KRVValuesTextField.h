#pragma once

#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVValuesMenu.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class KRVValuesInAdvanceManager;

// A real-number field (or, taking any text, a text field) that offers preset values: the
// values type names the lists of the document's preset values it offers and to which a
// recorded value goes (0 letter texts, 1 leader-note texts, 2 balloon texts, 3 move values,
// 4 rectangle sizes); the texts of types 0 to 2 skip the number checks. The origin string is
// the entry the list window is placed around; the string list, when not empty, is offered
// in place of the document's list.
//
// While the field is edited, each wheel step over it shows the list window (KRVValuesMenu),
// moves its highlight by one, writes that entry into the field and runs the field's end of
// editing, so that the palette takes it at once. The window closes 0.6 s after the last step.
class KRVValuesTextField : public KRVRealTextField {
    Q_OBJECT
public:
    static constexpr int popUpWindowCloseDelayMs = 600;

    explicit KRVValuesTextField(QWidget* parent = nullptr);
    ~KRVValuesTextField() override;

    // No type (-1) until one is set: such a field records nothing.
    long valuesType() const { return m_valuesType; }
    void setValuesType(long type) { m_valuesType = type; }
    // Move values and rectangle sizes: entries are found by their value.
    bool isNumberType() const { return m_valuesType == 3 || m_valuesType == 4; }
    const QString& originString() const { return m_originString; }
    void setOriginString(const QString& origin) { m_originString = origin; }
    const QStringList& stringList() const { return m_stringList; }
    void setStringList(const QStringList& strings) { m_stringList = strings; }

    // Puts one of the offered strings into the field as if typed; a string the list does
    // not offer changes nothing. Whether it was taken.
    bool chooseString(const QString& string);

    // The preset values of the application's current document; none without a document.
    static std::shared_ptr<KRVValuesInAdvanceManager> currentValuesInAdvanceManager();

    KRVValuesMenu& menu() { return *m_menu; }
    bool isShowingMenu() const { return m_isShowingMenu; }
    void setIsShowingMenu(bool showing) { m_isShowingMenu = showing; }
    // One wheel step: a positive vertical delta moves down the list, a negative one up, 0
    // does nothing.
    void acceptScrollEvent(double verticalDelta);
    void showPopUpWindow();
    void setPopUpWindowCloseAfterDelay();
    void cancelPopUpWindowClose();
    void afterPopUpWindowClose();

protected:
    bool skipsNumberChecks() const override;
    void wheelEvent(QWheelEvent* event) override;

private:
    long m_valuesType = -1;
    QString m_originString;
    QStringList m_stringList;
    std::unique_ptr<KRVValuesMenu> m_menu;
    QTimer m_closeTimer;
    bool m_isShowingMenu = false;
};
