#include "app/KRVCalculationController.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(calculatorLog, "tralm.app.calculator")

} // namespace

KRVCalculationController& KRVCalculationController::sharedCalculationController()
{
    // Kept for the whole run; a calculation still running when the application quits is
    // stopped rather than left behind.
    static KRVCalculationController* const controller = [] {
        auto* made = new KRVCalculationController;
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, made,
                             [made] { made->stopTask(); });
        return made;
    }();
    return *controller;
}

KRVCalculationController::KRVCalculationController() = default;

KRVCalculationController::~KRVCalculationController()
{
    stopTask();
}

void KRVCalculationController::calcuFromStrings(const QString& expression, QLineEdit* control)
{
    stopTask();
    m_control = control;

    const QString bc = QStandardPaths::findExecutable(QStringLiteral("bc"));
    if (bc.isEmpty()) {
        qCWarning(calculatorLog) << "no bc on the search path: arithmetic is not worked out";
        m_control = nullptr;
        emit calculationFinished();
        return;
    }

    m_task = new QProcess(this);
    m_task->setProgram(bc);
    m_task->setArguments({QStringLiteral("-q")});
    // One line however long the answer: bc otherwise breaks it with backslash-newlines.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BC_LINE_LENGTH"), QStringLiteral("0"));
    m_task->setProcessEnvironment(environment);
    m_task->setProcessChannelMode(QProcess::SeparateChannels);
    m_task->setStandardErrorFile(QProcess::nullDevice());
    connect(m_task, &QProcess::finished, this, &KRVCalculationController::taskTerminated);
    connect(m_task, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qCWarning(calculatorLog) << "bc did not start:" << m_task->errorString();
        stopTask();
        emit calculationFinished();
    });

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        qCWarning(calculatorLog) << "bc took longer than" << m_timeLimit.count() << "ms; stopped";
        stopTask();
        emit calculationFinished();
    });

    m_task->start();
    if (!m_task)
        return;
    m_timer->start(m_timeLimit);
    // A blank on either side, as bc is used to reading it; the newline ends bc's statement.
    m_task->write(QStringLiteral(" scale=4; %1 \n").arg(expression).toUtf8());
    m_task->closeWriteChannel();
}

void KRVCalculationController::taskTerminated()
{
    QByteArray output = m_task->readAllStandardOutput();
    const QPointer<QLineEdit> control = m_control;
    stopTask();
    if (output.endsWith('\n'))
        output.chop(1);
    if (!output.isEmpty() && control)
        control->setText(QString::fromUtf8(output));
    emit calculationFinished();
}

void KRVCalculationController::stopTask()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    if (m_task) {
        QProcess* task = std::exchange(m_task, nullptr);
        task->disconnect(this);
        if (task->state() != QProcess::NotRunning) {
            task->kill();
            task->waitForFinished(1000);
        }
        task->deleteLater();
    }
    m_control = nullptr;
}
