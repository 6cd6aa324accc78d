#include "ui/panels/KRVUserDefaultsPanelController.h"

#include "platform/ApplicationOwned.h"

#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

KRVUserDefaultsPanelController& KRVUserDefaultsPanelController::sharedUserDefaultsPanelController()
{
    static KRVUserDefaultsPanelController controller(pf::UserDefaults::standardUserDefaults());
    return controller;
}

KRVUserDefaultsPanelController::KRVUserDefaultsPanelController(pf::UserDefaults& defaults)
    : m_defaults(defaults)
{
}

KRVUserDefaultsPanelController::~KRVUserDefaultsPanelController()
{
    delete m_window.data();
}

void KRVUserDefaultsPanelController::setEditDictionary(const std::optional<QVariantMap>& dictionary)
{
    if (!dictionary) {
        m_temporaryDict.reset();
        return;
    }
    QVariantMap copy;
    for (auto it = dictionary->cbegin(); it != dictionary->cend(); ++it)
        copy.insert(it.key(), m_defaults.objectForKey(it.key()));
    m_temporaryDict = copy;
}

void KRVUserDefaultsPanelController::setTemporaryValue(const QString& key, const QVariant& value)
{
    if (m_temporaryDict)
        m_temporaryDict->insert(key, value);
}

QDialog& KRVUserDefaultsPanelController::window()
{
    if (!m_window) {
        m_window = new QDialog;
        m_window->setObjectName(QStringLiteral("KRVUserDefaultsPanel"));
        m_window->setWindowTitle(QStringLiteral("Preferences"));
        m_window->setWindowModality(Qt::ApplicationModal);
        pf::deleteWithApplication(m_window);
        auto* layout = new QVBoxLayout(m_window);
        auto* buttons = new QDialogButtonBox(m_window);
        QPushButton* original =
            buttons->addButton(QStringLiteral("Original Settings"), QDialogButtonBox::ResetRole);
        original->setObjectName(QStringLiteral("originalButton"));
        QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
        ok->setObjectName(QStringLiteral("okButton"));
        QObject::connect(ok, &QPushButton::clicked, m_window, [this] { buttonAction(1); });
        QObject::connect(original, &QPushButton::clicked, m_window, [this] { buttonAction(0); });
        QObject::connect(cancel, &QPushButton::clicked, m_window, [this] { buttonAction(-1); });
        layout->addStretch(1);
        layout->addWidget(buttons);
    }
    return *m_window;
}

int KRVUserDefaultsPanelController::runModal()
{
    // Closing the window or Escape ends without a button: Cancel.
    m_code = -1;
    window().exec();
    return m_code;
}

void KRVUserDefaultsPanelController::buttonAction(int code)
{
    if (code == 1)
        applyEditPropertiesToUserDefault();
    m_code = code == 1 || code == 0 ? code : -1;
    window().done(QDialog::Accepted);
}

void KRVUserDefaultsPanelController::applyEditPropertiesToUserDefault()
{
    if (!m_temporaryDict)
        return;
    for (auto it = m_temporaryDict->cbegin(); it != m_temporaryDict->cend(); ++it)
        m_defaults.setObject(it.value(), it.key());
}
